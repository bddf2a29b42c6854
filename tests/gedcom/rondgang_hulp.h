// The round-trip tests' own reading of a GEDCOM file (records and lines,
// any character set, any line end), not the program's importer, and the
// export of a whole tree in UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/progress.h"
#include "gedcom/export/gedcom_exporter.h"
#include "gedcom_hulp.h"
#include "model/personen.h"
#include "model/stamboom.h"

namespace rondgang_hulp {

namespace fs = std::filesystem;

struct Regel {
  int level = 0;
  std::string xref, tag, waarde;
};

struct Record {
  std::string xref, tag, waarde;
  std::vector<Regel> regels;  // below the record line
};

// UTF-16 by its byte order mark or its zero bytes; the lines of any end.
// With perTekenset, an 8-bit file is brought to UTF-8 by its CHAR line
// (ANSEL stays as it is: iconv does not know it).
inline std::vector<Record> Lees(const fs::path& pad, bool perTekenset = false) {
  std::string bytes = gedcom_hulp::LeesBestand(pad);
  const auto zet = [&](const char* van, size_t bom) {
    bytes = gedcom_hulp::Iconv(std::string_view(bytes).substr(bom), van, "UTF-8");
  };
  if (bytes.rfind("\xFF\xFE", 0) == 0) {
    zet("UTF-16LE", 2);
  } else if (bytes.rfind("\xFE\xFF", 0) == 0) {
    zet("UTF-16BE", 2);
  } else if (bytes.size() > 1 && bytes[0] == '0' && bytes[1] == '\0') {
    zet("UTF-16LE", 0);
  } else if (bytes.size() > 1 && bytes[0] == '\0' && bytes[1] == '0') {
    zet("UTF-16BE", 0);
  } else if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    bytes.erase(0, 3);
  } else if (perTekenset) {
    const size_t c = bytes.find("1 CHAR ");
    std::string set = c == std::string::npos ? "" : bytes.substr(c + 7, 16);
    set = set.substr(0, set.find_first_of("\r\n"));
    for (char& k : set) k = static_cast<char>(std::toupper(static_cast<unsigned char>(k)));
    while (!set.empty() && set.back() == ' ') set.pop_back();
    if (set == "ANSI" || set == "IBM WINDOWS" || set == "ASCII") zet("CP1252", 0);
    if (set == "IBMPC" || set == "IBM DOS") zet("CP437", 0);
  }
  std::vector<Record> uit;
  size_t begin = 0;
  while (begin <= bytes.size()) {
    size_t eind = bytes.find_first_of("\r\n", begin);
    if (eind == std::string::npos) eind = bytes.size();
    std::string r = bytes.substr(begin, eind - begin);
    begin = eind + 1;
    r.erase(0, std::min(r.size(), r.find_first_not_of(" \t")));
    if (r.empty() || !std::isdigit(static_cast<unsigned char>(r[0]))) continue;
    Regel regel;
    size_t p = r.find(' ');
    regel.level = std::stoi(r.substr(0, p));
    const auto woord = [&]() {
      while (p < r.size() && r[p] == ' ') ++p;
      const size_t e = std::min(r.size(), r.find(' ', p));
      std::string w = r.substr(p, e - p);
      p = e;
      return w;
    };
    std::string w = woord();
    if (w.size() > 1 && w.front() == '@' && w.back() == '@') {
      regel.xref = w;
      w = woord();
    }
    regel.tag = w;
    if (p < r.size()) regel.waarde = r.substr(p + 1);
    if (regel.level == 0) {
      uit.push_back({regel.xref, regel.tag, regel.waarde, {}});
    } else if (!uit.empty()) {
      uit.back().regels.push_back(regel);
    }
  }
  return uit;
}

inline bool IsPointer(const std::string& w) {
  return w.size() > 2 && w.front() == '@' && w[1] != '@' && w.back() == '@' &&
         w.find('@', 1) == w.size() - 1;
}

inline std::string OntdubbelAt(std::string t) {
  for (size_t i = t.find("@@"); i != std::string::npos; i = t.find("@@", i + 1)) t.erase(i, 1);
  return t;
}

// The text of a NOTE line with its CONC and CONT lines, the pointed-to
// record's when it is a pointer.
inline std::string NotitieVan(const std::vector<Regel>& regels, size_t i,
                              const std::map<std::string, std::string>& notities) {
  if (IsPointer(regels[i].waarde)) {
    const auto it = notities.find(regels[i].waarde);
    return it != notities.end() ? it->second : "<ontbreekt " + regels[i].waarde + ">";
  }
  std::string t = regels[i].waarde;
  for (size_t j = i + 1; j < regels.size() && regels[j].level > regels[i].level; ++j) {
    if (regels[j].tag == "CONC") t += regels[j].waarde;
    if (regels[j].tag == "CONT") t += "\n" + regels[j].waarde;
  }
  return OntdubbelAt(t);
}

// The texts of the NOTE records of a file, by their ids.
inline std::map<std::string, std::string> Notities(const std::vector<Record>& records) {
  std::map<std::string, std::string> notities;
  for (const Record& r : records) {
    if (r.tag != "NOTE" || r.xref.empty()) continue;
    std::vector<Regel> regels = {{0, "", "NOTE", r.waarde}};
    for (const Regel& s : r.regels) regels.push_back({s.level, "", s.tag, s.waarde});
    notities[r.xref] = NotitieVan(regels, 0, notities);
  }
  return notities;
}

// Exports every person of the tree, in UTF-8 unless told otherwise, so
// that no character is lost on the way out.
inline fs::path Exporteer(Stamboom& boom, const fs::path& doel,
                          gedcom::UitvoerSet set = gedcom::UitvoerSet::Utf8) {
  gedcom::ExportOpties opties;
  opties.set = set;
  opties.alleenPubliek = false;
  std::vector<uint32_t> personen;
  for (uint32_t id = 1; id < boom.Personen().NextId(); ++id)
    if (boom.Personen().FindPersoon(id)) personen.push_back(id);
  // On one thread, and in parts of seven persons on threads beside it: the
  // same file, log and messages.
  const auto exporteer = [&](const fs::path& pad, size_t deel) {
    GeenVoortgang voortgang;
    gedcom::GedcomExporter exporter(boom, opties);
    exporter.deelGrootte = deel;
    return exporter.Export(pad.string(), personen, voortgang, {});
  };
  const gedcom::ExportResultaat r = exporteer(doel, 0);
  EXPECT_TRUE(r.Gereed()) << r.reden;
  fs::path inDelen = doel;
  inDelen += ".delen";
  const gedcom::ExportResultaat d = exporteer(inDelen, 7);
  EXPECT_EQ(gedcom_hulp::LeesBestand(d.pad), gedcom_hulp::LeesBestand(r.pad));
  EXPECT_EQ(d.log, r.log);
  EXPECT_EQ(d.tekens.size(), r.tekens.size());
  fs::remove(d.pad);
  return r.pad;
}

}  // namespace rondgang_hulp
