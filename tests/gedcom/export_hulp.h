// Helpers of the GEDCOM export tests: an export of the family fixture into
// a scratch folder, the file split into lines and records, and the check
// that every pointer of a file names one of its records.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/progress.h"
#include "fixtures/familie.h"
#include "gedcom/export/gedcom_exporter.h"
#include "gedcom/format/gedcom_schrijver.h"
#include "gedcom_hulp.h"

namespace export_hulp {

inline std::vector<uint32_t> AllePersonen(fixtures::Familie& f) {
  std::vector<uint32_t> ids;
  for (const PERSOON* p : f.Index().Zichtbaar()) ids.push_back(p->id);
  return ids;
}

struct Uitvoer {
  gedcom::ExportResultaat resultaat;
  std::string bytes;
};

inline Uitvoer ExporteerInDelen(fixtures::Familie& f, const gedcom::ExportOpties& opties,
                                const std::vector<uint32_t>& personen, const std::string& naam,
                                size_t deel) {
  GeenVoortgang voortgang;
  gedcom::GedcomExporter exporter(f.Boom(), opties);
  exporter.deelGrootte = deel;
  Uitvoer u;
  const std::string pad = (f.Map() / naam).string();
  u.resultaat = exporter.Export(pad, personen, voortgang, {});
  u.bytes = gedcom_hulp::LeesBestand(u.resultaat.pad);
  return u;
}

// The export on one thread; the same list written in parts of one, two and
// three persons on threads must give the same file, log and messages. (The
// copies of material, which a second export would meet, keep to one
// thread.)
inline Uitvoer Exporteer(fixtures::Familie& f, const gedcom::ExportOpties& opties,
                         const std::vector<uint32_t>& personen, const std::string& naam = "uit") {
  Uitvoer u = ExporteerInDelen(f, opties, personen, naam, 0);
  const gedcom::ExportResultaat& a = u.resultaat;
  for (const size_t deel : {1, 2, 3}) {
    if (opties.fotoKopie) break;
    SCOPED_TRACE("in parts of " + std::to_string(deel));
    const Uitvoer d = ExporteerInDelen(f, opties, personen, naam + ".deel", deel);
    const gedcom::ExportResultaat& b = d.resultaat;
    EXPECT_EQ(d.bytes, u.bytes);
    EXPECT_EQ(b.afloop, a.afloop);
    EXPECT_EQ(b.reden, a.reden);
    EXPECT_EQ(std::vector({b.personen, b.families, b.bronnen, b.notities}),
              std::vector({a.personen, a.families, a.bronnen, a.notities}));
    EXPECT_EQ(b.log, a.log);
    const auto teksten = [](const gedcom::ExportResultaat& r) {
      std::vector<std::string> t;
      for (const gedcom::UitvoerMelding& m : r.tekens) t.push_back(m.Tekst(r.set));
      return t;
    };
    EXPECT_EQ(teksten(b), teksten(a));
  }
  return u;
}

// The lines of a file written with CR LF after every line; a line end of
// another kind fails the test.
inline std::vector<std::string> Regels(const std::string& bytes) {
  std::vector<std::string> r;
  size_t begin = 0;
  while (begin < bytes.size()) {
    const size_t eind = bytes.find("\r\n", begin);
    if (eind == std::string::npos) {
      ADD_FAILURE() << "no CR LF after the last line";
      break;
    }
    const std::string regel = bytes.substr(begin, eind - begin);
    EXPECT_EQ(regel.find_first_of("\r\n"), std::string::npos) << "a bare line break: " << regel;
    r.push_back(regel);
    begin = eind + 2;
  }
  return r;
}

// The lines of the record whose first line is kop ("0 @I5@ INDI").
inline std::vector<std::string> Record(const std::vector<std::string>& regels,
                                       const std::string& kop) {
  std::vector<std::string> r;
  bool binnen = false;
  for (const std::string& regel : regels) {
    if (regel.rfind("0 ", 0) == 0) binnen = regel == kop;
    if (binnen) r.push_back(regel);
  }
  return r;
}

inline size_t Tel(const std::vector<std::string>& regels, const std::string& regel) {
  size_t n = 0;
  for (const std::string& r : regels) n += r == regel;
  return n;
}

// Every pointer value names a record of the file, each record is there
// once, and the file ends with "0 TRLR".
inline void ControleerPointers(const std::string& bytes) {
  std::string tekst = bytes;
  if (tekst.rfind("\xEF\xBB\xBF", 0) == 0) tekst.erase(0, 3);
  const std::vector<std::string> regels = Regels(tekst);
  ASSERT_FALSE(regels.empty());
  EXPECT_EQ(regels.back(), "0 TRLR");
  std::set<std::string> records;
  std::vector<std::pair<std::string, std::string>> pointers;
  for (const std::string& regel : regels) {
    gedcom::RegelDelen d;
    ASSERT_TRUE(gedcom::SplitsRegel(regel, d)) << regel;
    if (d.level == 0 && !d.xref.empty()) {
      EXPECT_TRUE(records.insert(std::string(d.xref)).second) << "twice: " << regel;
    }
    const std::string_view w = d.waarde;
    if (d.heeft_waarde && w.size() > 2 && w.front() == '@' && w.back() == '@' &&
        w.find('@', 1) == w.size() - 1 && d.tag != "CONC" && d.tag != "CONT") {
      pointers.emplace_back(std::string(w), regel);
    }
  }
  for (const auto& [p, regel] : pointers)
    EXPECT_TRUE(records.count(p)) << "names nothing: " << regel;
}

}  // namespace export_hulp
