#include "store/container.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "app/file_utils.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/tekst_case.h"
#include "platform/cp1252.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/thread.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "store/stamboom_tables.h"
#include "store/tijdelijk_bestand.h"

namespace fs = std::filesystem;

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool GelijkZonderCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// Replaces every occurrence of wat (in any letter case) by door, left to
// right over the whole text; found occurrences do not overlap.
std::string VervangZonderCase(const std::string& tekst, const std::string& wat,
                              const std::string& door) {
  if (wat.empty()) return tekst;
  std::string uit;
  size_t i = 0;
  while (i < tekst.size()) {
    if (i + wat.size() <= tekst.size() &&
        GelijkZonderCase(std::string_view(tekst).substr(i, wat.size()), wat)) {
      uit += door;
      i += wat.size();
    } else {
      uit += tekst[i++];
    }
  }
  return uit;
}

// As a message shows the path; the log keeps it as program text.
std::string PadTekst(const std::string& pad) { return platform::PathToMessageText(pad); }

void Fout(const std::string& regel, std::string* melding, const std::string& tekst) {
  WriteLog(regel);
  if (melding) *melding = tekst;
}

void Debug(const std::string& tekst) {
  if (DebugModus) WriteLog(tekst);
}

// The container goes to the disk while the pack writes it, in pieces of
// this size: the flush at the end then waits for the last ones only. Much
// larger pieces leave the disk idle while the pack copies and make the
// pack wait for the disk before it may go on.
constexpr uint64_t kVroegSchrijven = uint64_t{4} << 20;

// Writes what comes in at pos on in uit, and hands every whole piece to
// the disk as soon as it is there.
class Schrijver {
 public:
  Schrijver(platform::RawFile& uit, uint64_t& pos) : uit_(uit), pos_(pos), gegeven_(pos) {}
  bool Schrijf(const void* data, size_t n) {
    if (n > 0 && !uit_.WriteAt(pos_, data, n)) return false;
    pos_ += n;
    Geef();
    return true;
  }
  // n bytes from offset van of in; an empty file, too, is a write of its
  // own.
  bool Kopieer(platform::RawFile& in, uint64_t van, uint64_t n) {
    const uint64_t eind = van + n;
    do {
      const uint64_t deel = std::min(eind - van, kVroegSchrijven);
      if (!uit_.CopyFrom(in, van, pos_, deel)) return false;
      van += deel;
      pos_ += deel;
      Geef();
    } while (van < eind);
    return true;
  }

 private:
  void Geef() {
    if (pos_ - gegeven_ < kVroegSchrijven) return;
    uit_.StartWriteback(gegeven_, pos_ - gegeven_);
    gegeven_ = pos_;
  }
  platform::RawFile& uit_;
  uint64_t& pos_;
  uint64_t gegeven_;
};

bool KleinerZonderCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y) return x < y;
  }
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The "*.hlf" files of a folder, into namen, in the order the container keeps them: by
// name, compared without regard to letter case, as the folder listing of the
// original file system returned them.
// False when the folder cannot be read.
bool TabelBestanden(const std::string& map, std::vector<std::string>& namen) {
  namen.clear();
  std::error_code ec;
  fs::directory_iterator it(map, ec);
  if (ec) return false;
  for (const auto& e : it) {
    std::error_code ec2;
    if (e.symlink_status(ec2).type() != fs::file_type::regular) continue;
    const std::string naam = e.path().filename().string();
    if (naam.size() < 4 || !GelijkZonderCase(naam.substr(naam.size() - 4), kExtensieTabel))
      continue;
    namen.push_back(naam);
  }
  std::sort(namen.begin(), namen.end(), KleinerZonderCase);
  return true;
}

std::string InMap(const std::string& map, const std::string& naam) {
  return (fs::path(map) / naam).string();
}

bool BeginZonderCase(std::string_view tekst, std::string_view begin) {
  return tekst.size() >= begin.size() && GelijkZonderCase(tekst.substr(0, begin.size()), begin);
}

// Why a stored name is no plain file name; empty when it is one.
std::string VormFout(const std::string& opgeslagen) {
  if (opgeslagen.empty()) return "lege bestandsnaam";
  if (opgeslagen.size() > container::kMaxNaam) return "bestandsnaam langer dan 259 tekens";
  for (unsigned char c : opgeslagen) {
    if (c < 0x20 || c == 0x7F) return "stuurteken in bestandsnaam";
    if (c == '/' || c == '\\' || c == ':') return "map in bestandsnaam";
  }
  if (opgeslagen.find("..") != std::string::npos) return "\"..\" in bestandsnaam";
  return "";
}

// The suffixes of the stored names under the former rule, when one packing
// name explains them all, each file at most once: by index into the
// suffixes. The packing name shows only where it occurs in a suffix, so
// the pieces of the suffixes are the names to try. Where several explain
// them ("file_file.hlf" is "_ma" of the tree "Ma" or the notes "_at" of
// the tree "At"), the files every tree has win over the notes and the
// bookmarks, then the name the tree is read under; left unexplained when
// that still leaves a choice.
std::optional<std::vector<size_t>> SuffixenVolgensVroegereRegel(
    const std::vector<std::string>& opgeslagen, const std::string& boomnaam) {
  const std::vector<std::string> suffixen = StamboomSuffixen();
  std::set<std::string> namen;
  for (const std::string& suffix : suffixen) {
    const std::string staart = LowerCaseTekst(suffix + kExtensieTabel);
    for (size_t i = 0; i < staart.size(); ++i) {
      for (size_t n = 1; i + n <= staart.size(); ++n) namen.insert(staart.substr(i, n));
    }
  }
  std::vector<std::string> gezocht;
  for (const std::string& o : opgeslagen) gezocht.push_back(LowerCaseTekst(o));
  const auto vast = [&](size_t s) {
    return suffixen[s] != kSuffixNotities && suffixen[s] != kSuffixBladwijzers;
  };
  struct Uitleg {
    std::string naam;
    std::vector<size_t> suffixen;
    size_t vast = 0;
  };
  std::vector<Uitleg> uitleggen;
  for (const std::string& naam : namen) {
    std::map<std::string, size_t> bijNaam;
    std::set<std::string> dubbel;
    for (size_t s = 0; s < suffixen.size(); ++s) {
      const std::string o = std::string(container::kVervangwoord) +
                            VervangZonderCase(LowerCaseTekst(suffixen[s] + kExtensieTabel), naam,
                                              container::kVervangwoord);
      if (!bijNaam.emplace(o, s).second) dubbel.insert(o);
    }
    Uitleg u{naam, {}, 0};
    std::set<size_t> genomen;
    for (const std::string& o : gezocht) {
      const auto it = bijNaam.find(o);
      if (it == bijNaam.end() || dubbel.count(o) || !genomen.insert(it->second).second) break;
      u.suffixen.push_back(it->second);
      if (vast(it->second)) ++u.vast;
    }
    if (u.suffixen.size() == gezocht.size()) uitleggen.push_back(std::move(u));
  }
  size_t meeste = 0;
  for (const Uitleg& u : uitleggen) meeste = std::max(meeste, u.vast);
  std::erase_if(uitleggen, [&](const Uitleg& u) { return u.vast < meeste; });
  if (uitleggen.empty()) return std::nullopt;
  const bool eenduidig = std::all_of(uitleggen.begin(), uitleggen.end(), [&](const Uitleg& u) {
    return u.suffixen == uitleggen.front().suffixen;
  });
  if (eenduidig) return uitleggen.front().suffixen;
  const std::string eigen = LowerCaseTekst(boomnaam);
  for (const Uitleg& u : uitleggen) {
    if (u.naam == eigen) return u.suffixen;
  }
  return std::nullopt;
}

}  // namespace

namespace container {

std::optional<std::string> OpgeslagenNaam(const std::string& bestandsnaam,
                                          const std::string& boomnaam) {
  std::string vervangen = bestandsnaam;
  if (!boomnaam.empty() && BeginZonderCase(bestandsnaam, boomnaam)) {
    vervangen = kVervangwoord + bestandsnaam.substr(boomnaam.size());
  }
  platform::Cp1252Result r = platform::Utf8ToCp1252(vervangen);
  if (!r.Complete()) return std::nullopt;
  return r.text;
}

std::string BestandsnaamVan(const std::string& opgeslagen, const std::string& boomnaam) {
  // The suffix is Windows-1252; the tree name is native.
  const std::string woord = kVervangwoord;
  if (!BeginZonderCase(opgeslagen, woord)) return platform::Cp1252ToUtf8(opgeslagen);
  return boomnaam + platform::Cp1252ToUtf8(std::string_view(opgeslagen).substr(woord.size()));
}

std::string ControleerNaam(const std::string& opgeslagen, const std::string& boomnaam,
                           std::string& bestandsnaam) {
  if (std::string fout = VormFout(opgeslagen); !fout.empty()) return fout;
  const std::string naam = BestandsnaamVan(opgeslagen, boomnaam);
  for (const std::string& suffix : StamboomSuffixen()) {
    const std::string kandidaat = boomnaam + suffix + kExtensieTabel;
    if (GelijkZonderCase(naam, kandidaat)) {
      bestandsnaam = kandidaat;
      return "";
    }
  }
  return "geen bestand van deze stamboom";
}

std::string BepaalBestandsnamen(const std::vector<std::string>& opgeslagen,
                                const std::string& boomnaam,
                                std::vector<std::string>& bestandsnamen) {
  bestandsnamen.assign(opgeslagen.size(), "");
  std::string eersteFout;
  for (size_t i = 0; i < opgeslagen.size(); ++i) {
    const std::string reden = ControleerNaam(opgeslagen[i], boomnaam, bestandsnamen[i]);
    if (reden.empty()) continue;
    const std::string fout = "bestandsnaam [" + opgeslagen[i] + "] geweigerd: " + reden;
    // A name that could leave the folder is refused whatever rule made it.
    if (!VormFout(opgeslagen[i]).empty()) return fout;
    if (eersteFout.empty()) eersteFout = fout;
  }
  if (!eersteFout.empty()) {
    const auto suffixen = SuffixenVolgensVroegereRegel(opgeslagen, boomnaam);
    if (!suffixen) return eersteFout;
    const std::vector<std::string> alle = StamboomSuffixen();
    for (size_t i = 0; i < opgeslagen.size(); ++i) {
      bestandsnamen[i] = boomnaam + alle[(*suffixen)[i]] + kExtensieTabel;
    }
  }
  std::set<std::string> gezien;
  for (size_t i = 0; i < opgeslagen.size(); ++i) {
    if (!gezien.insert(bestandsnamen[i]).second) {
      return "bestand [" + opgeslagen[i] + "] komt twee keer voor";
    }
  }
  return "";
}

}  // namespace container

bool PackContainer(StamboomHeader& header, uint32_t aantalPersonen, uint32_t programmaVersie,
                   const std::string& werkmap, const std::string& naam, const std::string& doel,
                   Voortgang& voortgang, std::string* melding) {
  return PackContainer(header, aantalPersonen, programmaVersie, werkmap, naam, doel, voortgang,
                       melding, {}, true);
}

bool PackContainer(StamboomHeader& header, uint32_t aantalPersonen, uint32_t programmaVersie,
                   const std::string& werkmap, const std::string& naam, const std::string& doel,
                   Voortgang& voortgang, std::string* melding,
                   const container::Geheugenbeelden& beelden, bool werkmapBewaard,
                   const std::function<bool(const std::string&)>& voorHernoemen,
                   const std::function<void(const std::string&)>& tijdensFlush) {
  const std::string kFout = "Stamboombestand bewaren: [FOUT] ";
  Debug(PadTekst(naam) + ".hrdf inpakken");
  const std::string tmp = doel + "_tmp";
  // Held while it is written: another program that saves onto the same
  // file does not write into it, and a clean-up leaves it alone.
  store::TijdelijkSlot slot;
  if (!slot.Neem(tmp)) {
    Fout(kFout + "Tijdelijk bestand is in gebruik", melding,
         "Het tijdelijke bestand wordt door een ander programma geschreven: " + PadTekst(tmp));
    return false;
  }
  SetFileAttributesLogged(tmp, platform::kAttrNormal);
  platform::RawFile uit;
  if (!uit.Open(tmp, platform::FileMode::Create)) {
    Fout(kFout + "Kan attribuut van _tmp bestand niet aanpassen", melding,
         "Kan tijdelijk bestand niet aanmaken: " + PadTekst(tmp));
    // The hold made it; held, it is this pack's own.
    platform::RemoveFile(tmp);
    if (platform::FileExists(doel)) SetFileAttributesLogged(doel, platform::kAttrReadOnly);
    return false;
  }
  auto misluk = [&](const std::string& regel, const std::string& tekst) {
    Fout(kFout + regel, melding, tekst);
    uit.Close();
    DeleteFileLogged(tmp);
    return false;
  };

  // A tree always has files; packing a missing or empty folder would put an
  // empty tree in place of the user's.
  std::vector<std::string> bestanden;
  const bool gelezen = TabelBestanden(werkmap, bestanden) && !bestanden.empty();
  if (gelezen && !beelden.empty()) {
    // A file that is only in memory goes in where the folder would list it.
    for (const auto& [bestand, stukken] : beelden) {
      if (std::find(bestanden.begin(), bestanden.end(), bestand) == bestanden.end()) {
        bestanden.push_back(bestand);
      }
    }
    std::sort(bestanden.begin(), bestanden.end(), KleinerZonderCase);
  }
  // A stray "*.hlf" that the unpack would not take back as a file of the
  // tree stays out: packed, it would make the whole container unreadable.
  std::erase_if(bestanden, [&](const std::string& bestand) {
    const std::optional<std::string> opgeslagen = container::OpgeslagenNaam(bestand, naam);
    std::string terug;
    if (opgeslagen && container::ControleerNaam(*opgeslagen, naam, terug).empty() &&
        GelijkZonderCase(terug, bestand)) {
      return false;
    }
    WriteLog("Stamboombestand bewaren: " + PadTekst(bestand) +
             " hoort niet bij de stamboom en is niet ingepakt");
    return true;
  });
  if (!gelezen || bestanden.empty()) {
    return misluk("Geen bestanden in " + PadTekst(werkmap),
                  "Geen stamboombestanden gevonden in " + PadTekst(werkmap));
  }
  voortgang.SetMax(static_cast<int>(bestanden.size()) + 1);
  voortgang.SetPos(0);

  header.formatWord = StamboomHeader::kFormatHuidig;
  header.personCount = aantalPersonen;
  header.programVersion = programmaVersie;
  Debug("Stamboomrecord schrijven");
  const auto headerBytes = record_codec::Encode(header);
  uint64_t pos = 0;
  if (!uit.WriteAt(pos, headerBytes.data(), headerBytes.size())) {
    return misluk("Kan stamboomrecord niet naar tijdelijk bestand schrijven",
                  "Kan niet schrijven naar " + PadTekst(tmp));
  }
  pos += headerBytes.size();
  voortgang.SetPos(1);
  if (voortgang.Gestopt()) return misluk("Inpakken gestopt", "Inpakken gestopt");

  int stap = 1;
  Schrijver schrijver(uit, pos);
  for (const std::string& bestand : bestanden) {
    const std::string pad = InMap(werkmap, bestand);
    const auto beeld = beelden.find(bestand);
    const bool uitGeheugen = beeld != beelden.end();
    platform::RawFile in;
    if (!uitGeheugen && !in.Open(pad, platform::FileMode::Read)) {
      return misluk("Kan bestand niet openen", "Kan bestand niet openen: " + PadTekst(pad));
    }
    const std::optional<std::string> opgeslagen = container::OpgeslagenNaam(bestand, naam);
    if (!opgeslagen || opgeslagen->size() > container::kMaxNaam) {
      return misluk("Kan bestandsnaam niet naar tijdelijk bestand schrijven",
                    "Ongeldige bestandsnaam: " + PadTekst(bestand));
    }
    int64_t grootte = 0;
    if (uitGeheugen) {
      for (const auto& stuk : beeld->second.stukken) grootte += static_cast<int64_t>(stuk.size());
      if (beeld->second.stroom) grootte += static_cast<int64_t>(beeld->second.stroomLengte);
    } else {
      grootte = in.Size();
    }
    if (grootte < 0 || grootte > int64_t{UINT32_MAX}) {
      return misluk("Kan lengte bestand niet naar tijdelijk bestand schrijven",
                    "Bestand te groot of onleesbaar: " + PadTekst(pad));
    }
    uint8_t woord[4];
    Debug("Lengte bestandsnaam " + *opgeslagen + " schrijven (" +
          std::to_string(opgeslagen->size()) + ")");
    platform::PutLe32(woord, static_cast<uint32_t>(opgeslagen->size()));
    if (!uit.WriteAt(pos, woord, 4)) {
      return misluk("Kan lengte bestandsnaam niet naar tijdelijk bestand schrijven",
                    "Kan niet schrijven naar " + PadTekst(tmp));
    }
    pos += 4;
    Debug("Bestandsnaam " + *opgeslagen + " schrijven");
    if (!uit.WriteAt(pos, opgeslagen->data(), opgeslagen->size())) {
      return misluk("Kan bestandsnaam niet naar tijdelijk bestand schrijven",
                    "Kan niet schrijven naar " + PadTekst(tmp));
    }
    pos += opgeslagen->size();
    Debug("Lengte bestand " + *opgeslagen + " schrijven (" + std::to_string(grootte) + ")");
    platform::PutLe32(woord, static_cast<uint32_t>(grootte));
    if (!uit.WriteAt(pos, woord, 4)) {
      return misluk("Kan lengte bestand niet naar tijdelijk bestand schrijven",
                    "Kan niet schrijven naar " + PadTekst(tmp));
    }
    pos += 4;
    Debug("Bestand " + *opgeslagen + " schrijven");
    bool geschreven = true;
    if (uitGeheugen) {
      const container::Geheugenbeeld& b = beeld->second;
      for (const auto& stuk : b.stukken) {
        if (!schrijver.Schrijf(stuk.data(), stuk.size())) {
          geschreven = false;
          break;
        }
      }
      if (geschreven && b.stroom) {
        // Exactly the bytes its length word promised.
        uint64_t over = b.stroomLengte;
        geschreven = b.stroom(
                         [&](const void* data, size_t n) {
                           if (n > over || !schrijver.Schrijf(data, n)) return false;
                           over -= n;
                           return true;
                         },
                         [&](platform::RawFile& bestand, uint64_t offset, size_t n) {
                           if (n > over || !schrijver.Kopieer(bestand, offset, n)) return false;
                           over -= n;
                           return true;
                         }) &&
                     over == 0;
      }
    } else {
      geschreven = schrijver.Kopieer(in, 0, static_cast<uint64_t>(grootte));
    }
    if (!geschreven) {
      return misluk("Kan inhoud bestand niet naar tijdelijk bestand schrijven",
                    "Kan " + PadTekst(pad) + " niet inpakken");
    }
    in.Close();
    voortgang.SetPos(++stap);
    if (voortgang.Gestopt()) return misluk("Inpakken gestopt", "Inpakken gestopt");
  }

  // The new container is complete on disk before it replaces the old one,
  // which is never deleted first.
  std::thread naast;
  if (tijdensFlush) naast = std::thread([&] { tijdensFlush(tmp); });
  const bool geflusht = uit.Flush();
  if (naast.joinable()) naast.join();
  if (!geflusht) {
    return misluk("Kan tijdelijk bestand niet wegschrijven",
                  "Kan niet schrijven naar " + PadTekst(tmp));
  }
  uit.Close();
  if (voorHernoemen && !voorHernoemen(tmp)) {
    Fout(kFout + "Kan tijdelijk bestand niet vastleggen", melding,
         "Kan niet schrijven naar " + PadTekst(werkmap));
    DeleteFileLogged(tmp);
    return false;
  }
  const bool bestond = platform::FileExists(doel);
  if (bestond) SetFileAttributesLogged(doel, platform::kAttrNormal);
  // Held open over the rename, the replaced container is freed when this
  // is closed, on a thread of its own: a large file's blocks take a while.
  platform::RawFile vorige;
  if (bestond) vorige.Open(doel, platform::FileMode::Read);
  if (!platform::RenameReplace(tmp, doel)) {
    Fout(kFout + "Kan tijdelijk bestand niet hernoemen", melding,
         "Kan " + PadTekst(tmp) + " niet hernoemen naar " + PadTekst(doel));
    if (bestond) SetFileAttributesLogged(doel, platform::kAttrReadOnly);
    DeleteFileLogged(tmp);
    return false;
  }
  platform::CloseInBackground(std::move(vorige));
  SetFileAttributesLogged(doel, platform::kAttrReadOnly);
  // Until its folder is flushed a power cut may undo the rename; nothing
  // the container replaces may go before that, nor may the work folder look
  // saved. Unflushed, the save counts as failed and the folder stays.
  if (!platform::FlushFolderOf(doel)) {
    Fout(kFout + "Kan map van stamboombestand niet wegschrijven", melding,
         "Kan map van " + PadTekst(doel) + " niet naar schijf schrijven");
    return false;
  }
  // Read-only without the archive mark: a later run tells from the mark
  // whether the work folder changed after this save. (The folder keeps its
  // write permission, as a read-only folder does on Windows.)
  if (werkmapBewaard) SetFolderAttributes(werkmap, platform::kAttrReadOnly);
  WriteLog("Stamboombestand bewaard.");
  return true;
}

namespace {

struct Ingepakt {
  std::string opgeslagen;    // as stored in the container
  std::string bestandsnaam;  // as written in the target folder
  uint64_t offset;           // of the content in the container
  uint32_t lengte;
};

// The first file of the tree that a container of that format word always
// holds and inhoud lacks, as its stored name; empty when none is missing.
// Those are the files the load opens without making them itself: a
// container cut short where one of its files ends lacks at least the last
// of them, since a tree's files are packed by name. The group files came
// with kFormatGroepen, and a tree with none of them gets them at its load;
// the match files came with kFormatHuidig.
std::string OntbrekendBestand(const std::vector<Ingepakt>& inhoud, const std::string& naam,
                              uint32_t formatWoord) {
  std::set<std::string> aanwezig;
  for (const Ingepakt& item : inhoud) aanwezig.insert(item.bestandsnaam);
  const auto heeft = [&](const char* suffix) {
    return aanwezig.count(naam + suffix + kExtensieTabel) > 0;
  };
  static constexpr const char* kGroepen[] = {"_gr", "_gri", "_ci", "_cii", "_gl", "_gt", "_mt"};
  static constexpr const char* kMatches[] = {"_mm", "_mmi", "_mv", "_mvi", "_mu"};
  const auto van = [](const char* suffix, std::span<const char* const> lijst) {
    return std::any_of(lijst.begin(), lijst.end(),
                       [&](const char* s) { return std::string_view(s) == suffix; });
  };
  std::vector<const char*> nodig;
  for (size_t slot = 0; slot < kRecordBestanden.size(); ++slot) {
    nodig.push_back(kRecordBestanden[slot].suffix);
    nodig.push_back(kIndexBestanden[slot].suffix);
  }
  for (const auto& pool : kPools) nodig.push_back(pool.suffix);
  nodig.push_back(kSuffixGroeplijst);
  const bool groepen = formatWoord >= StamboomHeader::kFormatGroepen &&
                       std::any_of(std::begin(kGroepen), std::end(kGroepen), heeft);
  for (const char* suffix : nodig) {
    if (van(suffix, kGroepen) && !groepen) continue;
    if (van(suffix, kMatches) && formatWoord < StamboomHeader::kFormatHuidig) continue;
    if (!heeft(suffix)) {
      return std::string(container::kVervangwoord) + suffix + kExtensieTabel;
    }
  }
  return "";
}

// Reads the list of packed files and checks every name and length against
// the container's size, so that a damaged container is refused before
// anything is written. With formatWoord, the container must also hold every
// file a tree of that format always has. Returns the reason of a refusal,
// empty when sound.
std::string LeesInhoud(platform::RawFile& bron, uint64_t grootte, const std::string& naam,
                       std::vector<Ingepakt>& inhoud,
                       std::optional<uint32_t> formatWoord = std::nullopt) {
  uint64_t pos = StamboomHeader::kSize;
  while (pos < grootte) {
    uint8_t woord[4];
    if (grootte - pos < 4 || bron.ReadAt(pos, woord, 4) != 4) {
      return "het bestand is afgebroken in de lengte van een bestandsnaam";
    }
    const uint32_t n = platform::GetLe32(woord);
    pos += 4;
    Debug("Lengte bestandsnaam uitgepakt (" + std::to_string(n) + ")");
    if (n == 0 || n > container::kMaxNaam) {
      return "ongeldige lengte van een bestandsnaam (" + std::to_string(n) + ")";
    }
    if (grootte - pos < n) return "het bestand is afgebroken in een bestandsnaam";
    std::string opgeslagen(n, '\0');
    if (bron.ReadAt(pos, opgeslagen.data(), n) != static_cast<int64_t>(n)) {
      return "kan bestandsnaam niet lezen";
    }
    pos += n;
    Debug("Bestandsnaam uitgepakt (" + opgeslagen + ")");
    if (grootte - pos < 4 || bron.ReadAt(pos, woord, 4) != 4) {
      return "het bestand is afgebroken in de lengte van [" + opgeslagen + "]";
    }
    const uint32_t m = platform::GetLe32(woord);
    pos += 4;
    Debug("Lengte bestand uitgepakt (" + std::to_string(m) + ")");
    if (grootte - pos < m) return "het bestand is afgebroken in [" + opgeslagen + "]";
    inhoud.push_back({opgeslagen, "", pos, m});
    pos += m;
  }
  // The names are read together: a container written before tells its
  // naming rule only by all of them.
  std::vector<std::string> opgeslagen;
  for (const Ingepakt& item : inhoud) opgeslagen.push_back(item.opgeslagen);
  std::vector<std::string> namen;
  const std::string reden = container::BepaalBestandsnamen(opgeslagen, naam, namen);
  if (!reden.empty()) return reden;
  for (size_t i = 0; i < inhoud.size(); ++i) {
    inhoud[i].bestandsnaam = namen[i];
    Debug("Bestandsnaam bepaald (" + PadTekst(namen[i]) + ")");
  }
  if (formatWoord) {
    const std::string ontbreekt = OntbrekendBestand(inhoud, naam, *formatWoord);
    if (!ontbreekt.empty()) return "het bestand is afgebroken: [" + ontbreekt + "] ontbreekt";
  }
  return "";
}

}  // namespace

bool UnpackContainer(StamboomHeader& header, const std::string& bron, const std::string& naam,
                     const std::string& doelmap, Voortgang& voortgang, std::string* melding,
                     bool heleStamboom, const NaastUitpakken* naast) {
  const std::string kFout = "Stamboombestand openen: [FOUT] ";
  Debug(PadTekst(bron) + " uitpakken");
  platform::RawFile in;
  if (!in.Open(bron, platform::FileMode::Read)) {
    if (melding) *melding = "Kan bestand niet openen: " + PadTekst(bron);
    return false;
  }
  const int64_t grootte = in.Size();
  Debug("Stamboomrecord lezen");
  std::array<uint8_t, StamboomHeader::kSize> kop{};
  if (grootte < static_cast<int64_t>(kop.size()) ||
      in.ReadAt(0, kop.data(), kop.size()) != static_cast<int64_t>(kop.size())) {
    Fout(kFout + "Stamboomrecord onvolledig", melding,
         "Het stamboombestand " + PadTekst(bron) +
             " is beschadigd: het stamboomrecord is onvolledig");
    return false;
  }
  std::vector<Ingepakt> inhoud;
  const std::string reden = LeesInhoud(
      in, static_cast<uint64_t>(grootte), naam, inhoud,
      heleStamboom ? std::optional<uint32_t>(platform::GetLe32(kop.data())) : std::nullopt);
  if (!reden.empty()) {
    Fout(kFout + reden, melding,
         "Het stamboombestand " + PadTekst(bron) + " is beschadigd: " + reden);
    Debug("Stamboom niet correct uitgepakt");
    return false;
  }
  header = record_codec::Decode<StamboomHeader>(kop, "Stamboom");
  header.changed = 0;
  // Ended on every way out, before the container closes.
  std::jthread ernaast;
  if (naast && naast->doe) {
    const auto it = std::find_if(inhoud.begin(), inhoud.end(), [naast](const Ingepakt& item) {
      return item.bestandsnaam == naast->bestandsnaam;
    });
    if (it != inhoud.end()) {
      try {
        ernaast = std::jthread([&in, naast, offset = it->offset, lengte = it->lengte] {
          naast->doe(in, offset, lengte);
        });
      } catch (const std::system_error&) {
        // not done beside: the caller does it from the unpacked file
      }
    }
  }
  voortgang.SetMax(static_cast<int>(inhoud.size()) + 1);
  voortgang.SetPos(1);

  std::error_code ec;
  const bool mapGemaakt = fs::create_directories(doelmap, ec);
  std::vector<std::string> geschreven;
  auto misluk = [&](const std::string& regel) {
    Fout(kFout + regel, melding, "De stamboom " + PadTekst(bron) + " kan niet worden uitgepakt");
    for (const std::string& pad : geschreven) {
      SetFileAttributesLogged(pad, platform::kAttrNormal);
      DeleteFileLogged(pad);
    }
    std::error_code ec2;
    if (mapGemaakt || fs::is_empty(doelmap, ec2)) fs::remove(doelmap, ec2);
    Debug("Stamboom niet correct uitgepakt");
    return false;
  };
  // Every file is made first, in the container's order; then their bytes
  // go out side by side, the largest first, since one copy waits on the
  // page cache and the person file alone is a good part of a tree.
  std::vector<platform::RawFile> uit(inhoud.size());
  for (size_t i = 0; i < inhoud.size(); ++i) {
    const std::string pad = InMap(doelmap, inhoud[i].bestandsnaam);
    // A link of that name is replaced, never followed out of the folder.
    std::error_code ec3;
    if (fs::is_symlink(fs::symlink_status(pad, ec3))) fs::remove(pad, ec3);
    if (platform::FileExists(pad)) SetFileAttributesLogged(pad, platform::kAttrNormal);
    if (!uit[i].Open(pad, platform::FileMode::Create)) {
      return misluk("Kan bestand [" + PadTekst(inhoud[i].bestandsnaam) + "] niet aanmaken");
    }
    geschreven.push_back(pad);
    Debug("Bestand " + PadTekst(pad) + " gemaakt");
  }
  std::vector<size_t> volgorde(inhoud.size());
  std::iota(volgorde.begin(), volgorde.end(), size_t{0});
  std::stable_sort(volgorde.begin(), volgorde.end(),
                   [&](size_t a, size_t b) { return inhoud[a].lengte > inhoud[b].lengte; });
  std::vector<uint8_t> gekopieerd(inhoud.size(), 0);
  // A copy on a thread of its own fails where the caller's watches do not
  // see it: each file keeps its failure, and the caller is told of it.
  std::vector<std::optional<platform::FileError>> kopieFout(inhoud.size());
  std::atomic<size_t> volgende{0};
  // Each part takes the next file still to copy, whatever its range.
  platform::InDelen(inhoud.size(), 2, [&](size_t, size_t) {
    for (size_t k; (k = volgende.fetch_add(1)) < volgorde.size();) {
      const size_t i = volgorde[k];
      const Ingepakt& item = inhoud[i];
      const platform::FileErrorWatch fouten;
      gekopieerd[i] = item.lengte == 0 || uit[i].CopyFrom(in, item.offset, 0, item.lengte);
      if (!gekopieerd[i]) kopieFout[i] = fouten.First();
    }
  });
  int stap = 1;
  for (size_t i = 0; i < inhoud.size(); ++i) {
    const std::string naamTekst = PadTekst(inhoud[i].bestandsnaam);
    if (!gekopieerd[i]) {
      if (kopieFout[i]) platform::NoteFileError(*kopieFout[i]);
      return misluk("Kan bestand [" + naamTekst + "] niet wegschrijven");
    }
    Debug("Bestand " + naamTekst + " uitgepakt");
    uit[i].Close();
    SetFileAttributesLogged(geschreven[i], platform::kAttrReadOnly);
    voortgang.SetPos(++stap);
    if (voortgang.Gestopt()) return misluk("Uitpakken gestopt");
  }
  Debug("Stamboom uitgepakt");
  return true;
}

std::string ControleerContainer(const std::string& bron, const std::string& naam,
                                bool heleStamboom) {
  platform::RawFile in;
  if (!in.Open(bron, platform::FileMode::Read)) return "";
  const int64_t grootte = in.Size();
  uint8_t woord[4];
  if (grootte < static_cast<int64_t>(StamboomHeader::kSize) || in.ReadAt(0, woord, 4) != 4) {
    return "het stamboomrecord is onvolledig";
  }
  std::vector<Ingepakt> inhoud;
  return LeesInhoud(
      in, static_cast<uint64_t>(grootte), naam, inhoud,
      heleStamboom ? std::optional<uint32_t>(platform::GetLe32(woord)) : std::nullopt);
}
