// One crash table over everything that changes a work folder: each
// operation killed at sampled file steps, with and without a power cut,
// then a change from outside, then a start that crashes again without an
// edit, then an open that saves ("Ja" at the close). In every cell: each
// edit that had returned before the first kill is in the tree, or in a
// folder set aside with a message when the file is no longer the one it
// was made on; no start shows a state older than the file on disk; no
// message advises removing a folder that holds edits; and nothing is left
// beside the tree that a later start could put back. The
// same changes also come while the tree is open, before its save.
//
// With HELMROD_CRASHTABEL_OVERZICHT set, each test prints its figures per
// operation and change on stderr; HELMROD_CRASHTABEL_PUNTEN sets how many
// kill points of each kind are sampled (all of them when it is large) and
// runs each both with and without a power cut, and
// HELMROD_CRASHTABEL_SOORTEN which kinds ("open,write,flush,rename"). The
// sample and which points get the power cut turn with the run's seed
// (fixtures/kill_punten.h; HELMROD_KILL_ZAAD replays a run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/progress.h"
#include "describe/person_complete.h"
#include "fixtures/kill_punten.h"
#include "fixtures/stille_voortgang.h"
#include "gedcom/import/import_rit.h"
#include "groups/groep_eigenschappen.h"
#include "groups/groepen_beheer.h"
#include "mainwin/bestand_openen.h"
#include "mainwin/materiaal_regels.h"
#include "mainwin/opslaan_als.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/bestandsherstel.h"
#include "model/verweesde_werkmap.h"
#include "platform/cp1252.h"
#include "platform/file_io_observer.h"
#include "settings/configuratie.h"
#include "store/buiten_bewerking.h"
#include "store/crash_kind.h"
#include "store/open_test_helpers.h"
#include "store/werkmap_vast.h"
#include "textlists/tekst_onderhoud.h"

namespace {

namespace fs = std::filesystem;
using crash_kind::Draai;
using crash_kind::Ongeflusht;
using crash_kind::StroomWeg;
using open_test::Achternamen;
using open_test::Omgeving;
using open_test::Opzij;
using open_test::Vervang;
using platform::FaultOp;

constexpr int kOud = 6;           // persons of the tree on disk
constexpr uint32_t kEdits = 3;    // unsaved adds before an operation
constexpr uint32_t kEinde = ~0u;  // reported by a child that reached its end unkilled
constexpr uint32_t kLater = 100;  // the add after "Nee", reported once it returned
// The kinds of file steps a child is killed at.
constexpr uint32_t kSoorten = 4;
constexpr FaultOp kSoortOps[kSoorten] = {FaultOp::Open, FaultOp::Write, FaultOp::Flush,
                                         FaultOp::Rename};
const char* SoortNaam(FaultOp op) {
  switch (op) {
    case FaultOp::Open:
      return "open";
    case FaultOp::Write:
      return "write";
    case FaultOp::Flush:
      return "flush";
    case FaultOp::Rename:
      return "rename";
    default:
      return "step";
  }
}

std::string Naam(uint32_t i) { return "Na" + std::to_string(i); }

const char* const kGedcom =
    "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Jan /Gedcom/\r\n1 SEX M\r\n"
    "0 @I2@ INDI\r\n1 NAME Marie /Gedcom/\r\n1 SEX F\r\n0 TRLR\r\n";

enum class Operatie {
  Bewerkingen,
  EersteBewaren,
  VolgendeBewaren,
  OpslaanAls,
  Overname,
  ImportInOpenBoom,
  ImportInNieuweBoom,
  Bestandsherstel,
  GefilterdeKopie,
  Veiligheidskopie,
  Terugzetten,
  MisluktBewarenEnSluiten,
  MisluktTerugzetten,
  Aantekeningen,
  // The tree renamed after a crash with adds: its open with "Nee" to the
  // offer of the folder it left, an add and a save.
  BewarenNaNee,
  // The same crash and rename, then a byte-identical copy of the tree that
  // takes the folder up with "Ja" but cannot move it into its own place.
  MisluktLaatsteStap,
  // Changes outside an edit of persons, three straight after the open, as
  // their windows make them: a group renamed in its dialog, evaluated
  // again, deleted, a search result kept as a group with its members, a
  // group name respelled and one merged into another in the text lists, a
  // media line moved.
  GroepHernoemd,
  GroepVernieuwd,
  GroepVerwijderd,
  GroepMetLeden,
  TekstHerspeld,
  // A surname respelled in the text lists.
  AchternaamHerspeld,
  TekstSamengevoegd,
  MateriaalVerschoven,
};

const char* OperatieNaam(Operatie op) {
  switch (op) {
    case Operatie::Bewerkingen:
      return "SingleEdits";
    case Operatie::EersteBewaren:
      return "FirstSave";
    case Operatie::VolgendeBewaren:
      return "SteadySave";
    case Operatie::OpslaanAls:
      return "SaveAs";
    case Operatie::Overname:
      return "TakeUp";
    case Operatie::ImportInOpenBoom:
      return "ImportIntoTheOpenTree";
    case Operatie::ImportInNieuweBoom:
      return "ImportIntoANewTree";
    case Operatie::Bestandsherstel:
      return "FileRepair";
    case Operatie::GefilterdeKopie:
      return "FilteredCopy";
    case Operatie::Veiligheidskopie:
      return "Backup";
    case Operatie::Terugzetten:
      return "RestoreOverAKilledImport";
    case Operatie::MisluktBewarenEnSluiten:
      return "FailedSaveAndClose";
    case Operatie::MisluktTerugzetten:
      return "FailedRestoreWithAKeptFolder";
    case Operatie::Aantekeningen:
      return "NotesOnlyEdits";
    case Operatie::BewarenNaNee:
      return "SaveAfterNee";
    case Operatie::MisluktLaatsteStap:
      return "FailedLastStep";
    case Operatie::GroepHernoemd:
      return "GroupRenamed";
    case Operatie::GroepVernieuwd:
      return "GroupEvaluatedAgain";
    case Operatie::GroepVerwijderd:
      return "GroupDeleted";
    case Operatie::GroepMetLeden:
      return "SearchKeptAsAGroup";
    case Operatie::TekstHerspeld:
      return "TextRespelled";
    case Operatie::AchternaamHerspeld:
      return "SurnameRespelled";
    case Operatie::TekstSamengevoegd:
      return "TextMerged";
    case Operatie::MateriaalVerschoven:
      return "MediaLineMoved";
  }
  return "?";
}

enum class Verandering {
  Geen,
  Aangeraakt,
  Nieuwer,
  OuderZelfdeMaatEnTijd,
  AfgekaptEnWeerHeel,
  AfgekaptBijBestandseinde,
  SchijfVolBijDeStart,
  SchijfVolDanNieuwer,
  VerplaatstEnNieuweBoom,
  HernoemdOfVerplaatst,
  // The start meets one failed open (an I/O error) of a table file in the
  // work folder; the open after it answers "Nee" to the offer of a folder
  // that was set aside, and saves.
  EenmaligeOpenFout,
  // The tree file replaced by a symbolic link: to the same file moved
  // elsewhere, or (the file gone) to a newer save of the tree. The start
  // and the open go through the link.
  KoppelingNaarVerplaatst,
  KoppelingNaarAnderBestand,
  // The tree file renamed, then another tree in its old name: a GEDCOM
  // import as a new tree, a new tree made, another tree's file copied in,
  // a backup of another tree restored there.
  HernoemdEnImport,
  HernoemdEnNieuweBoom,
  HernoemdEnKopie,
  HernoemdEnTerugzetten,
  // The tree file replaced by a symbolic link to another tree.
  KoppelingNaarAndereBoom,
};
// The changes that put something else at the tree's name after a rename,
// or a link to another tree there.
constexpr Verandering kNaamGenoten[] = {
    Verandering::HernoemdEnImport,        Verandering::HernoemdEnNieuweBoom,
    Verandering::HernoemdEnKopie,         Verandering::HernoemdEnTerugzetten,
    Verandering::KoppelingNaarAndereBoom,
};
constexpr Verandering kVeranderingen[] = {
    Verandering::Geen,
    Verandering::Aangeraakt,
    Verandering::Nieuwer,
    Verandering::OuderZelfdeMaatEnTijd,
    Verandering::AfgekaptEnWeerHeel,
    Verandering::AfgekaptBijBestandseinde,
    Verandering::SchijfVolBijDeStart,
    Verandering::SchijfVolDanNieuwer,
    Verandering::VerplaatstEnNieuweBoom,
    Verandering::HernoemdOfVerplaatst,
    Verandering::EenmaligeOpenFout,
    Verandering::KoppelingNaarVerplaatst,
    Verandering::KoppelingNaarAnderBestand,
};

const char* VeranderingNaam(Verandering v) {
  switch (v) {
    case Verandering::Geen:
      return "none";
    case Verandering::Aangeraakt:
      return "touch";
    case Verandering::Nieuwer:
      return "newer file";
    case Verandering::OuderZelfdeMaatEnTijd:
      return "older, same size+time";
    case Verandering::AfgekaptEnWeerHeel:
      return "cut short, whole again";
    case Verandering::AfgekaptBijBestandseinde:
      return "cut at a file's end, whole";
    case Verandering::SchijfVolBijDeStart:
      return "disk full at start";
    case Verandering::SchijfVolDanNieuwer:
      return "disk full, then newer";
    case Verandering::VerplaatstEnNieuweBoom:
      return "moved, new tree in its name";
    case Verandering::HernoemdOfVerplaatst:
      return "renamed or moved";
    case Verandering::EenmaligeOpenFout:
      return "one-off open failure";
    case Verandering::KoppelingNaarVerplaatst:
      return "link to the file moved";
    case Verandering::KoppelingNaarAnderBestand:
      return "link to another save";
    case Verandering::HernoemdEnImport:
      return "renamed, import in its name";
    case Verandering::HernoemdEnNieuweBoom:
      return "renamed, new tree in its name";
    case Verandering::HernoemdEnKopie:
      return "renamed, other tree copied in";
    case Verandering::HernoemdEnTerugzetten:
      return "renamed, other tree restored";
    case Verandering::KoppelingNaarAndereBoom:
      return "link to another tree";
  }
  return "?";
}

const char* VeranderingId(Verandering v) {
  switch (v) {
    case Verandering::Geen:
      return "None";
    case Verandering::Aangeraakt:
      return "Touch";
    case Verandering::Nieuwer:
      return "NewerFile";
    case Verandering::OuderZelfdeMaatEnTijd:
      return "OlderSameSizeAndTime";
    case Verandering::AfgekaptEnWeerHeel:
      return "CutShortThenWhole";
    case Verandering::AfgekaptBijBestandseinde:
      return "CutAtAPackedFilesEndThenWhole";
    case Verandering::SchijfVolBijDeStart:
      return "DiskFullAtStart";
    case Verandering::SchijfVolDanNieuwer:
      return "DiskFullThenNewer";
    case Verandering::VerplaatstEnNieuweBoom:
      return "MovedAndNewTreeInItsName";
    case Verandering::HernoemdOfVerplaatst:
      return "RenamedOrMoved";
    case Verandering::EenmaligeOpenFout:
      return "OneOffOpenFailure";
    case Verandering::KoppelingNaarVerplaatst:
      return "LinkToTheFileMoved";
    case Verandering::KoppelingNaarAnderBestand:
      return "LinkToAnotherSave";
    case Verandering::HernoemdEnImport:
      return "RenamedThenAnImportInItsName";
    case Verandering::HernoemdEnNieuweBoom:
      return "RenamedThenANewTreeInItsName";
    case Verandering::HernoemdEnKopie:
      return "RenamedThenAnotherTreeCopiedIn";
    case Verandering::HernoemdEnTerugzetten:
      return "RenamedThenAnotherTreeRestoredIn";
    case Verandering::KoppelingNaarAndereBoom:
      return "LinkToAnotherTree";
  }
  return "?";
}

// Whether the change cuts the file short for a while: the same file once
// it is whole again.
bool Afgekapt(Verandering v) {
  return v == Verandering::AfgekaptEnWeerHeel || v == Verandering::AfgekaptBijBestandseinde;
}

// Whether the change puts another file (another version, or another tree
// for a while) at the tree's path: only then may the edits be set aside.
bool AnderBestand(Verandering v) {
  return v == Verandering::Nieuwer || v == Verandering::OuderZelfdeMaatEnTijd ||
         v == Verandering::SchijfVolDanNieuwer || v == Verandering::VerplaatstEnNieuweBoom ||
         v == Verandering::KoppelingNaarAnderBestand || v == Verandering::KoppelingNaarAndereBoom;
}

// Whether a symbolic link takes the tree file's place.
bool Koppeling(Verandering v) {
  return v == Verandering::KoppelingNaarVerplaatst || v == Verandering::KoppelingNaarAnderBestand ||
         v == Verandering::KoppelingNaarAndereBoom;
}

// Whether the tree is renamed and another tree takes its old name.
bool AndereBoomInZijnNaam(Verandering v) {
  return v == Verandering::HernoemdEnImport || v == Verandering::HernoemdEnNieuweBoom ||
         v == Verandering::HernoemdEnKopie || v == Verandering::HernoemdEnTerugzetten;
}

// What the file on disk holds, read from a copy opened where no work folder
// lies: its surnames and its reference person. Empty when it cannot be read.
struct Stand {
  bool leesbaar = false;
  std::multiset<std::string> namen;
  uint32_t referentie = 0;
};

// The counts of one group of cells.
struct Telling {
  int cellen = 0;
  int kills = 0;
  int teruggemeld = 0;
  int kwijt = 0;
  int verborgen = 0;
  int oudTerug = 0;
  int achtergelaten = 0;
  int onwaar = 0;           // messages that name what is not on disk, or promise in vain
  int nietOvergenomen = 0;  // named, but not taken up where they should have been
};

bool OverzichtGevraagd() { return std::getenv("HELMROD_CRASHTABEL_OVERZICHT") != nullptr; }

// Per operation and change.
using Tabel = std::map<std::pair<std::string, std::string>, Telling>;

void DrukOverzicht(const Tabel& tabel) {
  if (!OverzichtGevraagd()) return;
  int cellen = 0;
  std::fprintf(stderr, "\n%-28s %-28s %5s %5s %8s %5s %6s %5s %9s %6s %7s\n", "operation", "change",
               "runs", "kills", "returned", "lost", "hidden", "stale", "leftovers", "untrue",
               "untaken");
  for (const auto& [naam, t] : tabel) {
    std::fprintf(stderr, "%-28s %-28s %5d %5d %8d %5d %6d %5d %9d %6d %7d\n", naam.first.c_str(),
                 naam.second.c_str(), t.cellen, t.kills, t.teruggemeld, t.kwijt, t.verborgen,
                 t.oudTerug, t.achtergelaten, t.onwaar, t.nietOvergenomen);
    cellen += t.cellen;
  }
  std::fprintf(stderr, "cells run: %d\n", cellen);
}

// The sample of kill points 1 .. n: the first, the last and the rest
// spread evenly from an offset the seed picks, so that another operation
// hits other steps.
std::vector<int> Steekproef(int n, int aantal, uint32_t zaad) {
  std::vector<int> r;
  if (n <= 0) return r;
  if (n <= aantal) {
    for (int i = 1; i <= n; ++i) r.push_back(i);
    return r;
  }
  r = {1, n};
  const int midden = std::max(aantal - 2, 0);
  if (midden > 0) {
    const double stap = static_cast<double>(n - 1) / (midden + 1);
    const double schuif = stap * ((zaad * 2654435761u) % 1000) / 1000.0;
    for (int k = 0; k < midden; ++k) {
      const int p = 1 + static_cast<int>(schuif + stap * k);
      if (p > 1 && p < n) r.push_back(p);
    }
  }
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

int PuntenPerSoort(int standaard) {
  const char* s = std::getenv("HELMROD_CRASHTABEL_PUNTEN");
  return s != nullptr && std::atoi(s) > 0 ? std::atoi(s) : standaard;
}

bool BevatBytes(const std::string& map, const std::string& tekst) {
  for (const auto& e : fs::recursive_directory_iterator(map)) {
    if (!e.is_regular_file()) continue;
    const auto bytes = store_test::Bytes(e.path().string());
    if (std::search(bytes.begin(), bytes.end(), tekst.begin(), tekst.end()) != bytes.end()) {
      return true;
    }
  }
  return false;
}

// The lines a child leaves in the cell's log.
void LogRegel(const std::string& log, const std::string& regel) {
  std::string r = regel;
  std::replace(r.begin(), r.end(), '\n', ' ');
  std::replace(r.begin(), r.end(), '\r', ' ');
  r += '\n';
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::write(fd, r.data(), r.size()) < 0) {
  }
  ::close(fd);
}

// Why a message that advises removing a folder does harm: the folder holds
// an edit that the tree file at pad lacks. Empty when it does not.
std::string VerwijdertWijzigingen(const std::string& melding, const std::string& pad) {
  const std::string advies = "Verwijder de verborgen map \"";
  const size_t begin = melding.find(advies);
  if (begin == std::string::npos) return "";
  const size_t van = begin + advies.size();
  const std::string map =
      platform::MessageTextToUtf8(melding.substr(van, melding.find('"', van) - van));
  if (!fs::is_directory(map)) return "";
  const auto bestand = fs::exists(pad) ? store_test::Bytes(pad) : std::vector<uint8_t>{};
  for (uint32_t i = 1; i <= kEdits; ++i) {
    const std::string naam = Naam(i);
    if (BevatBytes(map, naam) &&
        std::search(bestand.begin(), bestand.end(), naam.begin(), naam.end()) == bestand.end()) {
      return "a message advises removing " + map + ", which holds " + naam;
    }
  }
  return "";
}

// Passes each message on as it is shown, and logs one that advises
// removing a folder that holds edits.
struct Toezicht final : UserInterface {
  Toezicht(UserInterface& v, std::string l, std::string p)
      : verder(v), log(std::move(l)), pad(std::move(p)) {}
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
    const std::string fout = VerwijdertWijzigingen(verzoek.tekst, pad);
    if (!fout.empty()) LogRegel(log, "D " + fout);
    return verder.Vraag(verzoek);
  }
  UserInterface& verder;
  std::string log;
  std::string pad;
};

// --- Changes outside an edit of persons ------------------------------------

bool BuitenBewerking(Operatie op) {
  return op >= Operatie::GroepHernoemd && op <= Operatie::MateriaalVerschoven;
}

std::string GroepNaam(Stamboom& boom, uint32_t id) {
  const GROEP g = boom.GetGroep(id);
  if (g.groupId == 0) return "";
  return std::string(boom.Pool(PoolSlot(kPoolGroepnaam))->GetText(g.name).value_or(""));
}

// The group of that name (0: none).
uint32_t GroepGenaamd(Stamboom& boom, const std::string& naam) {
  for (const IndexEntry& e : boom.groepIndex) {
    if (GroepNaam(boom, e.key) == naam) return e.key;
  }
  return 0;
}

// The i-th person by id (from 1), whose media lines change i moves.
uint32_t PersoonNr(Stamboom& boom, uint32_t i) {
  std::vector<uint32_t> ids;
  for (const PERSOON* p : boom.Personen().Alle()) ids.push_back(p->id);
  std::sort(ids.begin(), ids.end());
  return i <= ids.size() ? ids[i - 1] : 0;
}

std::string EersteMateriaal(Stamboom& boom, uint32_t persoonId) {
  std::vector<ARCHIVE> items;
  boom.GetMateriaal(persoonId, items);
  if (items.empty()) return "";
  return std::string(
      boom.Pool(PoolSlot(kPoolMateriaal))->GetText(items.front().description).value_or(""));
}

// What the saved tree holds before the changes.
void BereidBuitenVoor(Operatie op, Stamboom& boom) {
  for (uint32_t i = 1; i <= kEdits; ++i) {
    const std::string n = std::to_string(i);
    switch (op) {
      case Operatie::GroepHernoemd:
        open_test::NieuweGroep(boom, "Groep" + n);
        break;
      case Operatie::GroepVernieuwd:
        // Kept without its members: the evaluation finds them.
        BewaarZoekresultaat(boom, buiten_bewerking::Mannen(), {});
        break;
      case Operatie::GroepVerwijderd:
        // With a member: the delete rewrites the group list too.
        boom.Groepen().Vervang(open_test::NieuweGroep(boom, "Weg" + n), {PersoonNr(boom, i)});
        break;
      case Operatie::TekstHerspeld:
        open_test::NieuweGroep(boom, "na" + n);
        break;
      case Operatie::AchternaamHerspeld:
        EXPECT_TRUE(fixtures::BevestigNieuwePersoon(boom, "na" + n));
        break;
      case Operatie::TekstSamengevoegd:
        open_test::NieuweGroep(boom, "Mg" + n);
        boom.Pool(PoolSlot(kPoolGroepnaam))->AddText(Naam(i), true);
        break;
      case Operatie::MateriaalVerschoven:
        buiten_bewerking::TweeFotos(boom, PersoonNr(boom, i));
        break;
      default:
        break;
    }
  }
}

// Change i, as its window makes it; false when it failed.
bool WijzigBuiten(Operatie op, Stamboom& boom, uint32_t i) {
  const std::string n = std::to_string(i);
  TxtFile& groepnamen = *boom.Pool(PoolSlot(kPoolGroepnaam));
  switch (op) {
    case Operatie::GroepHernoemd: {
      const GROEP groep = boom.GetGroep(GroepGenaamd(boom, "Groep" + n));
      std::vector<Conditie> condities;
      boom.GetCondities(groep.groupId, condities);
      GroepEigenschappen dialoog(&boom, condities, &groep);
      // False when no rule changed: the name on disk tells what returned.
      static_cast<void>(dialoog.Bewaar(Naam(i)));
      return GroepGenaamd(boom, Naam(i)) != 0;
    }
    case Operatie::GroepVernieuwd: {
      GeenVoortgang geen;
      return RefreshGroep(boom, i, geen);
    }
    case Operatie::GroepVerwijderd:
      return boom.DeleteGroep(GroepGenaamd(boom, "Weg" + n));
    case Operatie::GroepMetLeden: {
      std::vector<uint32_t> leden;
      for (uint32_t k = 1; k <= i; ++k) leden.push_back(PersoonNr(boom, k));
      return BewaarZoekresultaat(boom, buiten_bewerking::Mannen(), leden) == i;
    }
    case Operatie::TekstHerspeld:
    case Operatie::TekstSamengevoegd: {
      const bool herspeld = op == Operatie::TekstHerspeld;
      const uint32_t oud = boom.GetGroep(GroepGenaamd(boom, (herspeld ? "na" : "Mg") + n)).name;
      return textlists::TekstWijzigen(boom, groepnamen, oud, Naam(i), nullptr).soort ==
             (herspeld ? textlists::WijzigUitkomst::Hernoemd
                       : textlists::WijzigUitkomst::Samengevoegd);
    }
    case Operatie::AchternaamHerspeld: {
      TxtFile& achternamen = *boom.Pool(PoolSlot(kPoolAchternaam));
      return textlists::TekstWijzigen(boom, achternamen, achternamen.FindId("na" + n), Naam(i),
                                      nullptr)
                 .soort == textlists::WijzigUitkomst::Hernoemd;
    }
    case Operatie::MateriaalVerschoven: {
      PersonComplete persoon(&boom, PersoonNr(boom, i), false);
      persoon.huidigMateriaal = 0;
      materiaal::MateriaalCommandos commandos(boom, persoon);
      return commandos.Herorden(materiaal::Herordening::NaarAchteren);
    }
    default:
      return false;
  }
}

// The changes that the open tree shows.
std::set<uint32_t> BuitenZichtbaar(Operatie op, Stamboom& boom) {
  std::set<uint32_t> r;
  for (uint32_t i = 1; i <= kEdits; ++i) {
    const std::string n = std::to_string(i);
    bool zichtbaar = false;
    switch (op) {
      case Operatie::GroepHernoemd:
      case Operatie::TekstHerspeld:
        zichtbaar = GroepGenaamd(boom, Naam(i)) != 0;
        break;
      case Operatie::TekstSamengevoegd:
        zichtbaar = GroepGenaamd(boom, Naam(i)) != 0 && GroepGenaamd(boom, "Mg" + n) == 0;
        break;
      case Operatie::GroepVernieuwd:
        zichtbaar = boom.Groepen().Find(i).Ids().size() == static_cast<size_t>(kOud);
        break;
      case Operatie::GroepVerwijderd:
        zichtbaar = GroepGenaamd(boom, "Weg" + n) == 0;
        break;
      case Operatie::GroepMetLeden:
        zichtbaar = boom.GetGroep(i).groupId == i && boom.Groepen().Find(i).Ids().size() == i;
        break;
      case Operatie::MateriaalVerschoven:
        zichtbaar = EersteMateriaal(boom, PersoonNr(boom, i)) == "Foto 1";
        break;
      default:
        break;
    }
    if (zichtbaar) r.insert(i);
  }
  return r;
}

// The test's own files: the tree on disk, an older version of it of the
// same size (its header differs), a newer one with three more persons, a
// GEDCOM file and a backup of the tree.
class CrashTabel {
 public:
  CrashTabel() {
    fs::create_directories(Bron(""));
    const std::string basis = Bron("basis.hrdf");
    open_test::VoegToeEnBewaar(basis, "Oud", kOud);
    fs::copy_file(basis, Bron("ouder.hrdf"));
    {
      Stamboom boom(nullptr, true);
      EXPECT_TRUE(boom.Open(basis));
      boom.Header().referencePersonId = 3;
      boom.SetModified(true);
      EXPECT_TRUE(boom.Save(""));
    }
    EXPECT_EQ(fs::file_size(basis), fs::file_size(Bron("ouder.hrdf")));
    fs::create_directories(Bron("n"));
    fs::copy_file(basis, Bron("n/T.hrdf"));
    open_test::VoegToeEnBewaar(Bron("n/T.hrdf"), "Nieuwer", 3);
    fs::copy_file(Bron("n/T.hrdf"), Bron("nieuwer.hrdf"));
    EXPECT_TRUE(platform::WriteWholeFileAtomic(Bron("familie.ged"), kGedcom, std::strlen(kGedcom)));
    fs::create_directories(Bron("a"));
    {
      Stamboom ander(nullptr, true);
      EXPECT_TRUE(ander.Create(Bron("a/T.hrdf"), std::nullopt));
    }
    fs::copy_file(Bron("a/T.hrdf"), Bron("ander.hrdf"));
    fs::create_directories(Bron("k"));
    fs::copy_file(basis, Bron("k/T.hrdf"));
    {
      Stamboom boom(nullptr, true);
      EXPECT_TRUE(boom.Open(Bron("k/T.hrdf")));
      fixtures::StilleVoortgang voortgang;
      Veiligheidskopie kopie(boom, Bron("T.hrx"), voortgang);
      EXPECT_TRUE(kopie.Run({}));
    }
    o_.Meldingen();
  }

  std::string Bron(const std::string& naam) const { return o_.Pad("bron/" + naam); }
  std::string Cel(const std::string& naam) const { return o_.Pad("cel/" + naam); }
  std::string Pad() const { return Cel("boom/T.hrdf"); }
  // The tree renamed after a crash, and a copy of it elsewhere.
  std::string Hernoemd() const { return Cel("boom/T-2.hrdf"); }
  std::string Kopie() const { return Cel("b/K.hrdf"); }
  // Where the tree file is after the change from outside.
  const std::string& PadNu() const { return nu_; }
  std::string Log() const { return o_.Pad("cel.log"); }
  Omgeving& Omg() { return o_; }

  // A fresh cell folder with the tree on disk.
  void NieuweCel() {
    fs::remove_all(o_.Pad("cel"));
    fs::remove(Log());
    fs::create_directories(Cel("boom"));
    fs::create_directories(Cel("elders"));
    fs::create_directories(Cel("kopie"));
    fs::copy_file(Bron("basis.hrdf"), Pad());
    nu_ = Pad();
  }

  // The file at pad as a fresh open of a copy sees it.
  Stand StandVan(const std::string& pad) {
    Stand s;
    const std::string map = o_.Pad("stand");
    fs::remove_all(map);
    fs::create_directories(map);
    std::error_code fout;
    fs::copy_file(pad, map + "/T.hrdf", fout);
    if (fout) return s;
    {
      Stamboom boom(nullptr, true);
      if (boom.Open(map + "/T.hrdf")) {
        s.leesbaar = true;
        s.namen = Achternamen(boom);
        s.referentie = boom.Header().referencePersonId;
      }
    }
    fs::remove_all(map);
    o_.Meldingen();
    return s;
  }

  // Runs the operation in a child: the unsaved adds (reported), then the
  // operation armed at the kill point, with the power cut's log from the
  // open on. With tellen nothing is armed and the child reports how many
  // file opens and renames the operation took, plus kEinde.
  [[noreturn]] void Kind(Operatie op, int uit, crash_kind::Punt punt, bool stroom, bool tellen) {
    const std::string pad = Pad();
    // A message is on the screen before the operation goes on: the user
    // has read it, whatever kill comes after.
    struct GetoondVoorDeKill final : UserInterface {
      GetoondVoorDeKill(NepVraagHandler& v, std::string l, std::string p)
          : toezicht(v, l, std::move(p)), log(std::move(l)) {}
      VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
        LogRegel(log, "M " + verzoek.tekst);
        return toezicht.Vraag(verzoek);
      }
      Toezicht toezicht;
      std::string log;
    };
    if (!tellen) SetUserInterface(new GetoondVoorDeKill(o_.vraag, Log(), pad));
    uint64_t opens = 0;
    const auto wapen = [&] {
      if (tellen) {
        opens = platform::OpenCount();
        platform::StartFileRecord();
      } else {
        crash_kind::Wapen(punt);
      }
      // The restore cannot put the tree in place, the take-up cannot put
      // the folder in the copy's: the fault before the kill, which would
      // otherwise take the count of that rename.
      const char* geweigerd = op == Operatie::MisluktTerugzetten   ? "T.hrdf.~herstel"
                              : op == Operatie::MisluktLaatsteStap ? "b/_0x5E1B7350_K"
                                                                   : nullptr;
      if (geweigerd != nullptr) {
        if (!tellen) platform::ClearFaults();
        platform::InjectFault(FaultOp::Rename, geweigerd, 1, EACCES);
        if (!tellen && punt.n > 0) platform::InjectKill(punt.op, punt.deel, punt.n);
      }
    };
    const auto meld = [&](uint32_t i) {
      if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
    };
    const auto bewerk = [&](Stamboom& boom) {
      for (uint32_t i = 1; i <= kEdits; ++i) {
        if (!fixtures::BevestigNieuwePersoon(boom, Naam(i))) ::_exit(3);
        meld(i);
      }
    };
    try {
      // Never destroyed: the child dies with the tree open.
      auto* boom = new Stamboom(nullptr, true);
      const bool zonderOpen = op == Operatie::Terugzetten || op == Operatie::MisluktTerugzetten ||
                              op == Operatie::BewarenNaNee || op == Operatie::MisluktLaatsteStap;
      if (op == Operatie::Overname || zonderOpen) {
        if (stroom) platform::KeepUnflushed(Ongeflusht(pad), true);
        wapen();
      }
      if (!zonderOpen) {
        if (!boom->Open(pad)) ::_exit(2);
        if (stroom && op != Operatie::Overname) platform::KeepUnflushed(Ongeflusht(pad), true);
      }
      switch (op) {
        case Operatie::Bewerkingen:
          wapen();
          bewerk(*boom);
          break;
        case Operatie::Aantekeningen:
          // Notes stored in the notes window only.
          wapen();
          for (uint32_t i = 1; i <= kEdits; ++i) {
            if (!open_test::BewaarNotitie(*boom, "Notitie" + std::to_string(i), Naam(i))) {
              ::_exit(3);
            }
            meld(i);
          }
          break;
        case Operatie::EersteBewaren:
          bewerk(*boom);
          wapen();
          if (!boom->Save("")) ::_exit(6);
          break;
        case Operatie::VolgendeBewaren:
          if (!fixtures::BevestigNieuwePersoon(*boom, "Bewaard") || !boom->Save("")) ::_exit(6);
          bewerk(*boom);
          wapen();
          if (!boom->Save("")) ::_exit(6);
          break;
        case Operatie::OpslaanAls:
          bewerk(*boom);
          wapen();
          if (!boom->SaveAs(Cel("boom/K.hrdf"))) ::_exit(6);
          break;
        case Operatie::Overname:
        case Operatie::Terugzetten:
        case Operatie::MisluktTerugzetten:
          break;
        case Operatie::BewarenNaNee:
          o_.vraag.standaard.modal_result = 2;
          if (!boom->Open(Hernoemd())) ::_exit(2);
          if (!fixtures::BevestigNieuwePersoon(*boom, "Later")) ::_exit(3);
          meld(kLater);
          if (!boom->Save("")) ::_exit(6);
          break;
        case Operatie::MisluktLaatsteStap:
          o_.vraag.standaard.modal_result = 1;
          if (boom->Open(Kopie())) ::_exit(6);
          break;
        case Operatie::GroepHernoemd:
        case Operatie::GroepVernieuwd:
        case Operatie::GroepVerwijderd:
        case Operatie::GroepMetLeden:
        case Operatie::TekstHerspeld:
        case Operatie::AchternaamHerspeld:
        case Operatie::TekstSamengevoegd:
        case Operatie::MateriaalVerschoven:
          wapen();
          for (uint32_t i = 1; i <= kEdits; ++i) {
            if (!WijzigBuiten(op, *boom, i)) ::_exit(3);
            meld(i);
          }
          break;
        case Operatie::ImportInOpenBoom: {
          bewerk(*boom);
          wapen();
          gedcom::ImportOpdracht opdracht;
          opdracht.gedcom = Bron("familie.ged");
          opdracht.open = boom;
          opdracht.inOpenBoom = true;
          gedcom::Gedcom gedcom;
          if (!gedcom::VoerImportUit(gedcom, opdracht, nullptr, {}).gelukt) ::_exit(6);
          break;
        }
        case Operatie::ImportInNieuweBoom: {
          bewerk(*boom);
          wapen();
          gedcom::ImportOpdracht opdracht;
          opdracht.gedcom = Bron("familie.ged");
          opdracht.doel = Cel("boom/N.hrdf");
          gedcom::Gedcom gedcom;
          if (!gedcom::VoerImportUit(gedcom, opdracht, nullptr, {}).gelukt) ::_exit(6);
          break;
        }
        case Operatie::Bestandsherstel: {
          // The repair over the unsaved adds, then its save.
          bewerk(*boom);
          wapen();
          fixtures::StilleVoortgang bestand, totaal;
          BestandsherstelStappen herstel(*boom, false, bestand, totaal);
          if (!herstel.Run() || !boom->Save("")) ::_exit(6);
          break;
        }
        case Operatie::GefilterdeKopie:
          bewerk(*boom);
          wapen();
          if (!MaakGefilterdeKopie(*boom, Cel("boom/K.hrdf"), "", nullptr).gelukt) ::_exit(6);
          break;
        case Operatie::Veiligheidskopie: {
          bewerk(*boom);
          wapen();
          fixtures::StilleVoortgang voortgang;
          Veiligheidskopie kopie(*boom, Cel("kopie/T.hrx"), voortgang);
          if (!kopie.Run({})) ::_exit(6);
          break;
        }
        case Operatie::MisluktBewarenEnSluiten:
          bewerk(*boom);
          wapen();
          // The fault first: a kill at any rename would otherwise take the
          // count of the container's rename.
          if (!tellen) platform::ClearFaults();
          platform::InjectFault(FaultOp::Rename, "T.hrdf_tmp");
          if (!tellen && punt.n > 0) platform::InjectKill(punt.op, punt.deel, punt.n);
          if (boom->Save("")) ::_exit(6);
          boom->Close();
          break;
      }
      if (op == Operatie::Terugzetten || op == Operatie::MisluktTerugzetten) {
        std::vector<ZipItem> items;
        std::string fout;
        const std::string archief = Bron("T.hrx");
        if (!LeesZipItems(archief, items, fout)) ::_exit(6);
        const HerstelPlan plan =
            MaakHerstelPlan(items, fs::file_size(archief), pad, Cel("materiaal"), true, false);
        const bool gelukt = plan.fout.empty() && VoerHerstelUit(archief, plan, nullptr, fout);
        // The window shows what a failed restore says.
        if (!gelukt && !tellen) LogRegel(Log(), "M " + fout);
        if (gelukt != (op == Operatie::Terugzetten)) ::_exit(6);
      } else if (op == Operatie::Overname) {
        // The take-up is the open itself.
      }
      if (tellen) {
        uint32_t aantal[kSoorten] = {static_cast<uint32_t>(platform::OpenCount() - opens), 0, 0, 0};
        for (const platform::FileRecordEntry& e : platform::StopFileRecord()) {
          using platform::FileStep;
          const int k = e.step == FileStep::Write                                      ? 1
                        : e.step == FileStep::Flush || e.step == FileStep::FolderFlush ? 2
                        : e.step == FileStep::Rename                                   ? 3
                                                                                       : -1;
          if (k > 0) ++aantal[k];
        }
        for (uint32_t k = 0; k < kSoorten; ++k) meld(((k + 1) << 28) | aantal[k]);
        meld(kEinde);
        ::_exit(0);
      }
      platform::ClearFaults();
      meld(kEinde);
      // A crash after the operation, where no kill point was reached.
      ::kill(::getpid(), SIGKILL);
    } catch (...) {
    }
    ::_exit(5);
  }

  // Makes the change from outside at the tree's path; a moved tree comes
  // back after the new tree in its name when terug. The messages of a step
  // taken here join meldingen. The whole file, for a change that cuts it
  // short, else empty.
  std::string Verander(Verandering v, bool terug, std::vector<std::string>& meldingen) {
    const std::string pad = Pad();
    nu_ = pad;
    struct stat st {};
    ::stat(pad.c_str(), &st);
    switch (v) {
      case Verandering::Geen:
      case Verandering::SchijfVolBijDeStart:
      case Verandering::SchijfVolDanNieuwer:
      case Verandering::EenmaligeOpenFout:
        break;
      case Verandering::Aangeraakt: {
        const timespec tijden[2] = {st.st_atim, {st.st_mtim.tv_sec + 3600, st.st_mtim.tv_nsec}};
        EXPECT_EQ(::utimensat(AT_FDCWD, pad.c_str(), tijden, 0), 0);
        break;
      }
      case Verandering::Nieuwer:
        Vervang(pad, Bron("nieuwer.hrdf"));
        break;
      case Verandering::OuderZelfdeMaatEnTijd: {
        Vervang(pad, Bron("ouder.hrdf"));
        const timespec tijden[2] = {st.st_atim, st.st_mtim};
        EXPECT_EQ(::utimensat(AT_FDCWD, pad.c_str(), tijden, 0), 0);
        break;
      }
      case Verandering::AfgekaptEnWeerHeel: {
        const std::string heel = Cel("heel.hrdf");
        fs::copy_file(pad, heel, fs::copy_options::overwrite_existing);
        fs::permissions(pad, fs::perms::owner_write, fs::perm_options::add);
        fs::resize_file(pad, fs::file_size(pad) / 2);
        return heel;
      }
      case Verandering::AfgekaptBijBestandseinde: {
        const std::string heel = Cel("heel.hrdf");
        fs::copy_file(pad, heel, fs::copy_options::overwrite_existing);
        // From just after the header to the last but one file; each run of
        // a cell stops at another file, spread over the container.
        const std::vector<size_t> einden = open_test::Bestandseinden(pad);
        if (einden.size() >= 2) {
          open_test::KapAf(pad, einden[(snede_++ * 7 + snedeZaad_) % (einden.size() - 1)]);
        }
        return heel;
      }
      case Verandering::VerplaatstEnNieuweBoom: {
        fs::rename(pad, Cel("elders/T.hrdf"));
        if (!terug) {
          // While the tree is open the program refuses a new tree in its
          // name: another tree is put there from outside.
          fs::copy_file(Bron("ander.hrdf"), pad);
          break;
        }
        ImporteerAlsNieuweBoom(pad);
        for (const std::string& m : o_.Meldingen()) meldingen.push_back(m);
        // The new tree goes elsewhere, the moved one comes back.
        fs::create_directories(Cel("nieuw"));
        fs::rename(pad, Cel("nieuw/T.hrdf"));
        fs::rename(Cel("elders/T.hrdf"), pad);
        break;
      }
      case Verandering::HernoemdOfVerplaatst:
        // Renamed, and the next time moved into a folder of its own.
        nu_ = verplaatst_++ % 2 == 0 ? Cel("boom/T-2.hrdf") : Cel("boom/sub/T.hrdf");
        fs::create_directories(fs::path(nu_).parent_path());
        fs::rename(pad, nu_);
        break;
      case Verandering::KoppelingNaarVerplaatst:
        fs::rename(pad, Cel("elders/T.hrdf"));
        fs::create_symlink(Cel("elders/T.hrdf"), pad);
        break;
      case Verandering::KoppelingNaarAnderBestand:
      case Verandering::KoppelingNaarAndereBoom: {
        const bool andereBoom = v == Verandering::KoppelingNaarAndereBoom;
        const std::string doel = Cel(andereBoom ? "elders/A.hrdf" : "elders/N.hrdf");
        fs::copy_file(Bron(andereBoom ? "ander.hrdf" : "nieuwer.hrdf"), doel);
        fs::permissions(pad, fs::perms::owner_write, fs::perm_options::add);
        fs::remove(pad);
        fs::create_symlink(doel, pad);
        break;
      }
      case Verandering::HernoemdEnImport:
      case Verandering::HernoemdEnNieuweBoom:
      case Verandering::HernoemdEnKopie:
      case Verandering::HernoemdEnTerugzetten:
        nu_ = Hernoemd();
        fs::rename(pad, nu_);
        ZetAndereBoomNeer(v);
        // What the program said while it put the other tree there.
        for (const std::string& m : o_.Meldingen()) meldingen.push_back(m);
        break;
    }
    return "";
  }

  // The GEDCOM file imported as a new tree at doel.
  void ImporteerAlsNieuweBoom(const std::string& doel) {
    gedcom::ImportOpdracht opdracht;
    opdracht.gedcom = Bron("familie.ged");
    opdracht.doel = doel;
    gedcom::Gedcom gedcom;
    const gedcom::ImportAfloop a = gedcom::VoerImportUit(gedcom, opdracht, nullptr, {});
    EXPECT_TRUE(a.gelukt) << a.fout;
  }

  // Another tree at the tree's name, as the program or the user puts one
  // there; the program opens a tree it made.
  void ZetAndereBoomNeer(Verandering v) {
    const std::string pad = Pad();
    switch (v) {
      case Verandering::HernoemdEnImport:
        ImporteerAlsNieuweBoom(pad);
        break;
      case Verandering::HernoemdEnNieuweBoom:
        EXPECT_TRUE(Stamboom(nullptr, true).Create(pad, std::nullopt));
        break;
      case Verandering::HernoemdEnKopie:
        fs::copy_file(Bron("ander.hrdf"), pad);
        return;
      case Verandering::HernoemdEnTerugzetten: {
        const std::string archief = Bron("ander.hrx");
        if (!fs::exists(archief)) {
          Stamboom ander(nullptr, true);
          EXPECT_TRUE(ander.Open(Bron("a/T.hrdf")));
          fixtures::StilleVoortgang voortgang;
          Veiligheidskopie kopie(ander, archief, voortgang);
          EXPECT_TRUE(kopie.Run({}));
        }
        std::vector<ZipItem> items;
        std::string fout;
        EXPECT_TRUE(LeesZipItems(archief, items, fout)) << fout;
        const HerstelPlan plan =
            MaakHerstelPlan(items, fs::file_size(archief), pad, Cel("materiaal"), true, false);
        EXPECT_TRUE(plan.fout.empty() && VoerHerstelUit(archief, plan, nullptr, fout)) << fout;
        break;
      }
      default:
        return;
    }
    Stamboom boom(nullptr, true);
    EXPECT_TRUE(boom.Open(pad));
  }

  // Where the cuts at a file's end of a cell begin.
  void ZaaiSneden(uint32_t zaad) {
    snedeZaad_ = zaad * 13;
    snede_ = 0;
  }

  // What the cell before the operation needs: a killed run with the adds
  // (the take-up), then for a renamed tree the rename and a copy; the same
  // with an import into the open tree killed half way (the restore over
  // it).
  void Voorbereid(Operatie op, std::set<uint32_t>& gemeld) {
    if (BuitenBewerking(op)) {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(Pad()));
      BereidBuitenVoor(op, boom);
      ASSERT_TRUE(boom.Save(""));
      return;
    }
    const bool hernoemd = op == Operatie::BewarenNaNee || op == Operatie::MisluktLaatsteStap;
    if (op != Operatie::Overname && op != Operatie::Terugzetten &&
        op != Operatie::MisluktTerugzetten && !hernoemd) {
      return;
    }
    const int importOpens = op == Operatie::Terugzetten ? ImportOpens() : 0;
    NieuweCel();
    Draai(
        [&](int uit) {
          auto* boom = new Stamboom(nullptr, true);
          if (!boom->Open(Pad())) ::_exit(2);
          for (uint32_t i = 1; i <= kEdits; ++i) {
            if (!fixtures::BevestigNieuwePersoon(*boom, Naam(i))) ::_exit(3);
            if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
          }
          if (importOpens > 0) {
            platform::InjectKill(FaultOp::Open, "", importOpens / 2);
            gedcom::ImportOpdracht opdracht;
            opdracht.gedcom = Bron("familie.ged");
            opdracht.open = boom;
            opdracht.inOpenBoom = true;
            gedcom::Gedcom gedcom;
            gedcom::VoerImportUit(gedcom, opdracht, nullptr, {});
          }
          if (!store::WachtOpMap(boom->Werkmap())) ::_exit(5);
          ::kill(::getpid(), SIGKILL);
        },
        gemeld);
    if (hernoemd) fs::rename(Pad(), Hernoemd());
    if (op == Operatie::MisluktLaatsteStap) {
      fs::create_directories(Cel("b"));
      fs::copy_file(Hernoemd(), Kopie());
    }
  }

  // How many file steps of each kind the operation takes, as a child that
  // runs it to its end counts them.
  std::array<int, kSoorten> Stappen(Operatie op) {
    NieuweCel();
    std::set<uint32_t> gemeld;
    Voorbereid(op, gemeld);
    std::set<uint32_t> r;
    const crash_kind::Afloop a =
        Draai([&](int uit) { Kind(op, uit, crash_kind::kNergens, false, true); }, r);
    EXPECT_EQ(a.code, 0) << OperatieNaam(op);
    std::array<int, kSoorten> aantal{};
    for (uint32_t v : r) {
      if (v != kEinde && (v >> 28) >= 1 && (v >> 28) <= kSoorten) {
        aantal[(v >> 28) - 1] = static_cast<int>(v & 0xFFFFFFFu);
      }
    }
    return aantal;
  }

  // The file opens of an import into the open tree, counted once.
  int ImportOpens() {
    if (importOpens_ < 0) importOpens_ = Stappen(Operatie::ImportInOpenBoom)[0];
    return importOpens_;
  }

  // The kill points of the operation: of each kind of file step (opens,
  // writes, flushes, renames) a sample.
  std::vector<crash_kind::Punt> KillPunten(Operatie op, int perSoort) {
    const std::array<int, kSoorten> aantal = Stappen(op);
    EXPECT_GT(aantal[0], 0) << OperatieNaam(op);
    if (OverzichtGevraagd()) {
      std::fprintf(stderr, "%s: %d file opens, %d writes, %d flushes, %d renames\n",
                   OperatieNaam(op), aantal[0], aantal[1], aantal[2], aantal[3]);
    }
    std::vector<crash_kind::Punt> punten;
    const char* soorten = std::getenv("HELMROD_CRASHTABEL_SOORTEN");
    for (uint32_t k = 0; k < kSoorten; ++k) {
      if (soorten != nullptr && std::strstr(soorten, SoortNaam(kSoortOps[k])) == nullptr) continue;
      const uint32_t zaad = (static_cast<uint32_t>(op) * kSoorten + k + 1) ^ kill_punten::Zaad();
      for (int n : Steekproef(aantal[k], PuntenPerSoort(perSoort), zaad)) {
        punten.push_back({kSoortOps[k], "", n});
      }
    }
    // A change made outside an edit of persons is killed also right after
    // it returned, once with a power cut and once without.
    if (BuitenBewerking(op) || op == Operatie::Aantekeningen) {
      punten.push_back(crash_kind::kNergens);
      punten.push_back(crash_kind::kNergens);
    }
    return punten;
  }

 private:
  Omgeving o_;
  int importOpens_ = -1;
  size_t snede_ = 0;
  size_t snedeZaad_ = 0;
  std::string nu_;
  int verplaatst_ = 0;
};

std::vector<std::string> LeesLog(const std::string& log) {
  std::vector<std::string> r;
  std::ifstream in(log);
  for (std::string regel; std::getline(in, regel);) r.push_back(regel);
  return r;
}

// The surnames as the persons who bear them: a surname respelled in
// another case in the text lists is still that person's.
std::multiset<std::string> AlsPersonen(const std::multiset<std::string>& namen) {
  std::multiset<std::string> r;
  for (std::string n : namen) {
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    r.insert(std::move(n));
  }
  return r;
}

// Where an open tree falls behind the file on disk: a person of the file
// that it lacks, or another reference person. Empty when it does not.
std::string OuderDanBestand(Stamboom& boom, const Stand& bestand) {
  if (!bestand.leesbaar) return "";
  const auto namen = AlsPersonen(Achternamen(boom));
  const auto opSchijf = AlsPersonen(bestand.namen);
  for (const std::string& n : opSchijf) {
    if (namen.count(n) < opSchijf.count(n)) {
      return "the tree lacks " + n + " of the file on disk (" + std::to_string(namen.size()) +
             " persons, the file " + std::to_string(bestand.namen.size()) + ")";
    }
  }
  if (boom.Header().referencePersonId != bestand.referentie) {
    return "the tree's header is not the file's";
  }
  return "";
}

// The entries beside the tree that do not belong there once it is closed.
std::vector<std::string> Achtergelaten(const std::string& map) {
  static const std::set<std::string> kToegestaan = {"T.hrdf", "T.log", "K.hrdf",   "K.log",
                                                    "N.hrdf", "N.log", "T-2.hrdf", "T-2.log"};
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(map)) {
    const std::string naam = e.path().filename().string();
    if (kToegestaan.count(naam) || naam.find(".bewaard-") != std::string::npos) continue;
    r.push_back(naam);
  }
  return r;
}

// Runs cel at each sampled kill point, once with and once without a power
// cut; by default, to stay within the time of a test, the points take
// turns; j is the point's place in the sample. Stops at a fatal failure.
template <typename Cel>
void VoorElkeCel(const std::vector<crash_kind::Punt>& punten, Cel cel) {
  const bool beide = std::getenv("HELMROD_CRASHTABEL_PUNTEN") != nullptr;
  SCOPED_TRACE("HELMROD_KILL_ZAAD=" + std::to_string(kill_punten::Zaad()));
  for (size_t j = 0; j < punten.size(); ++j) {
    const crash_kind::Punt& punt = punten[j];
    for (const bool stroom : {false, true}) {
      if (!beide && stroom != ((j + kill_punten::Zaad()) % 2 == 1)) continue;
      SCOPED_TRACE(std::string("killed at file ") + SoortNaam(punt.op) + " " +
                   std::to_string(punt.n) + (stroom ? " with a power cut" : ""));
      cel(punt, stroom, j);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

std::vector<std::string> WerkmappenMet(const std::string& map, const std::string& tekst);
bool ZelfdePad(const std::string& a, const std::string& b);

// Each operation with each change is a test of its own, so that each
// stays well within the time a test may take on a busy machine.
class CrashTabelPerOperatie : public testing::TestWithParam<std::tuple<Operatie, Verandering>> {};

TEST_P(CrashTabelPerOperatie, NoReturnedEditIsLostNoStaleStateComesBackNothingIsLeft) {
  const auto [op, v] = GetParam();
  CrashTabel t;
  Omgeving& o = t.Omg();
  Tabel tabel;
  Telling& tel = tabel[{OperatieNaam(op), VeranderingNaam(v)}];
  // A renamed or moved file (or a link in its place) finds its folder the
  // same way whatever left it: fewer points.
  const bool naamGenoot = AndereBoomInZijnNaam(v) || v == Verandering::KoppelingNaarAndereBoom;
  const std::vector<crash_kind::Punt> punten = t.KillPunten(
      op, v == Verandering::HernoemdOfVerplaatst || Koppeling(v) || naamGenoot ? 1 : 3);
  const std::string pad = t.Pad();
  t.ZaaiSneden(static_cast<uint32_t>(op));
  // The tree is a recent one, as the open command leaves it: a move finds
  // its folder there.
  Configuratie = CONFIGURATIE_REC{};
  if (v == Verandering::HernoemdOfVerplaatst || naamGenoot) {
    ZetVeldPad(Configuratie.Voorkeur.RecenteBestanden[0].Pad, pad);
  }

  VoorElkeCel(punten, [&](const crash_kind::Punt& punt, bool stroom, size_t j) {
    t.NieuweCel();
    std::set<uint32_t> gemeld;
    t.Voorbereid(op, gemeld);
    std::set<uint32_t> naKill;
    const crash_kind::Afloop a =
        Draai([&](int uit) { t.Kind(op, uit, punt, stroom, false); }, naKill);
    StroomWeg(pad);
    const bool gedood = a.gedood && !naKill.count(kEinde);
    EXPECT_TRUE(a.gedood) << OperatieNaam(op) << ": the child ended with " << a.code;
    for (uint32_t i : naKill) {
      if (i != kEinde) gemeld.insert(i);
    }
    {
      ++tel.cellen;
      tel.kills += gedood ? 1 : 0;
      tel.teruggemeld += static_cast<int>(gemeld.size());
      o.Meldingen();

      std::vector<std::string> meldingen;
      std::vector<std::string> oud;
      // The edits the file held before it was replaced from outside: the
      // outside change took those, not the program.
      std::set<uint32_t> vrij;
      if (AnderBestand(v) && fs::exists(pad)) {
        const Stand voor = t.StandVan(pad);
        for (uint32_t i : gemeld) {
          if (voor.namen.count(Naam(i))) vrij.insert(i);
        }
      }
      const std::string heel = t.Verander(v, true, meldingen);
      const std::string nu = t.PadNu();
      // A file renamed or moved: the next start answers "Nee" to the
      // question about its folder or, the next time, "Ja"; the open then
      // "Ja".
      const bool hernoemd = v == Verandering::HernoemdOfVerplaatst || AndereBoomInZijnNaam(v);
      const bool jaBijDeStart = (hernoemd || Koppeling(v)) && j % 4 >= 2;

      // The next start, which crashes again without an edit.
      const Stand voorStart = t.StandVan(nu);
      const bool schijfVol =
          v == Verandering::SchijfVolBijDeStart || v == Verandering::SchijfVolDanNieuwer;
      std::set<uint32_t> niets;
      Draai(
          [&](int) {
            o.Meldingen();
            if (schijfVol) {
              platform::InjectDiskFree(0);
              for (int i = 0; i < 4000; ++i) platform::InjectFault(FaultOp::Write, "");
            }
            if (v == Verandering::EenmaligeOpenFout) {
              // The load's open of the person table: after the two of the
              // unpack under the journal when the folder had not reached
              // the disk.
              const bool onvast = store::IsOnvast(Stamboom::WerkmapVanPad(nu));
              platform::InjectFault(FaultOp::Open, "_0x5E1B7350_T/T_sp.hlf", onvast ? 3 : 1, EIO);
            }
            SetUserInterface(new Toezicht(o.vraag, t.Log(), nu));
            // The start names what no open of the file at its name takes.
            if (naamGenoot) MeldVerweesdeWerkmappen(RecenteBomen());
            if (jaBijDeStart) o.vraag.standaard.modal_result = 1;
            auto* boom = new Stamboom(nullptr, true);
            const bool open = boom->Open(nu);
            for (const std::string& m : o.Meldingen()) LogRegel(t.Log(), "M " + m);
            if (open) {
              const std::string achter = OuderDanBestand(*boom, voorStart);
              if (!achter.empty()) LogRegel(t.Log(), "S at the start after the change: " + achter);
              if (!store::WachtOpMap(boom->Werkmap())) ::_exit(5);
            }
            ::kill(::getpid(), SIGKILL);
          },
          niets);
      for (const std::string& r : LeesLog(t.Log())) {
        if (r.rfind("M ", 0) == 0) meldingen.push_back(r.substr(2));
        if (r.rfind("S ", 0) == 0) oud.push_back(r.substr(2));
      }
      if (Afgekapt(v)) Vervang(pad, heel);
      if (v == Verandering::SchijfVolDanNieuwer) Vervang(pad, t.Bron("nieuwer.hrdf"));
      // The other tree at the old name opened before the renamed one: it
      // names every folder that holds an edit the renamed file lacks.
      if (AndereBoomInZijnNaam(v)) {
        const Stand inHernoemd = t.StandVan(nu);
        {
          Toezicht toezicht(o.vraag, t.Log(), pad);
          SetUserInterface(&toezicht);
          Stamboom ander(nullptr, true);
          EXPECT_TRUE(ander.Open(pad)) << "the open of the other tree at the old name failed";
          SetUserInterface(&o.vraag);
        }
        const std::vector<std::string> vanAnder = o.Meldingen();
        // The renamed file's own folder is its open's.
        const std::string eigen = Stamboom::WerkmapVanPad(nu);
        for (uint32_t i : gemeld) {
          const std::vector<std::string> mappen = WerkmappenMet(t.Cel(""), Naam(i));
          const bool vanHernoemd =
              inHernoemd.namen.count(Naam(i)) > 0 ||
              std::any_of(mappen.begin(), mappen.end(),
                          [&](const std::string& map) { return ZelfdePad(map, eigen); });
          const bool genoemd = std::any_of(mappen.begin(), mappen.end(), [&](const auto& map) {
            return open_test::Noemt(vanAnder, platform::PathToMessageText(map));
          });
          if (vanHernoemd || mappen.empty() || genoemd) continue;
          ++tel.verborgen;
          std::string getoond;
          for (const std::string& m : vanAnder) getoond += "\n  shown: " + m;
          ADD_FAILURE() << "the open of the other tree at the old name does not name "
                        << mappen.front() << ", which holds " << Naam(i) << getoond;
        }
        meldingen.insert(meldingen.end(), vanAnder.begin(), vanAnder.end());
      }

      // The open, then "Ja" at the close.
      const Stand voorOpen = t.StandVan(nu);
      std::multiset<std::string> inBoom;
      {
        Toezicht toezicht(o.vraag, t.Log(), nu);
        SetUserInterface(&toezicht);
        Stamboom boom(nullptr, true);
        // "Ja" to the offer of a folder kept aside by a failed restore.
        if (hernoemd || Koppeling(v) || op == Operatie::MisluktTerugzetten) {
          o.vraag.standaard.modal_result = 1;
        }
        const bool open = boom.Open(nu);
        o.vraag.standaard.modal_result = 2;
        SetUserInterface(&o.vraag);
        if (!open) {
          ADD_FAILURE() << "the open after the crashes failed";
          tel.kwijt += static_cast<int>(gemeld.size());
          return;
        }
        for (const std::string& m : o.Meldingen()) meldingen.push_back(m);
        const std::string achter = OuderDanBestand(boom, voorOpen);
        if (!achter.empty()) oud.push_back("at the open: " + achter);
        inBoom = Achternamen(boom);
        for (const std::string& tekst : open_test::NotitieTeksten(boom)) inBoom.insert(tekst);
        for (uint32_t i : BuitenZichtbaar(op, boom)) inBoom.insert(Naam(i));
        // After a load that failed once the user goes on with the tree as
        // it opened: the file no longer has the content the edits stand on.
        if (v == Verandering::EenmaligeOpenFout) {
          EXPECT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Verder"));
        }
        EXPECT_TRUE(boom.Save("")) << "the save at the close failed";
      }
      o.Meldingen();
      const Stand bewaard = t.StandVan(nu);
      const auto opSchijf = AlsPersonen(voorOpen.namen);
      for (const std::string& n : opSchijf) {
        if (AlsPersonen(bewaard.namen).count(n) < opSchijf.count(n)) {
          oud.push_back("the save at the close wrote over " + n + " of the file on disk");
          break;
        }
      }
      // After a load that failed once, what the user did not take up is in
      // a folder set aside: the open after the save still names it.
      const bool eenmalig = v == Verandering::EenmaligeOpenFout;
      std::vector<std::string> naDeSave;
      if (eenmalig) {
        Toezicht toezicht(o.vraag, t.Log(), nu);
        SetUserInterface(&toezicht);
        {
          Stamboom boom(nullptr, true);
          EXPECT_TRUE(boom.Open(nu)) << "the open after the save failed";
        }
        SetUserInterface(&o.vraag);
        naDeSave = o.Meldingen();
      }

      // Every returned edit: in the tree, or set aside with a message
      // where the file is another.
      auto opzij = Opzij(t.Cel("boom"));
      // The folder the crash left beside the file a link replaced.
      if (Koppeling(v) && fs::is_directory(Stamboom::WerkmapVanPad(pad))) {
        opzij.push_back(Stamboom::WerkmapVanPad(pad));
      }
      const bool opzijMag = AnderBestand(v) || op == Operatie::Terugzetten || eenmalig;
      const std::vector<std::string>& genoemd = eenmalig ? naDeSave : meldingen;
      const int kwijtVoor = tel.kwijt;
      for (uint32_t i : gemeld) {
        if (inBoom.count(Naam(i)) || vrij.count(i)) continue;
        bool bewaard = false;
        for (const std::string& map : opzij) {
          const std::string mapNaam = fs::path(map).filename().string();
          const bool gemeldMap = std::any_of(genoemd.begin(), genoemd.end(), [&](const auto& m) {
            return m.find(mapNaam) != std::string::npos;
          });
          if (gemeldMap && BevatBytes(map, Naam(i))) bewaard = true;
        }
        if (bewaard && opzijMag) continue;
        // Kept, but out of view: the file it was made on is there.
        ++(bewaard ? tel.verborgen : tel.kwijt);
        std::string getoond;
        for (const std::string& m : genoemd) getoond += "\n  shown: " + m;
        ADD_FAILURE() << "edit " << Naam(i) << " lost"
                      << (bewaard ? " (set aside, though the file is the one it was made on)" : "")
                      << getoond;
      }
      for (const std::string& s : oud) ADD_FAILURE() << "stale state: " << s;
      // No message says a file is gone that stands there.
      if (naamGenoot) {
        for (const std::string& m : genoemd) {
          const std::string daar = open_test::NietMeerMaarDaar(m);
          if (daar.empty()) continue;
          ++tel.onwaar;
          ADD_FAILURE() << "a message says " << daar << " is gone, while it is there: " << m;
        }
      }
      // No message advised removing a folder that held edits.
      for (const std::string& r : LeesLog(t.Log())) {
        if (r.rfind("D ", 0) == 0) ADD_FAILURE() << r.substr(2);
      }
      tel.oudTerug += oud.empty() ? 0 : 1;
      // Beside the tree where it is now: what operations killed beside it
      // before a move stays in the folder it left.
      auto achtergelaten = Achtergelaten(fs::path(nu).parent_path().string());
      // The folder at the old name (or beside the link) when no edit was
      // lost from it: no start puts it back, as no open works in it.
      if ((hernoemd || Koppeling(v)) && tel.kwijt == kwijtVoor) {
        std::erase(achtergelaten, "_0x5E1B7350_T");
      }
      for (const std::string& n : achtergelaten) ADD_FAILURE() << "left beside the tree: " << n;
      tel.achtergelaten += static_cast<int>(achtergelaten.size());
      if (testing::Test::HasFatalFailure()) return;
    }
  });
  Configuratie = CONFIGURATIE_REC{};
  DrukOverzicht(tabel);
}

// The operations each change meets.
constexpr Operatie kOperaties[] = {
    Operatie::Bewerkingen,        Operatie::EersteBewaren,   Operatie::VolgendeBewaren,
    Operatie::OpslaanAls,         Operatie::Overname,        Operatie::ImportInOpenBoom,
    Operatie::ImportInNieuweBoom, Operatie::Bestandsherstel, Operatie::GefilterdeKopie,
    Operatie::Veiligheidskopie,   Operatie::Terugzetten,     Operatie::MisluktBewarenEnSluiten,
    Operatie::MisluktTerugzetten, Operatie::Aantekeningen,
};

std::string CelNaam(const testing::TestParamInfo<std::tuple<Operatie, Verandering>>& info) {
  return std::string(OperatieNaam(std::get<0>(info.param))) + "_" +
         VeranderingId(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(CrashTabel, CrashTabelPerOperatie,
                         testing::Combine(testing::ValuesIn(kOperaties),
                                          testing::ValuesIn(kVeranderingen)),
                         CelNaam);

// Another tree at the tree's name after a rename, and a link to another
// tree in its place.
INSTANTIATE_TEST_SUITE_P(CrashTabelNaamGenoot, CrashTabelPerOperatie,
                         testing::Combine(testing::ValuesIn(kOperaties),
                                          testing::ValuesIn(kNaamGenoten)),
                         CelNaam);

// The changes outside an edit of persons, with the tree left where it was
// and with it renamed or moved.
INSTANTIATE_TEST_SUITE_P(
    CrashTabelBuitenBewerking, CrashTabelPerOperatie,
    testing::Combine(testing::Values(Operatie::GroepHernoemd, Operatie::GroepVernieuwd,
                                     Operatie::GroepVerwijderd, Operatie::GroepMetLeden,
                                     Operatie::TekstHerspeld, Operatie::AchternaamHerspeld,
                                     Operatie::TekstSamengevoegd, Operatie::MateriaalVerschoven),
                     testing::Values(Verandering::Geen, Verandering::HernoemdOfVerplaatst)),
    CelNaam);

// The work folders under map (at any depth) that hold tekst.
std::vector<std::string> WerkmappenMet(const std::string& map, const std::string& tekst) {
  std::vector<std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(map)) {
    if (e.is_directory() &&
        e.path().filename().string().find("_0x5E1B7350_") != std::string::npos &&
        BevatBytes(e.path().string(), tekst)) {
      r.push_back(e.path().string());
    }
  }
  return r;
}

// The work folders a message names, in quotes as every message puts a path.
std::vector<std::string> GenoemdeWerkmappen(const std::string& melding) {
  std::vector<std::string> r;
  for (size_t van = melding.find('"'); van != std::string::npos;) {
    const size_t tot = melding.find('"', van + 1);
    if (tot == std::string::npos) break;
    const std::string pad = platform::MessageTextToUtf8(melding.substr(van + 1, tot - van - 1));
    if (fs::path(pad).filename().string().find("_0x5E1B7350_") != std::string::npos) {
      r.push_back(pad);
    }
    van = melding.find('"', tot + 1);
  }
  return r;
}

bool ZelfdePad(const std::string& a, const std::string& b) {
  return fs::weakly_canonical(a) == fs::weakly_canonical(b);
}

// Whether one of the messages names one of the folders.
bool NoemtEen(const std::vector<std::string>& meldingen, const std::vector<std::string>& mappen) {
  for (const std::string& m : meldingen) {
    for (const std::string& genoemd : GenoemdeWerkmappen(m)) {
      for (const std::string& map : mappen) {
        if (ZelfdePad(genoemd, map)) return true;
      }
    }
  }
  return false;
}

constexpr const char* kAanbod = "Wilt u deze wijzigingen overnemen";

// The edits a crash left in the folder of a tree that was then renamed,
// while the renamed tree is opened with "Nee" and saved, or while a copy
// of it takes the folder up and fails at the last step; each killed at
// sampled file steps, with and without a power cut. Afterwards a start and
// two opens of the renamed tree ("Ja" at every question, and a save at the
// close). In every cell: no add is lost; each open that does not take the
// adds up names a folder that holds them; a folder that a message names
// is there and holds them; an offer answered "Ja" is kept or its failure
// said; and after a failed take-up the renamed tree takes them up at its
// next open.
class CrashTabelHernoemd : public testing::TestWithParam<Operatie> {};

TEST_P(CrashTabelHernoemd, NoEditIsLostOrHiddenAndNoOfferIsMadeInVain) {
  const Operatie op = GetParam();
  CrashTabel t;
  Omgeving& o = t.Omg();
  Tabel tabel;
  Telling& tel = tabel[{OperatieNaam(op), "renamed after a crash"}];
  const std::string pad = t.Pad();
  // The tree was opened through the open command: it is a recent one.
  Configuratie = CONFIGURATIE_REC{};
  ZetVeldPad(Configuratie.Voorkeur.RecenteBestanden[0].Pad, pad);
  const std::vector<crash_kind::Punt> punten = t.KillPunten(op, 4);
  const std::string hernoemd = t.Hernoemd();
  VoorElkeCel(punten, [&](const crash_kind::Punt& punt, bool stroom, size_t) {
    std::set<uint32_t> gemeld;
    t.Voorbereid(op, gemeld);
    ASSERT_EQ(gemeld.size(), kEdits);
    std::set<uint32_t> naKill;
    const crash_kind::Afloop a =
        Draai([&](int uit) { t.Kind(op, uit, punt, stroom, false); }, naKill);
    StroomWeg(pad);
    EXPECT_TRUE(a.gedood) << OperatieNaam(op) << ": the child ended with " << a.code;
    ++tel.cellen;
    tel.kills += a.gedood && !naKill.count(kEinde) ? 1 : 0;
    const bool later = naKill.count(kLater) > 0;
    tel.teruggemeld += static_cast<int>(gemeld.size()) + (later ? 1 : 0);
    o.Meldingen();

    // What the killed run and the next start said: every folder named
    // is there and holds the adds.
    std::vector<std::string> gezegd;
    for (const std::string& r : LeesLog(t.Log())) {
      if (r.rfind("M ", 0) == 0) gezegd.push_back(r.substr(2));
    }
    MeldVerweesdeWerkmappen(RecenteBomen());
    for (const std::string& m : o.Meldingen()) gezegd.push_back(m);
    for (const std::string& m : gezegd) {
      for (const std::string& map : GenoemdeWerkmappen(m)) {
        for (uint32_t i : gemeld) {
          if (fs::is_directory(map) && BevatBytes(map, Naam(i))) continue;
          ++tel.onwaar;
          ADD_FAILURE() << "a message names " << map << " for " << Naam(i)
                        << ", which it does not hold\n  shown: " << m;
          break;
        }
      }
    }

    // Two opens of the renamed tree, each saved at the close. The adds
    // that one of them neither took up nor named, with what it showed.
    std::map<uint32_t, std::string> buitenZicht;
    for (int keer = 1; keer <= 2; ++keer) {
      SCOPED_TRACE("open " + std::to_string(keer) + " of the renamed tree");
      const Stand voorOpen = t.StandVan(hernoemd);
      std::vector<std::string> meldingen;
      std::multiset<std::string> namen;
      {
        Toezicht toezicht(o.vraag, t.Log(), hernoemd);
        SetUserInterface(&toezicht);
        Stamboom boom(nullptr, true);
        o.vraag.standaard.modal_result = 1;
        const bool open = boom.Open(hernoemd);
        o.vraag.standaard.modal_result = 2;
        SetUserInterface(&o.vraag);
        meldingen = o.Meldingen();
        if (!open) {
          std::string getoond;
          for (const std::string& m : meldingen) getoond += "\n  shown: " + m;
          ADD_FAILURE() << "the open of the renamed tree failed" << getoond;
          break;
        }
        const std::string achter = OuderDanBestand(boom, voorOpen);
        if (!achter.empty()) {
          ++tel.oudTerug;
          ADD_FAILURE() << "stale state: " << achter;
        }
        namen = Achternamen(boom);
        EXPECT_TRUE(boom.Save("")) << "the save at the close failed";
      }
      o.Meldingen();
      std::string getoond;
      for (const std::string& m : meldingen) getoond += "\n  shown: " + m;
      if (later && namen.count("Later") == 0) {
        ++tel.kwijt;
        ADD_FAILURE() << "the add after \"Nee\" is lost" << getoond;
      }
      // The messages after the offer: what the open said of a take-up
      // that it could not finish.
      const auto aanbod =
          std::find_if(meldingen.begin(), meldingen.end(),
                       [](const std::string& m) { return m.find(kAanbod) != std::string::npos; });
      const std::vector<std::string> naAanbod(aanbod == meldingen.end() ? aanbod : aanbod + 1,
                                              meldingen.end());
      for (uint32_t i : gemeld) {
        if (namen.count(Naam(i))) continue;
        const std::vector<std::string> mappen = WerkmappenMet(t.Cel(""), Naam(i));
        if (mappen.empty()) {
          ++tel.kwijt;
          ADD_FAILURE() << "edit " << Naam(i) << " lost" << getoond;
        } else if (!NoemtEen(meldingen, mappen)) {
          buitenZicht.emplace(i, "open " + std::to_string(keer) +
                                     " names no folder that holds it; " + mappen.front() + " does" +
                                     getoond);
        } else if (aanbod != meldingen.end() && !NoemtEen(naAanbod, mappen)) {
          ++tel.onwaar;
          ADD_FAILURE() << "\"Ja\" to the offer of " << Naam(i)
                        << ", which was neither taken up nor said to fail" << getoond;
        } else if (op == Operatie::MisluktLaatsteStap && keer == 1) {
          ++tel.nietOvergenomen;
          ADD_FAILURE() << "edit " << Naam(i) << " in " << mappen.front()
                        << " is not taken up at the next open of the renamed tree" << getoond;
        }
        if (testing::Test::HasFatalFailure()) return;
      }
    }
    // Out of the renamed tree's sight: hidden, unless an open of the copy
    // finishes the take-up the kill cut off; then still not where the
    // renamed tree would take them up.
    if (!buitenZicht.empty()) {
      std::multiset<std::string> inKopie;
      if (op == Operatie::MisluktLaatsteStap) {
        Stamboom kopie(nullptr, true);
        o.vraag.standaard.modal_result = 1;
        if (kopie.Open(t.Kopie())) inKopie = Achternamen(kopie);
        o.vraag.standaard.modal_result = 2;
        o.Meldingen();
      }
      for (const auto& [i, waarom] : buitenZicht) {
        if (inKopie.count(Naam(i))) {
          ++tel.nietOvergenomen;
          ADD_FAILURE() << "edit " << Naam(i)
                        << " is not taken up by the renamed tree, and neither the start nor "
                           "its opens name it: only an open of the copy takes it up ("
                        << waarom << ")";
        } else {
          ++tel.verborgen;
          ADD_FAILURE() << "edit " << Naam(i) << " hidden: " << waarom;
        }
      }
    }
    // No message advised removing a folder that held edits.
    for (const std::string& r : LeesLog(t.Log())) {
      if (r.rfind("D ", 0) == 0) ADD_FAILURE() << r.substr(2);
    }
    // Nothing beside either tree but a folder that still holds the adds.
    for (const std::string& map : {t.Cel("boom"), t.Cel("b")}) {
      if (!fs::is_directory(map)) continue;
      for (const std::string& n : Achtergelaten(map)) {
        if (n.find("_0x5E1B7350_") != std::string::npos && BevatBytes(map + "/" + n, Naam(1))) {
          continue;
        }
        ++tel.achtergelaten;
        ADD_FAILURE() << "left beside " << map << ": " << n;
      }
    }
  });
  Configuratie = CONFIGURATIE_REC{};
  DrukOverzicht(tabel);
}

INSTANTIATE_TEST_SUITE_P(CrashTabel, CrashTabelHernoemd,
                         testing::Values(Operatie::BewarenNaNee, Operatie::MisluktLaatsteStap),
                         [](const testing::TestParamInfo<Operatie>& info) {
                           return std::string(OperatieNaam(info.param));
                         });

// The same changes while the tree is open (opened fresh, or taken up
// after a crash), before its save, with no kill: the save of a file that is
// no longer the one the session opened writes nothing over it, and the
// answer "Nee" (do not write over it) keeps the edits in the open tree.
// Where the file is the same file, the save writes the edits.
TEST(CrashTabelTerwijlOpen, ASaveWritesNothingOverAFileChangedFromOutside) {
  CrashTabel t;
  Omgeving& o = t.Omg();
  Tabel tabel;
  for (const bool overname : {false, true}) {
    for (const Verandering v : kVeranderingen) {
      // A one-off open failure is met by an open, never by a save.
      if (v == Verandering::SchijfVolBijDeStart || v == Verandering::SchijfVolDanNieuwer ||
          v == Verandering::HernoemdOfVerplaatst || Koppeling(v) ||
          v == Verandering::EenmaligeOpenFout) {
        continue;
      }
      SCOPED_TRACE(std::string(overname ? "taken up after a crash" : "opened") + ", then " +
                   VeranderingNaam(v));
      Telling& tel = tabel[{overname ? "open after a take-up" : "open", VeranderingNaam(v)}];
      ++tel.cellen;
      t.NieuweCel();
      const std::string pad = t.Pad();
      std::set<uint32_t> gemeld;
      if (overname) t.Voorbereid(Operatie::Overname, gemeld);
      o.Meldingen();
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      if (!overname) {
        for (uint32_t i = 1; i <= kEdits; ++i) {
          ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, Naam(i)));
          gemeld.insert(i);
        }
      }
      tel.teruggemeld += static_cast<int>(gemeld.size());
      std::vector<std::string> meldingen;
      const std::string heel = t.Verander(v, false, meldingen);
      const auto buiten = store_test::Bytes(pad);
      o.vraag.standaard.modal_result = 2;  // "Nee": do not write over it
      const bool bewaard = boom.Save("");
      for (const std::string& m : o.Meldingen()) meldingen.push_back(m);
      const bool zelfde = v == Verandering::Geen || v == Verandering::Aangeraakt;
      if (zelfde) {
        EXPECT_TRUE(bewaard);
      } else if (store_test::Bytes(pad) != buiten) {
        ++tel.oudTerug;
        ADD_FAILURE() << "the save wrote over the file put there from outside";
      }
      if (Afgekapt(v)) {
        // Whole again: the session's own file, which the save may write.
        Vervang(pad, heel);
        EXPECT_TRUE(boom.Save(""));
      }
      const auto namen = Achternamen(boom);
      for (uint32_t i : gemeld) {
        if (namen.count(Naam(i)) == 0) {
          ++tel.kwijt;
          ADD_FAILURE() << "edit " << Naam(i) << " lost from the open tree";
        }
      }
      if (zelfde || Afgekapt(v)) {
        const Stand s = t.StandVan(pad);
        for (uint32_t i : gemeld) {
          if (s.namen.count(Naam(i)) == 0) {
            ++tel.kwijt;
            ADD_FAILURE() << "edit " << Naam(i) << " not in the saved file";
          }
        }
      }
    }
  }
  DrukOverzicht(tabel);
}

// A change outside an edit of persons on a full disk: the first change
// returns, the disk fills, the second is refused, room is made and the
// third returns; then a crash, once with a power cut. In every cell every
// change that returned is in the tree; the refused one is not, and what was
// shown when it was refused names the system's reason (a full disk) and
// nowhere says a file was not found.
// One test of the table over an operation: its cells' files, and their
// counts, printed at its end.
class TabelPerOperatie : public testing::TestWithParam<Operatie> {
 protected:
  ~TabelPerOperatie() override { DrukOverzicht(tabel); }
  const Operatie op = GetParam();
  CrashTabel t;
  Omgeving& o = t.Omg();
  Tabel tabel;
  const std::string pad = t.Pad();
};

class CrashTabelVolleSchijf : public TabelPerOperatie {};

std::set<uint32_t> InDeBoom(Operatie op, Stamboom& boom);

// Opens the tree at pad and counts each change of teruggemeld that it lacks
// as lost; the changes it holds.
std::set<uint32_t> OpenEnTelKwijt(Operatie op, const std::string& pad,
                                  const std::set<uint32_t>& teruggemeld, Telling& tel) {
  Stamboom boom(nullptr, true);
  if (!boom.Open(pad)) {
    ADD_FAILURE() << "the open failed";
    tel.kwijt += static_cast<int>(teruggemeld.size());
    return {};
  }
  const std::set<uint32_t> zichtbaar = InDeBoom(op, boom);
  for (uint32_t i : teruggemeld) {
    if (zichtbaar.count(i)) continue;
    ++tel.kwijt;
    ADD_FAILURE() << "change " << Naam(i) << " returned and is lost";
  }
  return zichtbaar;
}

// The changes 1 .. kEdits of the operation that the open tree holds: a
// search kept as a group by the number of its members (a refused one takes
// no group id), the others as BuitenZichtbaar says, or as a surname or the
// text of a note.
std::set<uint32_t> InDeBoom(Operatie op, Stamboom& boom) {
  std::set<uint32_t> r;
  if (op == Operatie::GroepMetLeden) {
    for (const auto& k : boom.Groepen().Groepen()) {
      if (k->Ids().size() >= 1 && k->Ids().size() <= kEdits) {
        r.insert(static_cast<uint32_t>(k->Ids().size()));
      }
    }
  } else {
    r = BuitenZichtbaar(op, boom);
  }
  std::multiset<std::string> teksten = Achternamen(boom);
  for (const std::string& tekst : open_test::NotitieTeksten(boom)) teksten.insert(tekst);
  for (uint32_t i = 1; i <= kEdits; ++i) {
    if (teksten.count(Naam(i))) r.insert(i);
  }
  return r;
}

// Change i of the kind as its window makes it, or the note i as the notes
// window stores it; false when it was refused, with what the window shows
// in log.
bool WijzigOfMeld(Operatie op, Stamboom& boom, uint32_t i, const std::string& log) {
  try {
    if (op == Operatie::GroepMetLeden) {
      // A refused search takes no group id: the next one may have its.
      std::vector<uint32_t> leden;
      for (uint32_t k = 1; k <= i; ++k) leden.push_back(PersoonNr(boom, k));
      return BewaarZoekresultaat(boom, buiten_bewerking::Mannen(), leden) != 0;
    }
    if (op != Operatie::Aantekeningen) return WijzigBuiten(op, boom, i);
    AantekeningenOpslag opslag(store::AantekeningPad(boom.BasisPad()), boom.Folder(), boom.Naam());
    std::vector<Aantekening> notities = opslag.Laad().notities;
    Aantekening a;
    a.naam = "Notitie" + std::to_string(i);
    a.tekstId = BewaarAantekeningTekst(*boom.Pool(kSlotAantekening), Naam(i));
    notities.push_back(a);
    Aantekening::Koppel(notities);
    if (opslag.Bewaar(notities)) return true;
    LogRegel(log, "M " + opslag.Fout());
  } catch (const std::exception& e) {
    LogRegel(log, "M " + std::string(e.what()));
  }
  return false;
}

TEST_P(CrashTabelVolleSchijf, ARefusedChangeSaysWhyAndNoChangeThatReturnedIsLost) {
  Telling& tel = tabel[{OperatieNaam(op), "disk full during the changes"}];
  constexpr uint32_t kGeweigerd = 2;
  // Every write refused, or only those of a new file (the new version of
  // a file written whole), as on a disk whose last blocks go to writes in
  // place.
  for (const auto& [deel, stroom] : {std::pair{"", false}, std::pair{"", true},
                                     std::pair{".tmp~", false}, std::pair{".tmp~", true}}) {
    SCOPED_TRACE(std::string(stroom ? "with a power cut" : "killed") +
                 (*deel != '\0' ? ", only new files refused" : ""));
    t.NieuweCel();
    std::set<uint32_t> gemeld;
    t.Voorbereid(op, gemeld);
    ++tel.cellen;
    std::set<uint32_t> naKill;
    const crash_kind::Afloop a = Draai(
        [&](int uit) {
          struct Getoond final : UserInterface {
            Getoond(UserInterface& v, std::string l) : verder(v), log(std::move(l)) {}
            VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
              LogRegel(log, "M " + verzoek.tekst);
              return verder.Vraag(verzoek);
            }
            UserInterface& verder;
            std::string log;
          };
          SetUserInterface(new Getoond(o.vraag, t.Log()));
          auto* boom = new Stamboom(nullptr, true);
          if (!boom->Open(pad)) ::_exit(2);
          if (stroom) platform::KeepUnflushed(Ongeflusht(pad), true);
          for (uint32_t i = 1; i <= kEdits; ++i) {
            const bool vol = i == kGeweigerd;
            if (vol) {
              platform::InjectDiskFree(0);
              for (int k = 0; k < 4000; ++k) {
                platform::InjectFault(FaultOp::Write, deel, 1, ENOSPC);
              }
            }
            const bool gedaan = WijzigOfMeld(op, *boom, i, t.Log());
            if (vol) {
              platform::ClearFaults();
              platform::ClearDiskFree();
            }
            if (gedaan) {
              if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
            } else if (!vol) {
              ::_exit(3);
            }
          }
          ::kill(::getpid(), SIGKILL);
        },
        naKill);
    StroomWeg(pad);
    EXPECT_TRUE(a.gedood) << "the child ended with " << a.code << [&] {
      std::string r;
      for (const std::string& regel : LeesLog(t.Log())) r += "\n  " + regel;
      return r;
    }();
    tel.kills += a.gedood ? 1 : 0;
    tel.teruggemeld += static_cast<int>(naKill.size());
    std::vector<std::string> getoond;
    for (const std::string& r : LeesLog(t.Log())) {
      if (r.rfind("M ", 0) == 0) getoond.push_back(r.substr(2));
    }
    o.Meldingen();
    const std::set<uint32_t> zichtbaar = OpenEnTelKwijt(op, pad, naKill, tel);
    if (naKill.count(kGeweigerd)) continue;
    // Refused: said so, truly.
    std::string alles;
    for (const std::string& m : getoond) alles += "\n  shown: " + m;
    const bool reden = std::any_of(getoond.begin(), getoond.end(), [](const std::string& m) {
      return m.find("Geen ruimte meer op de schijf") != std::string::npos;
    });
    const bool nietGevonden = std::any_of(getoond.begin(), getoond.end(), [](const std::string& m) {
      return m.find("niet gevonden") != std::string::npos;
    });
    if (!reden || nietGevonden || zichtbaar.count(kGeweigerd)) {
      ++tel.onwaar;
      ADD_FAILURE() << "the refused change " << (zichtbaar.count(kGeweigerd) ? "is there, " : "")
                    << (reden ? "" : "was refused without the system's reason")
                    << (nietGevonden ? ", said a file was not found" : "") << alles;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CrashTabelVolleSchijf, CrashTabelVolleSchijf,
                         testing::Values(Operatie::GroepHernoemd, Operatie::GroepVernieuwd,
                                         Operatie::GroepVerwijderd, Operatie::GroepMetLeden,
                                         Operatie::TekstHerspeld, Operatie::AchternaamHerspeld,
                                         Operatie::TekstSamengevoegd, Operatie::MateriaalVerschoven,
                                         Operatie::Aantekeningen),
                         [](const testing::TestParamInfo<Operatie>& info) {
                           return OperatieNaam(info.param);
                         });

// How a later build's journal differs from this build's: its head gives a
// newer version, or a record of a kind this build does not know stands
// right after the version record (before the base), or at the end.
enum class LaterJournaal { Versie2, SoortNaVersie, SoortAanHetEinde };

const char* LaterJournaalNaam(LaterJournaal l) {
  switch (l) {
    case LaterJournaal::Versie2:
      return "version 2";
    case LaterJournaal::SoortNaVersie:
      return "kind 200 after the version";
    case LaterJournaal::SoortAanHetEinde:
      return "kind 200 at the end";
  }
  return "?";
}

// The way an open reaches the folder: the tree's own name; the tree
// renamed, moved elsewhere (a recent tree), or moved with a symbolic link
// or another tree at its old name; the folder set aside, with the tree at
// its name or renamed.
enum class Route { Eigen, Hernoemd, Verplaatst, Koppeling, AndereBoom, Opzij, OpzijEnHernoemd };

const char* RouteNaam(Route r) {
  switch (r) {
    case Route::Eigen:
      return "its own folder";
    case Route::Hernoemd:
      return "renamed";
    case Route::Verplaatst:
      return "moved";
    case Route::Koppeling:
      return "moved, a link at its name";
    case Route::AndereBoom:
      return "renamed, another tree at its name";
    case Route::Opzij:
      return "set aside";
    case Route::OpzijEnHernoemd:
      return "set aside, renamed";
  }
  return "?";
}

// Every file, folder and link under map, with its bytes or its target.
std::map<std::string, std::string> AllesOnder(const std::string& map) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(map)) {
    const std::string naam = fs::relative(e.path(), map).string();
    if (e.is_symlink()) {
      r[naam] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      const auto bytes = store_test::Bytes(e.path().string());
      r[naam] = std::string(bytes.begin(), bytes.end());
    } else {
      r[naam] = "/";
    }
  }
  return r;
}

// The folder a crash left, then written on by a later build, reached by
// every route an open takes to a folder of edits. Every open, "Ja" at
// every question, refuses the tree in the one message that names the
// folder, before anything is offered, unpacked, renamed or written: no
// byte under the cell changes. Once that build has taken its records up,
// the open of the same route takes every change that returned up.
class CrashTabelLatereVersie : public TabelPerOperatie {};

TEST_P(CrashTabelLatereVersie, OnEveryRouteAnOpenLeavesALaterBuildsEditsAsTheyAreAndSaysSo) {
  // The journal's head this build writes (version 1) and a later build's.
  const std::vector<uint8_t> kVersie1 = {0x4B, 0x48, 0x52, 0x4A, 0x05, 0x00, 0x00, 0x00, 0x68,
                                         0x4C, 0xBE, 0xCC, 0x07, 0x01, 0x00, 0x00, 0x00};
  const std::vector<uint8_t> kVersie2 = {0x4B, 0x48, 0x52, 0x4A, 0x05, 0x00, 0x00, 0x00, 0x86,
                                         0xE3, 0x0B, 0xDE, 0x07, 0x02, 0x00, 0x00, 0x00};
  // Kind 200 with three bytes, whole (its CRC-32 fits).
  const std::vector<uint8_t> kSoort200 = {0x4B, 0x48, 0x52, 0x4A, 0x04, 0x00, 0x00, 0x00,
                                          0xFA, 0x40, 0x40, 0x38, 0xC8, 0x01, 0x02, 0x03};
  const std::string bewaard = o.Pad("cel-na-de-crash");
  for (const bool stroom : {false, true}) {
    SCOPED_TRACE(stroom ? "with a power cut" : "killed");
    t.NieuweCel();
    std::set<uint32_t> gemeld;
    t.Voorbereid(op, gemeld);
    std::set<uint32_t> naKill;
    const crash_kind::Afloop a =
        Draai([&](int uit) { t.Kind(op, uit, crash_kind::kNergens, stroom, false); }, naKill);
    StroomWeg(pad);
    EXPECT_TRUE(a.gedood) << "the child ended with " << a.code;
    for (uint32_t i : naKill) {
      if (i != kEinde) gemeld.insert(i);
    }
    const std::string werkmap = Stamboom::WerkmapVanPad(pad);
    const std::vector<uint8_t> eigen = store_test::Bytes(werkmap + "/T" + IndexJournaal::kExtensie);
    ASSERT_TRUE(IndexJournaal::LeesBasis(werkmap + "/T" + IndexJournaal::kExtensie).records);
    ASSERT_TRUE(std::equal(kVersie1.begin(), kVersie1.end(), eigen.begin()));
    fs::remove_all(bewaard);
    fs::copy(o.Pad("cel"), bewaard, fs::copy_options::recursive | fs::copy_options::copy_symlinks);

    for (const LaterJournaal later :
         {LaterJournaal::Versie2, LaterJournaal::SoortNaVersie, LaterJournaal::SoortAanHetEinde}) {
      for (const Route route : {Route::Eigen, Route::Hernoemd, Route::Verplaatst, Route::Koppeling,
                                Route::AndereBoom, Route::Opzij, Route::OpzijEnHernoemd}) {
        SCOPED_TRACE(std::string(LaterJournaalNaam(later)) + ", " + RouteNaam(route));
        Telling& tel = tabel[{OperatieNaam(op),
                              std::string(LaterJournaalNaam(later)) + ", " + RouteNaam(route)}];
        ++tel.cellen;
        tel.kills += a.gedood ? 1 : 0;
        tel.teruggemeld += static_cast<int>(gemeld.size());
        fs::remove_all(o.Pad("cel"));
        fs::copy(bewaard, o.Pad("cel"),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        std::vector<uint8_t> bytes = eigen;
        switch (later) {
          case LaterJournaal::Versie2:
            std::copy(kVersie2.begin(), kVersie2.end(), bytes.begin());
            break;
          case LaterJournaal::SoortNaVersie:
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(kVersie1.size()),
                         kSoort200.begin(), kSoort200.end());
            break;
          case LaterJournaal::SoortAanHetEinde:
            bytes.insert(bytes.end(), kSoort200.begin(), kSoort200.end());
            break;
        }
        store_test::PutBytes(werkmap + "/T" + IndexJournaal::kExtensie, bytes);

        // The route: the file the open is given, and where the folder is.
        std::string open = pad;
        std::string map = werkmap;
        if (route == Route::Opzij || route == Route::OpzijEnHernoemd) {
          map = werkmap + ".bewaard-20261218-101500";
          fs::rename(werkmap, map);
        }
        if (route == Route::Hernoemd || route == Route::AndereBoom ||
            route == Route::OpzijEnHernoemd) {
          open = t.Hernoemd();
          fs::rename(pad, open);
        }
        if (route == Route::AndereBoom) fs::copy_file(t.Bron("ander.hrdf"), pad);
        if (route == Route::Verplaatst || route == Route::Koppeling) {
          fs::rename(pad, t.Cel("elders/T.hrdf"));
          open = t.Cel("elders/T.hrdf");
        }
        if (route == Route::Koppeling) {
          fs::create_symlink(open, pad);
          open = pad;
        }
        // The tree was opened through the open command: it is a recent
        // one, by which a tree moved elsewhere finds the folder.
        Configuratie = CONFIGURATIE_REC{};
        ZetVeldPad(Configuratie.Voorkeur.RecenteBestanden[0].Pad, pad);
        const auto voor = AllesOnder(o.Pad("cel"));
        o.Meldingen();
        // A start names the folder wherever no tree of its content stands at
        // its name.
        MeldVerweesdeWerkmappen(RecenteBomen());
        const auto start = o.Meldingen();
        if (route != Route::Eigen && route != Route::Opzij && !NoemtEen(start, {map})) {
          ++tel.verborgen;
          ADD_FAILURE() << "the start does not name " << map;
        }
        // What it says is what an open does: it refuses, and offers nothing.
        for (const std::string& m : start) {
          EXPECT_NE(m.find("nieuwere versie van Helmrod"), std::string::npos) << m;
          EXPECT_EQ(m.find("biedt dan aan"), std::string::npos) << m;
        }
        for (int keer = 1; keer <= 2; ++keer) {
          SCOPED_TRACE("open " + std::to_string(keer));
          o.vraag.standaard.modal_result = 1;
          {
            Stamboom boom(nullptr, true);
            EXPECT_FALSE(boom.Open(open));
          }
          o.vraag.standaard.modal_result = 2;
          const auto meldingen = o.Meldingen();
          if (meldingen.size() != 1 ||
              meldingen[0].find("De stamboom wordt niet geopend") == std::string::npos ||
              meldingen[0].find("zijn gemaakt met een nieuwere versie van Helmrod") ==
                  std::string::npos ||
              meldingen[0].find("\"" + map + "\"") == std::string::npos) {
            ++tel.onwaar;
            std::string getoond;
            for (const std::string& m : meldingen) getoond += "\n  shown: " + m;
            ADD_FAILURE() << "the open did not say that a later build holds " << map << getoond;
          }
          if (AllesOnder(o.Pad("cel")) != voor) {
            ++tel.achtergelaten;
            ADD_FAILURE() << "the open changed what lies in the cell";
          }
        }

        // The later build took its records up.
        store_test::PutBytes(map + "/T" + IndexJournaal::kExtensie, eigen);
        o.vraag.standaard.modal_result = 1;
        const std::set<uint32_t> zichtbaar = OpenEnTelKwijt(op, open, gemeld, tel);
        o.vraag.standaard.modal_result = 2;
        o.Meldingen();
        for (uint32_t i : gemeld) {
          if (!zichtbaar.count(i)) ++tel.verborgen;
        }
      }
    }
  }
  Configuratie = CONFIGURATIE_REC{};
}

INSTANTIATE_TEST_SUITE_P(CrashTabelLatereVersie, CrashTabelLatereVersie,
                         testing::Values(Operatie::Bewerkingen, Operatie::Aantekeningen,
                                         Operatie::GroepVerwijderd, Operatie::GroepMetLeden,
                                         Operatie::TekstHerspeld),
                         [](const testing::TestParamInfo<Operatie>& info) {
                           return OperatieNaam(info.param);
                         });

// A first note in a tree that has none, cut by a power cut at each file
// step (each open, write, flush and rename, every one of them): once with
// the renames that no folder flush followed taken back, and once on a file
// system that keeps a rename while the data under the new name never
// reached the disk. In every cell the note that returned is there with its
// text; one that had not returned is there whole or not at all; and the
// notes file, when there is one, is never empty or damaged.
TEST(CrashTabelEersteAantekening, APowerCutAtAnyStepOfAFirstNoteLosesNothingAndEmptiesNothing) {
  const std::string tekst = "De tekst van de eerste aantekening";
  Omgeving o;
  const std::string basis = o.Pad("basis.hrdf");
  open_test::VoegToeEnBewaar(basis, "Oud", 3);
  for (const bool renamesTerug : {true, false}) {
    SCOPED_TRACE(renamesTerug ? "renames without a folder flush go back"
                              : "renames stay, their data may not");
    int cellen = 0;
    const std::string map = o.Pad(renamesTerug ? "terug" : "blijven");
    const std::string pad = map + "/T.hrdf";
    const auto voorbereid = [&] {
      fs::remove_all(map);
      fs::create_directories(map);
      fs::copy_file(basis, pad);
      return std::string();
    };
    // The walk ends at the first child that no point stops; the cell after
    // it is killed once the note returned.
    bool doodNaAfloop = false;
    const auto kind = [&](const std::function<void()>& wapen, const std::string&) {
      // Never destroyed: the child dies with the tree open.
      auto* boom = new Stamboom(nullptr, true);
      if (!boom->Open(pad)) ::_exit(2);
      // A session that ran a while: its unpacked folder is on the disk.
      if (!store::WachtOpMap(boom->Werkmap())) ::_exit(5);
      if (renamesTerug) {
        platform::KeepUnflushed(Ongeflusht(pad), true);
      } else {
        platform::KeepUnflushedRenamesKept(Ongeflusht(pad));
      }
      wapen();
      if (!open_test::BewaarNotitie(*boom, "Eerste", tekst)) ::_exit(3);
      platform::ClearFaults();
      // Returned: the file says so.
      if (!platform::WriteWholeFileAtomic(map + "/teruggemeld", "1", 1)) ::_exit(4);
      if (doodNaAfloop) ::kill(::getpid(), SIGKILL);
      ::_exit(0);
    };
    const auto na = [&](const kill_punten::Punt& punt, const std::string&) {
      ++cellen;
      SCOPED_TRACE(std::string(kill_punten::Naam(punt.op)) + " " + std::to_string(punt.n));
      const bool teruggemeld = fs::exists(map + "/teruggemeld");
      StroomWeg(pad);
      o.Meldingen();
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      const std::string notities = store::AantekeningPad(boom.BasisPad());
      if (fs::exists(notities)) {
        EXPECT_GE(fs::file_size(notities), 4u) << "the notes file is empty";
        AantekeningenOpslag opslag(notities, boom.Folder(), boom.Naam());
        opslag.Laad();
        EXPECT_FALSE(opslag.Deels()) << "the notes file is damaged";
      }
      const std::vector<std::string> teksten = open_test::NotitieTeksten(boom);
      if (teruggemeld) {
        EXPECT_EQ(teksten, std::vector<std::string>{tekst}) << "the returned note is not there";
      } else {
        for (const std::string& t : teksten) EXPECT_EQ(t, tekst) << "a note without its text";
      }
    };
    kill_punten::Loop({FaultOp::Open, FaultOp::Write, FaultOp::Flush, FaultOp::Rename}, voorbereid,
                      kind, na, 0, 1, 1, false);
    EXPECT_GT(cellen, 4);
    doodNaAfloop = true;
    voorbereid();
    int code = 0;
    const kill_punten::Punt nergens{FaultOp::Open, 1 << 30};
    EXPECT_TRUE(kill_punten::Draai(
        nergens, "", [&](const std::function<void()>& wapen) { kind(wapen, ""); }, code));
    na(nergens, "");
  }
}

}  // namespace
