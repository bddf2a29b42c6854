// The translation table. Every visible text passes through TranslateTekst,
// keyed by its Dutch source text (Windows-1252 bytes).
//
// A table is loaded from a language file (.atr) and an optional user file
// (.utr) of one language: 8-bit text with CR LF line ends, an optional header
// "_LANG(<number>)" at the very start, then lines that hold four double quotes,
// "source" <anything> "translation"; lines without a quote are skipped.
// Texts compare byte by byte, case-sensitive.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Loaded and cleared on the main thread; lookups are const and may be made
// from any thread while no load is under way.
class Translate {
 public:
  Translate() = default;
  Translate(const Translate&) = delete;
  Translate& operator=(const Translate&) = delete;

  // Replaces the table by the pairs of the two files. Either may be missing
  // (or named by an empty path), not both. A malformed pair line fails the
  // whole load and leaves its message in FoutMelding, for the caller to show
  // in diagnostics mode. After a failure the table is empty and inactive.
  bool Load(const std::string& language_file, const std::string& user_file);
  // Loads from the bytes of the two files, as Load does; file_name names the
  // language file in the error message.
  bool LoadTekst(const std::string& language_text, const std::string& user_text,
                 const std::string& file_name);
  // "Fout in vertaaltabel <file> (regel <n>)" after a load that failed on a
  // malformed line, else "".
  const std::string& FoutMelding() const { return fout_melding_; }
  void Clear();

  // The translation; the text itself when inactive, empty or not found.
  std::string Tekst(const std::string& text) const;
  // The source text of a translation, looked up the same way.
  std::string ReverseTekst(const std::string& text) const;
  std::string Tekst(const std::string& text, bool reverse) const {
    return reverse ? ReverseTekst(text) : Tekst(text);
  }

  // The language number of the last text read (2 English, 3 Dutch, ...), 0
  // when that text had no header; kept by Clear and by a load of no files.
  int32_t GetTaal() const { return taal_; }
  bool Actief() const { return actief_; }
  int32_t Aantal() const { return static_cast<int32_t>(op_bron_.size()); }

 private:
  using Paar = std::pair<std::string, std::string>;  // source, translation

  static std::string Zoek(const std::vector<Paar>& pairs, const std::string& text, bool reverse);

  std::vector<Paar> op_bron_;       // sorted by source
  std::vector<Paar> op_vertaling_;  // sorted by translation
  int32_t taal_ = 0;
  bool actief_ = false;
  std::string fout_melding_;
};

// The program's one table.
extern Translate Vertaler;

// Vertaler's translation of a text.
std::string TranslateTekst(const std::string& dutch);
// Vertaler's source text of a translation.
std::string ReverseTekst(const std::string& text);
