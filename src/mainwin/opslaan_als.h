// Saving the open tree under another name: the rules of the target path and
// of the free space, and the filtered copy, which builds a new tree from the
// visible persons of the open one through the publication filter. No Qt;
// main thread only.
#pragma once

#include <cstdint>
#include <string>

class Stamboom;
class TxtFile;
class Voortgang;

// The target path as it will be written: ".hrdf" appended unless the
// extension already is exactly ".hrdf" (".HRDF" gets it too).
std::string OpslaanAlsDoel(const std::string& doel);
// A target in the SQLite format, which this program does not write.
bool IsSqliteDoel(const std::string& doel);
// The longest target path, in characters of the program text.
inline constexpr size_t kMaxOpslaanPad = 260;

// The verdict on the free space for a container of `grootte` bytes on a
// drive with `vrij` bytes free (-1 unknown).
struct OpslaanRuimte {
  enum Soort { Goed, Vraag, Fout };
  Soort soort = Goed;
  std::string tekst;  // the message (Dutch) for Vraag and Fout
};
OpslaanRuimte BeoordeelOpslaanRuimte(int64_t grootte, int64_t vrij);

// The id in doel of the text that id has in bron (found or added; its
// linked text comes along and is linked again); 0 for an empty or unknown
// text. Throws Exception when the target pool cannot be written.
uint32_t KopieerTekst(uint32_t id, const TxtFile& bron, TxtFile& doel);

// Why a filtered copy ended; empty when it is complete.
struct KopieUitkomst {
  bool gelukt = false;
  std::string fout;  // the message for the user (Dutch)
};

// The message of every failure of the filtered copy.
inline constexpr const char* kKopieMislukt =
    "Bestand is niet als nieuw stamboombestand bewaard. Controleer of de schijf vol is, of dat "
    "er niet op de schijf geschreven mag worden.";

// Builds a new tree at doel (with ".hrdf") from the persons of bron's
// visible list, with their birth and death records, facts, material, the
// links among them and the relation records of their partner links, each
// through the publication filter; the open tree is not changed. Material
// files are copied into materiaalMap (none when empty) only where both the
// source and the target path stay inside their folders. Any failure of
// creating, opening, writing or saving the copy ends it and removes what
// was written of it. gauge may be null.
KopieUitkomst MaakGefilterdeKopie(Stamboom& bron, const std::string& doel,
                                  const std::string& materiaalMap, Voortgang* gauge);
