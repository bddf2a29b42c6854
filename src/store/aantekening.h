// The notes file "_at.hlf" of a tree: the tree of named notes that the notes
// window keeps, whose texts live in the tree's "Aantekening" pool.
//
// File format, little-endian: u32 N (all notes, every level), then N records
// in pre-order (a note, its children's subtrees, then its next sibling),
// each { u32 L, L name bytes, u32 text id, u32 C direct children, u8
// expanded }. The notes window and the reports read the same file, so the
// count N must be exact.
//
// Reading trusts nothing but the bytes: a count never sizes an allocation,
// the nesting is followed on a stack of its own, and a damaged file gives
// every note that could be read. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One note in an array in file order. Entry 0 is the root (no name, no text)
// whose children are the top-level notes; links are indexes into the same
// array, 0 meaning none (the root is nobody's child or sibling).
struct Aantekening {
  std::string naam;
  uint32_t tekstId = 0;
  bool uitgeklapt = false;
  uint32_t ouder = 0;
  uint32_t eersteKind = 0;
  uint32_t volgende = 0;
  // Children in this array (the writer writes this as C).
  uint32_t aantalKinderen = 0;

  static constexpr uint32_t kRecordVast = 13;  // a record without its name

  // What a read gave.
  struct Lezing {
    std::vector<Aantekening> notities;  // never empty: entry 0 is the root
    uint32_t aantalInBestand = 0;       // N as the file states it
    bool beschadigd = false;
    std::string reden;  // what was wrong, for the log; empty when whole
  };

  // Reads the bytes of a notes file. Top-level notes are read up to the end
  // of the bytes (as the notes window does); a record or a child count that
  // runs past the end stops the read with every note read so far, as does
  // an N that differs from the notes found.
  static Lezing Lees(std::span<const uint8_t> bytes);
  // The bytes of a notes file for the array (entry 0 the root, the rest in
  // pre-order with aantalKinderen as C); N is the array's size minus one.
  static std::string Schrijf(const std::vector<Aantekening>& notities);

  // Links an array built in pre-order from ouder alone: fills eersteKind,
  // volgende and aantalKinderen. Entries must follow their parents.
  static void Koppel(std::vector<Aantekening>& notities);
};

namespace store {

// The notes file of a base path.
inline std::string AantekeningPad(const std::string& basis_pad) { return basis_pad + "_at.hlf"; }

// Writes the bytes over the notes file through a temporary file that is
// renamed over it, then makes it read-only with the archive mark. In an open
// tree's work folder it goes through the journal with the pool's texts
// written before (IndexJournaal::SchrijfInWerkmap); elsewhere the folder's
// base and those texts reach the disk first. False when any step fails; the
// previous file then stays as it was.
[[nodiscard]] bool SchrijfAantekeningBestand(const std::string& pad, const std::string& bytes);

}  // namespace store
