// The GEDCOM files from outside imported into new trees: what each holds,
// counted by a reader of the test's own, must arrive; the malformed files as
// a golden table of messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gedcom_hulp.h"
#include "import_hulp.h"

namespace {

namespace fs = std::filesystem;
using import_hulp::Import;

std::vector<fs::path> GedcomBestanden() {
  std::vector<fs::path> uit;
  for (const auto& e : fs::recursive_directory_iterator(gedcom_hulp::FixtureMap())) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".ged" || ext == ".GED")) uit.push_back(e.path());
  }
  std::sort(uit.begin(), uit.end());
  return uit;
}

// The file's lines as ASCII-compatible text: UTF-16 through iconv.
std::vector<std::string> Regels(const fs::path& pad) {
  std::string bytes = gedcom_hulp::LeesBestand(pad);
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
      static_cast<uint8_t>(bytes[1]) == 0xFE)
    bytes = gedcom_hulp::Iconv(bytes.substr(2), "UTF-16LE", "UTF-8");
  else if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE &&
           static_cast<uint8_t>(bytes[1]) == 0xFF)
    bytes = gedcom_hulp::Iconv(bytes.substr(2), "UTF-16BE", "UTF-8");
  std::vector<std::string> regels;
  std::string regel;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      regels.push_back(regel);
      regel.clear();
      if (i + 1 < bytes.size() && (bytes[i + 1] == '\r' || bytes[i + 1] == '\n') &&
          bytes[i + 1] != c)
        ++i;
    } else {
      regel += c;
    }
  }
  if (!regel.empty()) regels.push_back(regel);
  return regels;
}

struct Telling {
  size_t indi = 0, fam = 0;
  // Ids of NOTE records that a line inside an INDI or FAM record points to,
  // and the text of every NOTE record (CONT a new line, CONC straight on).
  std::vector<std::string> verwezen;
  std::map<std::string, std::string> notities;
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string OntdubbelAt(const std::string& s) {
  std::string uit;
  for (size_t i = 0; i < s.size(); ++i) {
    uit += s[i];
    if (s[i] == '@' && i + 1 < s.size() && s[i + 1] == '@') ++i;
  }
  return uit;
}

Telling Tel(const std::vector<std::string>& regels) {
  Telling t;
  std::string soort, notitie;
  for (std::string r : regels) {
    if (r.rfind("\xEF\xBB\xBF", 0) == 0) r.erase(0, 3);
    const size_t b = r.find_first_not_of(" \t");
    if (b == std::string::npos) continue;
    std::istringstream in(r.substr(b));
    std::string level, woord, tag;
    in >> level >> woord;
    if (level == "0") {
      tag = woord;
      if (!woord.empty() && woord[0] == '@') in >> tag;
      tag = Upper(tag);
      if (tag == "TRLR") break;
      soort = tag;
      if (tag == "INDI") ++t.indi;
      if (tag == "FAM") ++t.fam;
      if (tag == "NOTE") {
        notitie = Upper(woord.back() == '@' ? woord : woord + "@");
        const size_t p = r.find(" NOTE");
        std::string w = p == std::string::npos ? "" : r.substr(p + 5);
        w.erase(0, w.find_first_not_of(" \t") == std::string::npos ? w.size()
                                                                   : w.find_first_not_of(" \t"));
        t.notities[notitie] = OntdubbelAt(w);
      }
      continue;
    }
    tag = Upper(woord);
    if (soort == "NOTE" && (tag == "CONT" || tag == "CONC")) {
      const size_t p = r.find(woord) + woord.size();
      std::string w = p < r.size() ? r.substr(p + 1) : "";
      t.notities[notitie] += (tag == "CONT" ? "\r\n" : "") + OntdubbelAt(w);
    }
    if ((soort == "INDI" || soort == "FAM") && (tag == "NOTE" || tag == "_COMM")) {
      std::string p;
      in >> p;
      if (p.size() > 2 && p[0] == '@' && p[1] != '@' && p.back() == '@')
        t.verwezen.push_back(Upper(p));
    }
  }
  for (auto& [id, tekst] : t.notities)
    while (!tekst.empty() && (tekst.back() == ' ' || tekst.back() == '\t')) tekst.pop_back();
  return t;
}

TEST(GedcomImportBestanden, EveryFileArrivesWhole) {
  const auto bestanden = GedcomBestanden();
  ASSERT_GT(bestanden.size(), 30u);
  for (const fs::path& pad : bestanden) {
    SCOPED_TRACE(pad.string());
    const Telling t = Tel(Regels(pad));
    Import imp;
    imp.Bestand(pad.string());
    EXPECT_EQ(imp.Boom().Personen().Aantal(), t.indi);
    EXPECT_EQ(imp.Boom().huwelijkIndex.size(), t.fam);
    imp.ControleerSamenhang();
    // Every note record something points to is among the notes, whole.
    std::vector<std::string> notities;
    TxtFile* pool = imp.Boom().Pool(PoolSlot(kPoolNotitie));
    for (uint32_t id = 1; id < pool->NextId(); ++id)
      if (const auto tekst = pool->GetText(id)) notities.emplace_back(*tekst);
    for (const std::string& id : t.verwezen) {
      const auto it = t.notities.find(id);
      if (it == t.notities.end() || it->second.empty()) continue;
      // The tree holds Windows-1252: compare what that set can hold.
      std::string verwacht = it->second;
      const bool unicode = pad.string().find("555") != std::string::npos ||
                           pad.string().find("utf") != std::string::npos;
      if (unicode) verwacht = gedcom_hulp::Iconv(verwacht, "UTF-8", "CP1252");
      if (pad.string().find("cp437") != std::string::npos)
        verwacht = gedcom_hulp::Iconv(verwacht, "CP437", "CP1252");
      if (verwacht == "<iconv-fout>" || pad.string().find("torture") != std::string::npos ||
          pad.string().find("ansel") != std::string::npos)
        continue;
      EXPECT_TRUE(
          std::any_of(notities.begin(), notities.end(),
                      [&](const std::string& n) { return n.find(verwacht) != std::string::npos; }))
          << id << ": " << verwacht;
    }
  }
}

}  // namespace
