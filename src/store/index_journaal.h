// The journal of the index files of a work folder. A single edit does not
// rewrite an index file (the link index of a large tree is 100 MB): the
// change is appended to the journal as a record and flushed to disk, and
// the index files are brought up to date only at a checkpoint (save, close,
// the end of a bulk scope, a whole rewrite). A kept work folder is put
// right by replaying its journal before the index files are read.
//
// Records, little-endian: u32 magic, u32 payload length, u32 CRC-32 of the
// payload, payload. Payload 1 (splices of one index): u8 1, u8 slot, u32
// entry size, u32 entries after, u32 splice count, then per splice u32
// position, u32 entries out, u32 entries in and their file bytes. Payload 2
// (checkpoint committed): u8 2, u64 number, u32 mask of slots. A record
// that is cut off or fails its checksum ends the journal: its edit had not
// returned.
//
// A checkpoint writes each index whole to a side file "<file>.nieuw-<n>"
// and flushes it, then appends and flushes record 2, then renames the side
// files over the index files and removes the journal. A replay that meets
// record 2 completes its renames; side files without it are removed. So a
// kill at any point leaves either the old files with the whole journal, or
// the new files. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "store/index_array.h"

class IndexFile;

class IndexJournaal {
 public:
  static constexpr const char* kExtensie = ".jrn";

  IndexJournaal() = default;
  ~IndexJournaal() { Sluit(); }
  IndexJournaal(const IndexJournaal&) = delete;
  IndexJournaal& operator=(const IndexJournaal&) = delete;

  // The journal's file; closes the one before.
  void SetPad(const std::string& pad);
  const std::string& Pad() const { return pad_; }
  bool Bruikbaar() const { return !pad_.empty(); }
  // The index files whose changes go through this journal.
  void Registreer(IndexFile* file) { bestanden_.push_back(file); }

  // Appends the splices of one index file and flushes them to disk; false
  // (the journal as it was) when that failed.
  bool Voeg(uint8_t slot, uint32_t entrySize, uint32_t aantalNa,
            std::span<const IndexBron::Splice> splices);
  // Whether records wait in the journal.
  bool HeeftRecords() const { return file_.IsOpen(); }

  // The checkpoint: writes whole every registered file that lags behind
  // the journal, and the files of ook, then removes the journal. False when
  // a file could not be written; what the journal holds then stays valid.
  bool Vastleggen(std::span<IndexFile* const> ook = {});

  // Closes the journal file, leaving it on disk.
  void Sluit() { file_.Close(); }

  // One index file as a replay sees it.
  struct Doel {
    uint8_t slot;
    std::string pad;
    uint32_t entrySize;
  };
  // Replays the journal at pad onto the index files and removes it, and
  // removes side files of interrupted checkpoints. False with melding when
  // a record that passed its checksum does not fit its file.
  static bool Herstel(const std::string& pad, const std::vector<Doel>& doelen,
                      std::string& melding);

 private:
  bool Open();
  bool Schrijf(const std::vector<uint8_t>& payload);

  std::string pad_;
  platform::RawFile file_;
  uint64_t einde_ = 0;
  std::vector<IndexFile*> bestanden_;
};
