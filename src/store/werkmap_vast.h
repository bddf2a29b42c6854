// A work folder fresh from its container stands in the page cache only: a
// power cut before the kernel writes it back can leave its files empty,
// while the journal that an edit flushed survives beside them. So the
// folder carries a mark from before the unpack until its files are on the
// disk, flushed on a thread a while after the open. A recovery that finds the mark
// does not trust the files: it unpacks the container again and replays the
// journal onto that (the journal holds every table write and index change
// since the open, and the group list and notes written whole). Whatever
// else makes a change of the folder lasting (a checkpoint, a table written
// whole) waits for the thread first, since the container could not bring
// that back. A save in that time need not wait: its new container holds
// the folder, and the mark names it before it replaces the old one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace store {

// Name of the mark inside the work folder.
inline constexpr const char* kOnvastBestand = ".helmrod.onvast";

// Makes the mark and flushes the folder; false when that failed.
[[nodiscard]] bool MarkeerOnvast(const std::string& map);
// Whether the folder holds the mark.
bool IsOnvast(const std::string& map);
// Writes into the mark the stamp of the container that a save is about to
// put in place, and flushes it (empty: forgets it); false when that failed.
// The folder itself stays unflushed: a recovery that finds the stamp on the
// container unpacks it again and leaves the journal before it aside.
[[nodiscard]] bool ZetMerkStempel(const std::string& map, const std::vector<uint8_t>& stempel);
// The stamp the mark holds; empty without one.
std::vector<uint8_t> MerkStempel(const std::string& map);
// Flushes every file of the folder, then removes the mark; false when a
// flush failed (the mark then stays).
[[nodiscard]] bool LegMapVast(const std::string& map);
// LegMapVast on a thread of its own, after a pause in which the kernel
// writes most of the folder back by itself.
void LegMapVastOpAchtergrond(const std::string& map);
// Waits for the thread of the folder that holds path, if any; when it
// failed, flushes the folder here. False when the folder is still not
// lasting.
[[nodiscard]] bool WachtOpMap(const std::string& path);
// Stops the thread of the folder (between two files) and forgets it: for a
// folder given up or about to go.
void StopMap(const std::string& map);

// A write into a work folder that its journal does not carry (a table
// written whole; the notes file and the group list where no journal takes
// them, IndexJournaal::SchrijfInWerkmap) names no base of its own:
// the folder's record of the tree file it stands on must be on the disk
// before the first of them, or a folder that holds only such edits is
// linked to no file. The open tree gives the step that records it
// for its folder map; it runs only while houder lives, and a later step for
// the same houder or folder replaces it. With wachtende the step also puts
// on the disk the table bytes that wait for the journal's next record.
void ZetBasisVastlegger(const std::string& map, std::weak_ptr<const void> houder,
                        std::function<bool(bool wachtende)> leg);
// Runs the step of the work folder that holds the file at path, if one is
// given: false when the record could not be written, and the write must
// then not go on. wachtende: the write refers to bytes written before it
// outside an edit (the notes file to its texts in the pool). A folder under
// a living UnflushedFolder (store/side_files.h) records nothing.
[[nodiscard]] bool LegBasisVastVoor(const std::string& path, bool wachtende = false);

}  // namespace store
