// Shared helpers of the open, load, save and close tests: a scratch folder
// with a question handler that records every message, a new tree on disk,
// and readers of container files.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/vraag.h"
#include "checks/aantekeningen.h"
#include "fixtures/nieuwe_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "platform/cp1252.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "records/codes.h"
#include "records/koppeling.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/aantekening.h"
#include "store/store_test_util.h"
#include "store/werkmap_vast.h"

namespace open_test {

// A scratch folder whose messages are recorded instead of shown.
class Omgeving {
 public:
  Omgeving() { SetUserInterface(&vraag); }
  ~Omgeving() { SetUserInterface(nullptr); }
  Omgeving(const Omgeving&) = delete;
  Omgeving& operator=(const Omgeving&) = delete;

  std::string Pad(const std::string& naam) const { return dir.File(naam); }
  std::string Werkmap(const std::string& naam) const { return Pad("_0x5E1B7350_" + naam); }
  // Creates the tree naam.hrdf; its path.
  std::string NieuweBoom(const std::string& naam = "Smit") {
    Stamboom boom(nullptr, true);
    EXPECT_TRUE(boom.Create(Pad(naam + ".hrdf"), std::nullopt));
    return Pad(naam + ".hrdf");
  }
  // The texts of the messages shown since the last call.
  std::vector<std::string> Meldingen() {
    std::vector<std::string> teksten;
    for (const auto& v : vraag.gevraagd) teksten.push_back(v.tekst);
    vraag.gevraagd.clear();
    return teksten;
  }

  store_test::TempDir dir;
  NepVraagHandler vraag;
};

// Copies the work folder of an open tree aside, as a session that ran long
// enough for its unpacked files to reach the disk leaves it.
inline void KopieerWerkmap(const std::string& werkmap, const std::string& kopie) {
  EXPECT_TRUE(store::WachtOpMap(werkmap));
  std::filesystem::copy(werkmap, kopie, std::filesystem::copy_options::recursive);
}

inline void SchrijfWoord(const std::string& pad, size_t offset, uint32_t woord) {
  platform::SetFileAttributes(pad, platform::kAttrNormal);
  platform::RawFile f;
  ASSERT_TRUE(f.Open(pad, platform::FileMode::ReadWrite));
  uint8_t b[4];
  platform::PutLe32(b, woord);
  ASSERT_TRUE(f.WriteAt(offset, b, 4));
}

// The packed files of a container, in file order: stored name and content.
using Inhoud = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

inline Inhoud LeesContainer(const std::string& pad) {
  const auto bytes = store_test::Bytes(pad);
  Inhoud inhoud;
  size_t pos = StamboomHeader::kSize;
  while (pos + 4 <= bytes.size()) {
    const uint32_t n = platform::GetLe32(bytes.data() + pos);
    pos += 4;
    std::string naam(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                     bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
    const uint32_t m = platform::GetLe32(bytes.data() + pos);
    pos += 4;
    inhoud.emplace_back(naam,
                        std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(pos + m)));
    pos += m;
  }
  return inhoud;
}

inline const std::vector<uint8_t>* Bestand(const Inhoud& inhoud, const std::string& naam) {
  for (const auto& [n, b] : inhoud) {
    if (n == naam) return &b;
  }
  return nullptr;
}

// Where the header and each packed file of a container end, in file order:
// the points where a copy cut short still reads as a list of whole files.
inline std::vector<size_t> Bestandseinden(const std::string& pad) {
  const auto bytes = store_test::Bytes(pad);
  std::vector<size_t> einden = {StamboomHeader::kSize};
  size_t pos = StamboomHeader::kSize;
  while (pos + 8 <= bytes.size()) {
    pos += 4 + platform::GetLe32(bytes.data() + pos);
    if (pos + 4 > bytes.size()) break;
    pos += 4 + platform::GetLe32(bytes.data() + pos);
    einden.push_back(pos);
  }
  return einden;
}

// Cuts the read-only tree file at pad short to lengte bytes.
inline void KapAf(const std::string& pad, size_t lengte) {
  std::filesystem::permissions(pad, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  std::filesystem::resize_file(pad, lengte);
}

// A tree of n persons in a chain of partners, made through the tree's own
// calls and saved: person p (from 2) has the links (p, p - 1) at 2p - 3
// and (p, p + 1) at 2p - 2, 2n - 2 links in all. Its path.
inline std::string KetenBoom(Omgeving& o, const std::string& naam, uint32_t n) {
  const std::string pad = o.NieuweBoom(naam);
  Stamboom boom(nullptr, true);
  EXPECT_TRUE(boom.Open(pad));
  std::vector<PERSOON> personen(n);
  for (uint32_t p = 1; p <= n; ++p) personen[p - 1].id = p;
  EXPECT_TRUE(boom.AddPersonen(std::move(personen)));
  std::vector<Koppeling> ketting;
  for (uint32_t p = 1; p < n; ++p) {
    Koppeling k;
    k.personA = p;
    k.personB = p + 1;
    k.kind = kPartner;
    ketting.push_back(k);
  }
  EXPECT_TRUE(boom.AddKoppelingen(ketting));
  EXPECT_TRUE(boom.Save(""));
  return pad;
}

// A group with a name in the group-name pool; its id.
inline uint32_t NieuweGroep(Stamboom& boom, const std::string& naam, uint8_t soort = 1) {
  GROEP g{};
  g.name = boom.Pool(kSlotGroepnaam)->AddText(naam, true);
  g.kind = soort;
  EXPECT_TRUE(boom.AddGroep(g));
  return g.groupId;
}

// Whether the tree holds a group of that name (among the first ids).
inline bool HeeftGroep(Stamboom& boom, const std::string& naam) {
  for (uint32_t id = 1; id < 20; ++id) {
    const GROEP g = boom.GetGroep(id);
    if (g.groupId == id && boom.Pool(kSlotGroepnaam)->GetText(g.name).value_or("") == naam) {
      return true;
    }
  }
  return false;
}

// The surnames of the persons of a tree.
inline std::multiset<std::string> Achternamen(Stamboom& boom) {
  std::multiset<std::string> r;
  for (const PERSOON* p : boom.Personen().Alle()) {
    r.insert(std::string(boom.Pool(PoolSlot(kPoolAchternaam))->GetText(p->surname).value_or("")));
  }
  return r;
}

// How many of the names begin with voor.
inline size_t MetVoorvoegsel(const std::multiset<std::string>& namen, const std::string& voor) {
  size_t n = 0;
  for (const std::string& naam : namen) n += naam.rfind(voor, 0) == 0 ? 1 : 0;
  return n;
}

// The persons "Na..." the tree at pad shows when opened here with the
// answer ja to every question; -1 when it does not open. A tree that took
// edits up is saved, so that its close keeps them.
inline int NieuwNaOpen(const std::string& pad, bool ja, Omgeving& o) {
  o.vraag.standaard.modal_result = ja ? 1 : 2;
  Stamboom boom(nullptr, true);
  const bool open = boom.Open(pad);
  o.vraag.standaard.modal_result = 2;
  if (!open) return -1;
  const int n = static_cast<int>(MetVoorvoegsel(Achternamen(boom), "Na"));
  if (boom.IsModified()) EXPECT_TRUE(boom.Save(""));
  return n;
}

// The persons in the person file of a work folder.
inline size_t PersonenInMap(const std::string& map, const std::string& naam) {
  return (std::filesystem::file_size(map + "/" + naam + "_sp.hlf") - 20) / (PERSOON::kSize + 4);
}

// Copies bron over the read-only tree file doel, as a sync tool does.
inline void Vervang(const std::string& doel, const std::string& bron) {
  namespace fs = std::filesystem;
  fs::permissions(doel, fs::perms::owner_write, fs::perm_options::add);
  fs::copy_file(bron, doel, fs::copy_options::overwrite_existing);
}

// Adds persons voorvoegsel1 .. voorvoegselN to the tree at pad and saves it
// (made first when it is not there).
inline void VoegToeEnBewaar(const std::string& pad, const std::string& voorvoegsel, int aantal) {
  if (!std::filesystem::exists(pad)) {
    Stamboom nieuw(nullptr, true);
    ASSERT_TRUE(nieuw.Create(pad, std::nullopt));
  }
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  for (int i = 1; i <= aantal; ++i) {
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, voorvoegsel + std::to_string(i)));
  }
  ASSERT_TRUE(boom.Save(""));
}

// The tree at pad with persons Oud1 .. Oud3 saved, and its work folder as a
// crash after the adds of Na1 and Na2 leaves it (kopie: a scratch path).
inline void BoomMetAchtergelatenMap(const std::string& pad, const std::string& kopie) {
  VoegToeEnBewaar(pad, "Oud", 3);
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Na1"));
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Na2"));
    KopieerWerkmap(boom.Werkmap(), kopie);
  }
  std::filesystem::rename(kopie, Stamboom::WerkmapVanPad(pad));
}

// Runs werk on the tree opened in a child, waits for its folder to reach
// the disk when mapVast and kills the child; what the child reported on
// its pipe (one int per report).
inline std::vector<int> InKindEnDood(const std::string& pad,
                                     const std::function<void(Stamboom&, int)>& werk,
                                     bool mapVast = true) {
  int pijp[2];
  if (::pipe(pijp) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pijp[0]);
    try {
      // Never destroyed: the child dies with the tree open.
      auto* boom = new Stamboom(nullptr, true);
      if (!boom->Open(pad)) ::_exit(2);
      werk(*boom, pijp[1]);
      if (mapVast && !store::WachtOpMap(boom->Werkmap())) ::_exit(6);
      ::kill(::getpid(), SIGKILL);
    } catch (...) {
    }
    ::_exit(5);
  }
  ::close(pijp[1]);
  std::vector<int> gemeld;
  int i = 0;
  while (::read(pijp[0], &i, sizeof i) == sizeof i) gemeld.push_back(i);
  ::close(pijp[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended by itself: " << WEXITSTATUS(status);
  return gemeld;
}

// The child's edits for InKindEnDood: persons Na1 .. NaN, each reported
// once it returned.
inline std::function<void(Stamboom&, int)> VoegPersonenToe(int aantal) {
  return [aantal](Stamboom& boom, int fd) {
    for (int i = 1; i <= aantal; ++i) {
      if (!fixtures::BevestigNieuwePersoon(boom, "Na" + std::to_string(i))) ::_exit(3);
      if (::write(fd, &i, sizeof i) != sizeof i) ::_exit(4);
    }
  };
}

// The tree at pad with persons Oud1 .. Oud<oud> saved, and the adds Na1 ..
// Na<edits> of a run that was killed, unsaved in its work folder.
inline void BewaarEnSterfNaEdits(const std::string& pad, int oud, int edits) {
  VoegToeEnBewaar(pad, "Oud", oud);
  ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(edits)).size(), static_cast<size_t>(edits));
}

// The settings from zero with pad alone in the recent files ("": none).
inline void ZetRecent(const std::string& pad) {
  Configuratie = CONFIGURATIE_REC{};
  ZetVeldPad(Configuratie.Voorkeur.RecenteBestanden[0].Pad, pad);
}

// Persons Oud1 .. Oud3 and the adds Na1 .. Na<edits> left by a kill on
// Familie.hrdf (in the recent list), the file then renamed to nieuw, and a
// byte-identical copy of it at kopie (B/T.hrdf).
inline void HernoemdMetKopie(Omgeving& o, int edits, std::string& nieuw, std::string& kopie) {
  const std::string oud = o.Pad("Familie.hrdf");
  ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(oud, 3, edits));
  nieuw = o.Pad("Familie-2.hrdf");
  std::filesystem::rename(oud, nieuw);
  std::filesystem::create_directories(o.Pad("B"));
  kopie = o.Pad("B/T.hrdf");
  std::filesystem::copy_file(nieuw, kopie);
  ZetRecent(oud);
  o.Meldingen();
}

// Whether any of the messages holds wat.
inline bool Noemt(const std::vector<std::string>& meldingen, const std::string& wat) {
  for (const std::string& m : meldingen) {
    if (m.find(wat) != std::string::npos) return true;
  }
  return false;
}

// A path that a message says is gone ("X" is er niet meer, or "X", dat er
// niet meer is) while something stands there; empty when there is none.
inline std::string NietMeerMaarDaar(const std::string& melding) {
  for (const std::string staart : {"\" is er niet meer", "\", dat er niet meer is"}) {
    for (size_t eind = melding.find(staart); eind != std::string::npos;
         eind = melding.find(staart, eind + 1)) {
      const size_t begin = eind == 0 ? std::string::npos : melding.rfind('"', eind - 1);
      if (begin == std::string::npos) continue;
      const std::string pad =
          platform::MessageTextToUtf8(melding.substr(begin + 1, eind - begin - 1));
      std::error_code ec;
      if (std::filesystem::exists(std::filesystem::symlink_status(pad, ec))) return pad;
    }
  }
  return "";
}

// Opens the tree in a child, adds the groups and kills the child: its work
// folder stays behind with them, unsaved.
inline void BewerkEnSterf(const std::string& pad, const std::vector<std::string>& groepen) {
  InKindEnDood(pad, [&](Stamboom& boom, int) {
    for (const std::string& groep : groepen) NieuweGroep(boom, groep);
  });
}

// The tree Smit with a work folder kept as a killed run leaves it, holding
// the unsaved group groep, that cannot be loaded: its link index is gone.
// The tree's path.
inline std::string OnlaadbareWerkmap(Omgeving& o, const std::string& groep) {
  const std::string pad = o.NieuweBoom("Smit");
  const std::string werkmap = o.Werkmap("Smit");
  {
    Stamboom boom(nullptr, true);
    EXPECT_TRUE(boom.Open(pad));
    NieuweGroep(boom, groep);
    KopieerWerkmap(werkmap, o.Pad("kopie"));
  }
  std::filesystem::rename(o.Pad("kopie"), werkmap);
  platform::SetFileAttributes(werkmap + "/Smit_kp.hlf", platform::kAttrNormal);
  std::filesystem::remove(werkmap + "/Smit_kp.hlf");
  return pad;
}

// What the notes window does when a note is stored: its text into the
// notes pool, then the notes file written whole.
inline bool BewaarNotitie(Stamboom& boom, const std::string& naam, const std::string& tekst) {
  AantekeningenOpslag opslag(store::AantekeningPad(boom.BasisPad()), boom.Folder(), boom.Naam());
  std::vector<Aantekening> notities = opslag.Laad().notities;
  Aantekening a;
  a.naam = naam;
  a.tekstId = BewaarAantekeningTekst(*boom.Pool(kSlotAantekening), tekst);
  notities.push_back(a);
  Aantekening::Koppel(notities);
  return opslag.Bewaar(notities);
}

// The texts of the notes of the open tree, as the notes window shows them.
inline std::vector<std::string> NotitieTeksten(Stamboom& boom) {
  std::string bytes;
  if (!platform::ReadWholeFile(store::AantekeningPad(boom.BasisPad()), bytes)) return {};
  const auto lezing =
      Aantekening::Lees(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  std::vector<std::string> r;
  for (size_t i = 1; i < lezing.notities.size(); ++i) {
    r.emplace_back(boom.Pool(kSlotAantekening)->GetText(lezing.notities[i].tekstId).value_or(""));
  }
  return r;
}

// The folders beside the tree that were set aside.
inline std::vector<std::string> Opzij(const std::string& map) {
  std::vector<std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(map)) {
    if (e.path().filename().string().find(".bewaard-") != std::string::npos) {
      r.push_back(e.path().string());
    }
  }
  return r;
}

}  // namespace open_test
