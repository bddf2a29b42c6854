#include "app/translate.h"

#include <algorithm>
#include <cstddef>

#include "app/globals.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

Translate Vertaler;

namespace {

// A language file is a few hundred kilobytes; anything far larger is not one.
constexpr size_t kMaxBestand = 64u << 20;

bool LeesBestand(const std::string& path, std::string& out) {
  out.clear();
  if (path.empty() || !platform::FileExists(path)) return true;
  if (!platform::ReadWholeFile(path, out)) out.clear();  // unreadable counts as missing
  return out.size() <= kMaxBestand;
}

bool IsWit(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Parses "_LANG(" blanks number blanks, one closing character, then blanks
// and line ends. Returns where the pairs begin.
size_t LeesKop(const std::string& text, int32_t& taal) {
  static const std::string kKop = "_LANG(";
  taal = 0;
  if (text.compare(0, kKop.size(), kKop) != 0) return 0;
  size_t i = kKop.size();
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  int64_t n = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (n < 100000000) n = n * 10 + (text[i] - '0');
    ++i;
  }
  taal = static_cast<int32_t>(n);
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size()) ++i;  // the ")" of a well-formed header, whatever stands there
  while (i < text.size() && IsWit(text[i])) ++i;
  return i;
}

std::string BestandsNaam(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool Translate::Load(const std::string& language_file, const std::string& user_file) {
  std::string taal_tekst;
  std::string gebruiker_tekst;
  const bool ok = LeesBestand(language_file, taal_tekst) && LeesBestand(user_file, gebruiker_tekst);
  if (!ok) {
    Clear();
    return false;
  }
  return LoadTekst(taal_tekst, gebruiker_tekst,
                   platform::PathToMessageText(BestandsNaam(language_file)));
}

bool Translate::LoadTekst(const std::string& language_text, const std::string& user_text,
                          const std::string& file_name) {
  Clear();
  if (language_text.empty() && user_text.empty()) return false;

  // The user file starts on a line of its own even when the language file
  // lacks its last CR LF; otherwise its first pair would be swallowed by the
  // language file's last line.
  std::string text = language_text;
  if (!text.empty() && !user_text.empty() &&
      (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)) {
    text += "\r\n";
  }
  const size_t user_start = text.size();
  text += user_text;

  const size_t begin = LeesKop(text, taal_);
  if (text.find("\r\n", begin) == std::string::npos) return false;

  std::vector<Paar> taal_paren;
  std::vector<Paar> gebruiker_paren;
  auto fout = [&]() {
    const size_t regel = taal_paren.size() + gebruiker_paren.size() + 1;
    fout_melding_ = "Fout in vertaaltabel " + file_name + " (regel " + std::to_string(regel) + ")";
    return false;
  };

  size_t q1 = text.find('"', begin);
  while (q1 != std::string::npos) {
    if (DebugModus) {
      size_t end = text.find("\r\n", q1);
      if (end == std::string::npos) end = text.size();
      if (std::count(text.begin() + q1, text.begin() + end, '"') != 4) return fout();
    }
    const size_t q2 = text.find('"', q1 + 1);
    const size_t q3 = q2 == std::string::npos ? q2 : text.find('"', q2 + 1);
    const size_t q4 = q3 == std::string::npos ? q3 : text.find('"', q3 + 1);
    if (q4 == std::string::npos) return fout();
    Paar paar(text.substr(q1 + 1, q2 - q1 - 1), text.substr(q3 + 1, q4 - q3 - 1));
    (q1 >= user_start ? gebruiker_paren : taal_paren).push_back(std::move(paar));
    const size_t crlf = text.find("\r\n", q4 + 1);
    q1 = crlf == std::string::npos ? crlf : text.find('"', crlf + 2);
  }
  if (taal_paren.empty() && gebruiker_paren.empty()) return false;

  // The user's own pairs come first, so that they win over the language
  // file's pairs for the same text; the stable sorts keep that order.
  op_bron_ = std::move(gebruiker_paren);
  op_bron_.insert(op_bron_.end(), std::make_move_iterator(taal_paren.begin()),
                  std::make_move_iterator(taal_paren.end()));
  op_vertaling_ = op_bron_;
  std::stable_sort(op_bron_.begin(), op_bron_.end(),
                   [](const Paar& a, const Paar& b) { return a.first < b.first; });
  std::stable_sort(op_vertaling_.begin(), op_vertaling_.end(),
                   [](const Paar& a, const Paar& b) { return a.second < b.second; });
  actief_ = true;
  return true;
}

void Translate::Clear() {
  fout_melding_.clear();
  op_bron_.clear();
  op_vertaling_.clear();
  actief_ = false;
}

// std::string compares its bytes as unsigned char, which is the order the
// table is sorted in.
std::string Translate::Zoek(const std::vector<Paar>& pairs, const std::string& text, bool reverse) {
  auto key = [reverse](const Paar& p) -> const std::string& {
    return reverse ? p.second : p.first;
  };
  auto it = std::lower_bound(pairs.begin(), pairs.end(), text,
                             [&](const Paar& p, const std::string& t) { return key(p) < t; });
  if (it == pairs.end() || key(*it) != text) return text;
  return reverse ? it->first : it->second;
}

std::string Translate::Tekst(const std::string& text) const {
  if (!actief_ || text.empty()) return text;
  return Zoek(op_bron_, text, false);
}

std::string Translate::ReverseTekst(const std::string& text) const {
  if (!actief_ || text.empty()) return text;
  return Zoek(op_vertaling_, text, true);
}

std::string TranslateTekst(const std::string& dutch) { return Vertaler.Tekst(dutch); }

std::string ReverseTekst(const std::string& text) { return Vertaler.ReverseTekst(text); }
