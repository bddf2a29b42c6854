/*
 * Decides whether a web address or file path may be opened, giving either the target in its final
 * form or a Dutch refusal text. BeoordeelOpenDoel works on the text alone: Schema picks the
 * branch, and paths, including those FilePad takes out of file: addresses, come together in
 * Document. ControleerOpenDoel runs that decision first and goes to the disk only for documents,
 * where it resolves links, applies Document again and looks at the first bytes. The functions
 * share no changing state.
 */
#include "app/open_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace {

// Documents the desktop opens in a viewer, player or editor; programs,
// scripts, desktop entries and archives are not among them.
constexpr std::array<std::string_view, 43> kDocumentTypen = {
    "jpg", "jpeg", "jpe",  "jfif", "png", "gif", "bmp", "tif",  "tiff", "webp", "pdf",
    "txt", "rtf",  "doc",  "docx", "odt", "ods", "odp", "xls",  "xlsx", "ppt",  "pptx",
    "csv", "htm",  "html", "mp3",  "wav", "ogg", "oga", "flac", "m4a",  "wma",  "aac",
    "mid", "midi", "mp4",  "m4v",  "avi", "mkv", "mov", "mpg",  "mpeg", "wmv"};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes from 0x80 up would be with a signed char.
std::string Klein(std::string_view tekst) {
  std::string uit(tekst);
  std::transform(uit.begin(), uit.end(), uit.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return uit;
}

bool IsDocumentNaam(std::string_view pad) {
  const size_t slash = pad.rfind('/');
  const std::string_view naam = slash == std::string_view::npos ? pad : pad.substr(slash + 1);
  const size_t punt = naam.rfind('.');
  // A leading dot marks a hidden name, not an extension, so "/a/.pdf" is refused. Only the last
  // dot counts: "foto.jpg.sh" is judged as "sh".
  if (punt == std::string_view::npos || punt == 0) return false;
  const std::string ext = Klein(naam.substr(punt + 1));
  return std::find(kDocumentTypen.begin(), kDocumentTypen.end(), ext) != kDocumentTypen.end();
}

bool HeeftStuurteken(std::string_view tekst) {
  return std::any_of(tekst.begin(), tekst.end(),
                     [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

int HexWaarde(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The path of a file: address, percent escapes decoded; empty when it is no
// local absolute path.
std::string FilePad(std::string_view adres) {
  // Needs an address for which Schema gave "file", so that the five characters are there.
  std::string_view rest = adres.substr(5);  // after "file:"
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    if (Klein(rest.substr(0, 9)) == "localhost") rest.remove_prefix(9);
  }
  if (rest.empty() || rest.front() != '/') return {};
  std::string pad;
  for (size_t i = 0; i < rest.size(); ++i) {
    // An incomplete or non-hex escape stays as literal text. "%20" gives 2 * 16 + 0 = 32, a blank;
    // decoding happens once, so "%2520" becomes "%20".
    if (rest[i] == '%' && i + 2 < rest.size() && HexWaarde(rest[i + 1]) >= 0 &&
        HexWaarde(rest[i + 2]) >= 0) {
      pad += static_cast<char>(HexWaarde(rest[i + 1]) * 16 + HexWaarde(rest[i + 2]));
      i += 2;
    } else {
      pad += rest[i];
    }
  }
  return pad;
}

// The scheme of an address ("http" in "http://..."), empty for a path.
std::string Schema(std::string_view doel) {
  // A path starting with a slash has no scheme, even with a colon further on.
  if (doel.empty() || !std::isalpha(static_cast<unsigned char>(doel.front()))) return {};
  for (size_t i = 1; i < doel.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(doel[i]);
    if (c == ':') return Klein(doel.substr(0, i));
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

OpenBesluit Weiger(std::string reden) { return {OpenDoel::Geweigerd, {}, std::move(reden)}; }

OpenBesluit Document(std::string pad) {
  // A NUL, which "%00" can produce, would end the path early in system calls, so the extension
  // checked would not be that of the file opened.
  if (pad.empty() || pad.front() != '/' || pad.find('\0') != std::string::npos)
    return Weiger("Dit bestand wordt niet geopend: de plaats is geen volledig pad.");
  if (!IsDocumentNaam(pad))
    return Weiger(
        "Dit bestand wordt niet geopend: het is geen document van een bekende, veilige soort.\n" +
        platform::PathToMessageText(pad));
  return {OpenDoel::Document, std::move(pad), {}};
}

}  // namespace

OpenBesluit BeoordeelOpenDoel(std::string_view doel) {
  const std::string schema = Schema(doel);
  if (schema == "http" || schema == "https") {
    const std::string_view rest = doel.substr(schema.size() + 1);
    if (rest.substr(0, 2) != "//" || rest.size() <= 2 || rest[2] == '/' || HeeftStuurteken(doel) ||
        doel.find(' ') != std::string_view::npos)
      return Weiger("Dit adres wordt niet geopend: het is geen geldig webadres.");
    return {OpenDoel::WebAdres, std::string(doel), {}};
  }
  if (schema == "file") return Document(FilePad(doel));
  if (!schema.empty())
    return Weiger("Dit adres wordt niet geopend: alleen http- en https-adressen zijn toegestaan.");
  return Document(std::string(doel));
}

bool IsUitvoerbareInhoud(std::string_view begin) {
  // The literal is split because "\x7FE" would be read as one hex escape. substr shortens itself
  // for files under four bytes.
  return begin.substr(0, 4) ==
             "\x7F"
             "ELF" ||
         begin.substr(0, 2) == "#!" || begin.substr(0, 2) == "MZ";
}

OpenBesluit ControleerOpenDoel(std::string_view doel) {
  OpenBesluit besluit = BeoordeelOpenDoel(doel);
  if (besluit.soort != OpenDoel::Document) return besluit;
  const std::string naam = platform::PathToMessageText(besluit.doel);
  std::error_code fout;
  // The error_code form reports a missing file or broken link without throwing.
  const std::filesystem::path echt = std::filesystem::canonical(besluit.doel, fout);
  if (fout || !std::filesystem::is_regular_file(echt, fout))
    return Weiger("Het bestand bestaat niet: " + naam);
  // A link named like a photo may lead to a program.
  OpenBesluit doelbesluit = Document(echt.string());
  if (doelbesluit.soort != OpenDoel::Document) return doelbesluit;
  platform::RawFile bestand;
  std::array<char, 4> begin{};
  // Stays -1 when Open fails, so that case shares the message below. An empty file reads 0 bytes
  // and passes.
  int64_t gelezen = -1;
  if (bestand.Open(doelbesluit.doel, platform::FileMode::Read))
    gelezen = bestand.ReadAt(0, begin.data(), begin.size());
  if (gelezen < 0) return Weiger("Het bestand kan niet worden gelezen: " + naam);
  if (IsUitvoerbareInhoud(std::string_view(begin.data(), static_cast<size_t>(gelezen))))
    return Weiger("Dit bestand wordt niet geopend: het bevat een programma of script.\n" + naam);
  // Hands back the resolved path, so the caller gets the file whose contents were examined rather
  // than the link.
  return doelbesluit;
}
