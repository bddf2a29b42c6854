// Packing a text pool and switching its case rule: both rewrite the file and
// open the pool again.
#include <cstdio>
#include <utility>

#include "app/exception.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/progress.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "store/index_journaal.h"
#include "store/side_files.h"
#include "store/txt_file.h"

using store::StreamMode;

namespace {

std::string Hex8(uint32_t word) {
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08X", word);
  return buffer;
}

}  // namespace

void TxtFile::Pack(Voortgang* gauge) {
  VoorWijziging();
  std::vector<uint8_t> out;
  // With room for the closing zero of the pool's image.
  out.reserve(size_t{image_length_} + 1);
  if (gauge) {
    gauge->SetMax(static_cast<int>(image_length_));
    gauge->SetPos(0);
  }
  const bool whole = store::ScanPool(
      std::span<const uint8_t>(image_.data(), image_length_),
      [&](const store::PoolRecord& r) {
        if (gauge) gauge->SetPos(static_cast<int>(r.offset));
        if (MatchModus)
          WriteLog(alias_ + ": pack [magickey " + Hex8(r.magic) + "] [positie " +
                   std::to_string(r.offset) + "] [lengte " + std::to_string(r.length + 16) +
                   " (tekst " + std::to_string(r.length) + ")] [id " + std::to_string(r.id) + "]");
        if (r.id == 0) return;
        const size_t start = out.size();
        out.insert(out.end(), image_.begin() + r.offset,
                   image_.begin() + r.offset + kRecordHeader + r.length);
        // The first record carries the case rule, also when the record that
        // carried it before was deleted.
        platform::PutLe32(out.data() + start, start != 0        ? kMagicNext
                                              : case_sensitive_ ? kMagicCaseSensitive
                                                                : kMagicCaseInsensitive);
      },
      [&](uint32_t offset) {
        if (gauge) gauge->SetPos(static_cast<int>(offset));
        if (MatchModus) WriteLog(alias_ + ": bestand corrupt (herstellen)");
      });
  if (!whole) throw Exception("Geen index gemaakt voor " + alias_);
  if (direct_ && IndexJournaal::NeemtOpInBundel(path_)) {
    // Inside an edit the packed pool goes with the edit's records and takes
    // the file's name with their flush; until then the pool goes on from
    // the packed bytes, and the file is opened again at the next write.
    const auto goed = IndexJournaal::SchrijfInWerkmap(path_, out.data(), out.size());
    if (!goed || !*goed) throw Exception("Kan bestand niet schrijven: " + alias_);
    VergeetSnel();
    stream_.Release(false);
    image_length_ = static_cast<uint32_t>(out.size());
    out.push_back(0);
    image_ = std::move(out);
    changes_ = 0;
    if (!BuildOrders()) throw Exception("Geen index gemaakt voor " + alias_);
    return;
  }
  const bool keep_dirty = dirty;
  const bool keep_realdirty = realdirty;
  const bool keep_case = case_sensitive_;
  Close();
  try {
    store::ReplaceThroughSideFiles(path_, alias_, out.data(), out.size());
  } catch (const Exception&) {
    // The old file is whole: the pool goes on with it.
    Open(pool_number_, keep_case);
    throw;
  }
  store::SetTableAttributes(path_, platform::kAttrArchive | platform::kAttrReadOnly);
  Open(pool_number_, keep_case);
  dirty = keep_dirty;
  realdirty = keep_realdirty;
  if (DebugModus) {
    WriteLog(alias_ + ": dirty " + (dirty ? "true" : "false"));
    WriteLog(alias_ + ": realdirty " + (realdirty ? "true" : "false"));
  }
}

void TxtFile::SetCaseSensitive(bool case_sensitive) {
  VoorWijziging();
  if (case_sensitive == case_sensitive_) return;
  OpenStream(StreamMode::Write);
  // Only over a record's magic word: a damaged start must not turn into a
  // record start.
  if (image_length_ >= 4 && store::IsPoolMagic(platform::GetLe32(image_.data()))) {
    uint8_t word[4];
    platform::PutLe32(word, case_sensitive ? kMagicCaseSensitive : kMagicCaseInsensitive);
    WriteRaw(0, word, 4, "Kan recordinformatie niet schrijven naar " + alias_);
  }
  MarkWritten(true);
  OpenStream(StreamMode::Read);
  // In memory mode the changed stream must survive the reopening.
  Flush();
  Close();
  Open(pool_number_, case_sensitive);
  case_sensitive_ = case_sensitive;
}
