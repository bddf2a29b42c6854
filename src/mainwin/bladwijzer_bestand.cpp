/*
 * Reads and writes the bookmark list of a tree as a counted array of 32-bit ids. Reading trusts
 * the file's real size over its count, and writing builds all bytes in memory before the file is
 * touched.
 */
#include "mainwin/bladwijzer_bestand.h"

#include "app/log.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/stamboom_tables.h"

std::string BladwijzerPad(const std::string& basisPad) {
  return basisPad + kSuffixBladwijzers + ".hlf";
}

Bladwijzers LeesBladwijzers(const std::string& pad) {
  Bladwijzers uit;
  std::string bytes;
  if (!platform::FileExists(pad) || !platform::ReadWholeFile(pad, bytes)) return uit;
  // Set before the size check, so an empty file counts as found, with no ids and no log line.
  uit.gevonden = true;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < 4) {
    if (!bytes.empty()) WriteLog("Bladwijzerbestand te kort: " + pad);
    return uit;
  }
  const auto n = static_cast<int32_t>(platform::GetLe32(p));
  const uint64_t aanwezig = (bytes.size() - 4) / 4;
  uint64_t lezen = n < 0 ? 0 : static_cast<uint64_t>(n);
  // A file of 14 bytes with count 5 holds (14 - 4) / 4 = 2 ids, so 2 are read and the odd bytes
  // are ignored.
  if (n < 0 || lezen > aanwezig) {
    WriteLog("Bladwijzerbestand beschadigd: " + pad + " noemt " + std::to_string(n) +
             " bladwijzers en bevat er " + std::to_string(aanwezig));
    if (lezen > aanwezig) lezen = aanwezig;
  }
  uit.aantal = static_cast<int32_t>(lezen);
  uit.ids.reserve(lezen);
  for (uint64_t i = 0; i < lezen; ++i) uit.ids.push_back(platform::GetLe32(p + 4 + 4 * i));
  return uit;
}

std::string BladwijzerBytes(std::span<const uint32_t> ids) {
  std::string bytes(4 + 4 * ids.size(), '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  platform::PutLe32(p, static_cast<uint32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) platform::PutLe32(p + 4 + 4 * i, ids[i]);
  return bytes;
}

bool SchrijfBladwijzers(const std::string& pad, std::span<const uint32_t> ids) {
  const std::string bytes = BladwijzerBytes(ids);
  // An earlier write left the file read-only; the mark is lifted before it is replaced.
  if (platform::FileExists(pad)) platform::SetFileAttributes(pad, platform::kAttrNormal);
  const bool gelukt = platform::WriteWholeFileAtomic(pad, bytes.data(), bytes.size());
  if (!gelukt) WriteLog("Bladwijzerbestand niet geschreven: " + pad);
  // Runs after a failed write too, so an old file that is still there gets its mark back.
  if (platform::FileExists(pad)) platform::SetFileAttributes(pad, platform::kAttrReadOnly);
  return gelukt;
}
