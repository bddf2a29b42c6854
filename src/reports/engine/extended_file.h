// A template text read whole into memory, with marks, put-back and the
// libraries appended to it (each line still knows its own file), and the
// report outputs with their write kinds. One object belongs to one thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

class SjabloonGebruiker;

// A read position with its line.
struct HrdMark {
  int32_t positie = 0;
  int32_t regel = 1;
  friend bool operator==(const HrdMark&, const HrdMark&) = default;
};
static_assert(sizeof(HrdMark) == 8);

// Which file each line of a merged text came from. Unbounded: every file
// appended is recorded, so no line ever names the wrong file.
class RegelNummers {
 public:
  // A file of grootte bytes and regels LF bytes, merged after the others.
  void Voeg(const std::string& naam, int64_t grootte, int32_t regels);
  // The last file grows (the line break put before a library).
  void Verleng(int64_t grootte, int32_t regels);
  int32_t Count() const { return static_cast<int32_t>(namen_.size()); }
  // The file of line regel of the merged text and the line within it; the
  // last file for a line past every file.
  void Zoek(int32_t regel, std::string& naam, int32_t& lokaal) const;

 private:
  std::vector<std::string> namen_;
  std::vector<int64_t> einde_offset_;
  std::vector<int32_t> einde_regel_;
};

class extendedFile {
 public:
  enum Soort : uint8_t {
    kGewoon = 0,     // plain file
    kVergelijk = 1,  // written only where the content changes
    kAlsNieuw = 2,   // written only when missing
    kToevoegen = 3,  // appended
    kTekst = 4,      // a text in memory
    kLog = 5,        // the run's log
  };
  enum Toestand : uint8_t { kDirect = 0, kVergelijken = 1, kOverslaan = 2, kLezen = 3 };

  // A file named naam of the given kind (not kTekst or kLog).
  extendedFile(std::string naam, Soort soort);
  // A text in memory; the text is borrowed and must outlive this object.
  explicit extendedFile(std::string* tekst);
  // The log of a run: every write goes to the user interface's log.
  explicit extendedFile(SjabloonGebruiker* gebruiker);
  ~extendedFile();
  extendedFile(const extendedFile&) = delete;
  extendedFile& operator=(const extendedFile&) = delete;

  // "r..." reads the whole file (or text) into memory; "w..." opens for
  // writing by kind. False when the file cannot be opened.
  bool Open(std::string_view mode);
  // Ends a write: a compare-mode file that was changed is renamed over the
  // old one from its temporary file; one that got shorter is cut the same
  // way. False when that fails. Nothing is flushed to the disk: the run
  // flushes everything it wrote once, at its end.
  bool Close();

  // The next byte, or -1 at the end; the byte 0xFF also reads as the end.
  int GetChar() {
    if (positie_ >= size() || static_cast<unsigned char>(buffer_[positie_]) == 0xFF) return -1;
    const char c = buffer_[positie_++];
    if (c == '\n') ++regel_;
    return static_cast<unsigned char>(c);
  }
  int NextNonBlank();
  // As NextNonBlank, copying the blanks to uit: after a copied LF the
  // indentation of the next line is dropped, and a blank right after it too.
  int CopyBlanks(extendedFile& uit);
  // A rest of line of spaces, tabs and CRs is consumed with its LF and the
  // indentation of the next line; any other rest stays.
  void SkipBlankLine();
  void PushBack(int c);
  HrdMark Mark() const { return {positie_, regel_}; }
  void Restore(HrdMark mark);
  // Copies up to n bytes; false when none are left.
  bool Read(char* doel, int32_t n);
  // Appends a library to a text being read; false when it cannot be read.
  bool AppendFile(const std::string& naam, const std::string& pad);
  // The line within its own file, and that file's name, of the current line.
  int32_t LocalLine() const;
  std::string FileName() const;

  bool Write(const char* data, size_t n);
  bool Write(std::string_view tekst) { return Write(tekst.data(), tekst.size()); }

  // Writes are gathered and handed to the file in large pieces; a failed
  // write then shows at the latest when the file is closed.
  void ZetGebufferd() { gebufferd_ = true; }

  // True once the file on disk was opened for writing (not for a file left
  // as it was): the run flushes it when it ends.
  bool Schreef() const { return schreef_; }

  // The output so far: a text's size, or the bytes written to a file
  // (unchanged ones included).
  int64_t Uitvoer() const {
    return soort_ == kTekst && tekst_ != nullptr ? static_cast<int64_t>(tekst_->size()) : uitvoer_;
  }

  // Set once a write failed; the run reports it once.
  bool SchrijfFout() const { return schrijf_fout_; }
  bool fout_gemeld = false;

  Soort soort() const { return soort_; }
  Toestand toestand() const { return toestand_; }
  const std::string& naam() const { return naam_; }
  int32_t size() const { return static_cast<int32_t>(buffer_.size()); }
  int32_t positie() const { return positie_; }
  int32_t regel() const { return regel_; }
  // The text read (template and libraries).
  const std::string& buffer() const { return buffer_; }

 private:
  bool BeginDirect();
  bool SchrijfDirect(const char* data, size_t n);
  bool SchrijfWachtend();

  RegelNummers regels_;
  int32_t regel_ = 1;
  Soort soort_;
  std::string naam_;
  std::string* tekst_ = nullptr;
  std::string buffer_;
  int32_t positie_ = 0;
  SjabloonGebruiker* gebruiker_ = nullptr;
  Toestand toestand_ = kVergelijken;
  platform::RawFile bestand_;
  // Compare mode: the temporary file that replaces the old one once the
  // content differs, so the old file stays whole until the new one is.
  std::string tijdelijk_;
  bool schrijf_fout_ = false;
  bool schreef_ = false;
  bool gebufferd_ = false;
  int64_t uitvoer_ = 0;
  std::string wachtend_;  // gathered bytes not yet in the file
  static constexpr size_t kWachtMax = 64 * 1024;
};
