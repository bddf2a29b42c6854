/*
 * Reads report templates from memory and writes output to a file, a string or the user's log. Open
 * picks a state from the mode and the kind of target, and the other calls follow that state.
 * Reading loads the whole file, after which AppendFile can add libraries behind it while
 * RegelNummers maps the running line number back to a file and its own line. In comparing mode,
 * Write only advances through the old content until the first difference, then BeginDirect moves
 * to a temporary file. Close must follow the last write, since it flushes queued bytes and puts
 * that file in place.
 */
#include "reports/engine/extended_file.h"

#include <algorithm>

#include "reports/engine/sjabloon_gebruiker.h"

namespace {

bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Tijdelijk(const std::string& naam) { return naam + ".hrdtmp"; }

}  // namespace

void RegelNummers::Voeg(const std::string& naam, int64_t grootte, int32_t regels) {
  namen_.push_back(naam);
  einde_offset_.push_back((einde_offset_.empty() ? 0 : einde_offset_.back()) + grootte);
  einde_regel_.push_back((einde_regel_.empty() ? 0 : einde_regel_.back()) + regels);
}

void RegelNummers::Verleng(int64_t grootte, int32_t regels) {
  if (namen_.empty()) {
    Voeg(std::string(), grootte, regels);
    return;
  }
  einde_offset_.back() += grootte;
  einde_regel_.back() += regels;
}

void RegelNummers::Zoek(int32_t regel, std::string& naam, int32_t& lokaal) const {
  if (namen_.empty()) {
    naam.clear();
    lokaal = regel;
    return;
  }
  // The first file whose end line reaches the line.
  auto it = std::lower_bound(einde_regel_.begin(), einde_regel_.end(), regel);
  // Only LFs are counted, so a last line without one lies past every end line and falls to the
  // last file.
  size_t i =
      it == einde_regel_.end() ? namen_.size() - 1 : static_cast<size_t>(it - einde_regel_.begin());
  naam = namen_[i];
  lokaal = regel - (i == 0 ? 0 : einde_regel_[i - 1]);
}

extendedFile::extendedFile(std::string naam, Soort soort) : soort_(soort), naam_(std::move(naam)) {}

extendedFile::extendedFile(std::string* tekst) : soort_(kTekst), tekst_(tekst) {}

extendedFile::extendedFile(SjabloonGebruiker* gebruiker)
    : soort_(kLog), gebruiker_(gebruiker), toestand_(kDirect) {}

// The result of this Close is lost; a caller that must know whether the output arrived calls Close
// itself first.
extendedFile::~extendedFile() { Close(); }

bool extendedFile::Open(std::string_view mode) {
  if (!mode.empty() && mode[0] == 'w') {
    if (soort_ == kVergelijk) {
      toestand_ = kVergelijken;
    } else if (soort_ == kAlsNieuw) {
      toestand_ = platform::FileExists(naam_) ? kOverslaan : kDirect;
    } else {
      toestand_ = kDirect;
    }
    // The existing file stays as it is: opening succeeds and Write drops everything.
    if (toestand_ == kOverslaan) return true;
    if (toestand_ == kVergelijken) {
      // The old content is the comparison; a missing file is written directly.
      positie_ = 0;
      if (platform::ReadWholeFile(naam_, buffer_)) return true;
      buffer_.clear();
      toestand_ = kDirect;
    }
    if (soort_ == kTekst || soort_ == kLog) return true;
    // Opened for appending, also when the file is rewritten: each write is
    // then one system call, with no question for the file's end. A link in
    // the file's place is not written through.
    if (!bestand_.Open(naam_, platform::FileMode::Append, false)) return false;
    schreef_ = true;
    if (soort_ != kToevoegen && !bestand_.Truncate(0)) {
      bestand_.Close();
      return false;
    }
    return true;
  }
  toestand_ = kLezen;
  positie_ = 0;
  regel_ = 1;
  if (soort_ == kTekst) {
    buffer_ = tekst_ ? *tekst_ : std::string();
    return true;
  }
  buffer_.clear();
  if (!platform::ReadWholeFile(naam_, buffer_)) {
    buffer_.clear();
    return false;
  }
  // The main file is registered under an empty name, so FileName gives an empty text for its
  // lines.
  regels_.Voeg(std::string(), static_cast<int64_t>(buffer_.size()),
               static_cast<int32_t>(std::count(buffer_.begin(), buffer_.end(), '\n')));
  return true;
}

bool extendedFile::Close() {
  bool goed = true;
  if (toestand_ == kVergelijken && soort_ != kTekst && soort_ != kLog && !naam_.empty()) {
    // The old content was longer than what was written: keep exactly that.
    if (positie_ < size()) {
      if (!BeginDirect()) goed = false;
    }
  }
  // Queued bytes must go out before the file is closed and renamed below.
  if (!SchrijfWachtend()) goed = false;
  if (bestand_.IsOpen()) {
    if (!tijdelijk_.empty()) {
      bestand_.Close();
      if (goed) goed = platform::RenameReplace(tijdelijk_, naam_);
      if (!goed) platform::RemoveFile(tijdelijk_);
      tijdelijk_.clear();
    } else {
      bestand_.Close();
    }
  }
  if (!goed) schrijf_fout_ = true;
  // Later writes are now dropped and a second Close finds nothing to do.
  if (toestand_ != kLezen) toestand_ = kOverslaan;
  return goed;
}

int extendedFile::NextNonBlank() {
  int c;
  do {
    c = GetChar();
  } while (c != -1 && IsBlank(c));
  return c;
}

// Returns the first non-blank, already consumed but not copied, or -1 at the end. Indentation
// after a copied LF is left out.
int extendedFile::CopyBlanks(extendedFile& uit) {
  for (;;) {
    int c = GetChar();
    if (c == -1 || !IsBlank(c)) return c;
    const char ch = static_cast<char>(c);
    uit.Write(&ch, 1);
    if (c != '\n') continue;
    do {
      c = GetChar();
    } while (c == ' ' || c == '\t');
    if (c == -1 || !IsBlank(c)) return c;
    // A blank right after the indentation is dropped as well.
  }
}

// Moves only if the rest of the line is blank; it then also skips the next line's indentation.
void extendedFile::SkipBlankLine() {
  int32_t p = positie_;
  while (p < size() && (buffer_[p] == ' ' || buffer_[p] == '\t' || buffer_[p] == '\r')) ++p;
  if (p >= size() || buffer_[p] != '\n') return;
  ++p;
  ++regel_;
  while (p < size() && (buffer_[p] == ' ' || buffer_[p] == '\t')) ++p;
  positie_ = p;
}

// Puts c itself in the buffer, so the next read gives c even if another character was read there.
void extendedFile::PushBack(int c) {
  if (c == -1) return;
  if (c == '\n') --regel_;
  if (positie_ > 0) --positie_;
  if (positie_ < size()) buffer_[positie_] = static_cast<char>(c);
}

void extendedFile::Restore(HrdMark mark) {
  positie_ = std::clamp(mark.positie, 0, size());
  regel_ = mark.regel;
}

// A short read at the end also returns true, and the rest of doel is left unchanged.
bool extendedFile::Read(char* doel, int32_t n) {
  const int32_t aantal = std::min(n, size() - positie_);
  if (aantal <= 0) return false;
  std::copy_n(buffer_.data() + positie_, aantal, doel);
  regel_ += static_cast<int32_t>(std::count(doel, doel + aantal, '\n'));
  positie_ += aantal;
  return true;
}

// The text lands behind everything loaded, with the reading position unchanged. A library that
// can't be read changes nothing.
bool extendedFile::AppendFile(const std::string& naam, const std::string& pad) {
  if (toestand_ != kLezen || soort_ == kTekst) return false;
  std::string inhoud;
  if (!platform::ReadWholeFile(pad, inhoud)) return false;
  if (!buffer_.empty() && buffer_.back() != '\n') {
    // The LF counts to the text before the library.
    buffer_ += "\r\n";
    regels_.Verleng(2, 1);
  }
  buffer_ += inhoud;
  regels_.Voeg(naam, static_cast<int64_t>(inhoud.size()),
               static_cast<int32_t>(std::count(inhoud.begin(), inhoud.end(), '\n')));
  return true;
}

int32_t extendedFile::LocalLine() const {
  std::string naam;
  int32_t lokaal = 0;
  regels_.Zoek(regel_, naam, lokaal);
  return lokaal;
}

std::string extendedFile::FileName() const {
  std::string naam;
  int32_t lokaal = 0;
  regels_.Zoek(regel_, naam, lokaal);
  return naam;
}

// If this fails, the state is already kDirect without an open file, so later writes fail too and
// the old file stays.
bool extendedFile::BeginDirect() {
  // Up to here the new content equals the old; the rest goes to a new file
  // that replaces the old one when it is closed.
  toestand_ = kDirect;
  // A new file of its own: whatever lies at a name chosen beforehand stays.
  if (!bestand_.CreateUnique(Tijdelijk(naam_), platform::FileMode::Append)) return false;
  tijdelijk_ = bestand_.Path();
  if (positie_ > 0 && !bestand_.Append(buffer_.data(), static_cast<size_t>(positie_))) {
    bestand_.Close();
    platform::RemoveFile(tijdelijk_);
    tijdelijk_.clear();
    return false;
  }
  schreef_ = true;
  buffer_.clear();
  return true;
}

bool extendedFile::SchrijfDirect(const char* data, size_t n) {
  switch (soort_) {
    case kTekst: {
      std::string& t = *tekst_;
      const size_t plek = std::min<size_t>(static_cast<size_t>(positie_), t.size());
      // Overwrites from the position and grows past the end: "XYZ" at 2 in "abc" gives "abXYZ" and
      // position 5.
      t.replace(plek, std::min(n, t.size() - plek), data, n);
      positie_ = static_cast<int32_t>(plek + n);
      return true;
    }
    case kLog: {
      size_t begin = 0;
      // Runs one step past the data to send the last piece: "ab\r\ncd" is logged as "ab", "\n" and
      // "cd".
      for (size_t i = 0; i <= n; ++i) {
        if (i == n || data[i] == '\r' || data[i] == '\n') {
          if (i > begin && gebruiker_) gebruiker_->Log(std::string(data + begin, i - begin));
          if (i < n && data[i] == '\n' && gebruiker_) gebruiker_->Log("\n");
          begin = i + 1;
        }
      }
      return true;
    }
    default:
      if (!bestand_.IsOpen()) return false;
      if (!gebufferd_) return bestand_.Append(data, n);
      wachtend_.append(data, n);
      // While the queue is below the limit, true means only queued; a failure shows at a later
      // write or in Close.
      return wachtend_.size() < kWachtMax || SchrijfWachtend();
  }
}

bool extendedFile::SchrijfWachtend() {
  if (wachtend_.empty()) return true;
  const bool goed = bestand_.IsOpen() && bestand_.Append(wachtend_.data(), wachtend_.size());
  // Also emptied after a failure, so these bytes are not tried again.
  wachtend_.clear();
  return goed;
}

bool extendedFile::Write(const char* data, size_t n) {
  if (n == 0) return true;
  // Counts bytes that match the old content as well, though they are not written.
  if (toestand_ != kOverslaan) uitvoer_ += static_cast<int64_t>(n);
  bool goed = true;
  switch (toestand_) {
    case kOverslaan:
      return true;
    case kDirect:
      goed = SchrijfDirect(data, n);
      break;
    case kVergelijken:
    case kLezen: {
      if (soort_ == kTekst || soort_ == kLog) {
        goed = SchrijfDirect(data, n);
        break;
      }
      size_t i = 0;
      while (i < n && positie_ < size() && buffer_[positie_] == data[i]) {
        ++positie_;
        ++i;
      }
      if (i == n) return true;
      // With old content "abcd", writing "abXY" matches two bytes; BeginDirect copies "ab" and
      // only "XY" is written here.
      goed = BeginDirect() && SchrijfDirect(data + i, n - i);
      break;
    }
  }
  if (!goed) schrijf_fout_ = true;
  return goed;
}
