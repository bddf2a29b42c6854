// Where the unsaved edits of a crashed tree went when another file with the
// same content took them up (model/verweesde_werkmap.h): a file put back
// where they were made is then without them, and its next open would show
// the old state in silence. A small record in the program's settings folder
// keeps, by the content stamp the edits stood on and the file they were
// made in, the file that took them up and when; an open of a file with that
// content at that path names it. A copy elsewhere never had the edits and
// is told nothing. The record is its own file, not the folder's: that
// folder is gone once its tree is saved. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Overname {
  std::vector<uint8_t> stempel;  // the content the edits stood on (ContainerStempel)
  std::string doel;              // the tree file that took them up, absolute
  int64_t tijd = 0;              // when, in seconds since 1970
  // The content of doel since a save wrote them into it; empty while they
  // are in its work folder only.
  std::vector<uint8_t> bewaard;
  // The tree file the edits were made in, absolute: the one the taken-up
  // folder belonged to. Empty in a record of before version 3, which then
  // speaks to every file of the content.
  std::string bron;
};

// The most take-ups the record keeps: the latest.
inline constexpr size_t kMaxOvernames = 50;

// The record's file: "overnames.dat" in the program's settings folder.
std::string OvernameSpoorBestand();

// The record's bytes: "HOVN", version 3, the count and per take-up the
// stamp, the target (both with a 32-bit length before them), the time, the
// saved content and the source (both with their length), every number
// little-endian. A record of version 2 lacks the source, one of version 1
// the saved content as well.
std::vector<uint8_t> CodeerOvernames(const std::vector<Overname>& overnames);
// None for bytes that are no such record: a damaged record is forgotten,
// never guessed at.
std::optional<std::vector<Overname>> DecodeerOvernames(const std::string& bytes);

// The take-ups of the record file, oldest first; none without it.
std::vector<Overname> LeesOvernames(const std::string& bestand = OvernameSpoorBestand());

// Records that the tree file doel took up the edits made in the tree file
// bron on the content stempel, now; an older take-up of those edits gives
// way. A take-up whose target was bron now leads to doel: the edits went on
// from there. A record that cannot be written is logged: the take-up
// stands all the same.
void OnthoudOvername(const std::vector<uint8_t>& stempel, const std::string& doel,
                     const std::string& bron);

// A save of the tree file doel replaced the content voor by na: a take-up
// that it carried (doel's session took the edits up, or saved them before)
// now stands on na.
void OvernameBewaard(const std::string& doel, const std::vector<uint8_t>& voor,
                     const std::vector<uint8_t>& na);
// An open of doel that took no work folder up: the edits of a take-up into
// it that no save wrote were discarded with its folder.
void VergeetOnbewaardeOvernames(const std::string& doel);

// The tree files that took edits up and are gone: their work folders may
// still hold them.
std::vector<std::string> VerdwenenOvernameDoelen();

// Tells the open of the tree file pad where the edits made in it on its
// content went, when a take-up of them into another file is recorded and
// that file still holds them (in its work folder, or saved). Said only
// where it helps: not when the tree's own work folder holds edits on this
// content, nor to a file at another path than the one they were made in.
void MeldOvernameElders(const std::string& pad);
