// Readers of the older folder format: one old text pool (four files) and
// the block file that holds its long texts. Every read is bounded by the
// size of the file it reads; nothing here writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reads whole small files; an absent or unreadable file gives no bytes.
std::vector<uint8_t> LeesHeelBestand(const std::string& pad);

inline uint32_t LeesU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void ZetU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// The header in front of the records of an old table file.
inline constexpr size_t kOudeKop = 20;

// The ".vt" block file of one old pool.
class oldTxtFile {
 public:
  explicit oldTxtFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // The text at offset: none for a zero length or one that runs past the
  // end, also when offset + 4 + length wraps in 32 bits.
  std::optional<std::string> ReadText(uint32_t offset) const;

 private:
  std::vector<uint8_t> bytes_;
};

// One old text pool {pad}.id/.it/.ft/.vt. Kinds 0..3 as in the table;
// any other value reads as kind 2.
class hrString {
 public:
  hrString(const std::string& pad, int soort);
  // The text of id with trailing blanks and line ends cut; none when the
  // id is 0 or unknown or nothing is left. link gets the linked id (0
  // when none or when it names the text itself).
  std::optional<std::string> GetText(uint32_t id, uint32_t* link = nullptr) const;
  size_t Aantal() const { return ids_.size(); }

 private:
  struct Ingang {
    uint32_t id, link, recordNr;
  };
  std::vector<Ingang> ids_;
  std::vector<uint8_t> ft_;
  oldTxtFile vt_;
  uint32_t inline_ = 0;
  uint32_t recordSize_ = 0;
};

// The pool kind of an old pool code ("cd", "an", ...).
int OudePoolSoort(const std::string& code);
