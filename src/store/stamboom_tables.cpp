/*
 * Builds the suffix list from the tables themselves, so an entry added to one of them is included
 * without a change here.
 */
#include "store/stamboom_tables.h"

#include "records/text_pools.h"

std::vector<std::string> StamboomSuffixen() {
  std::vector<std::string> s = {kSuffixHeader};
  for (const auto& r : kRecordBestanden) s.push_back(r.suffix);
  for (const auto& i : kIndexBestanden) s.push_back(i.suffix);
  for (const auto& p : kPools) s.push_back(p.suffix);
  s.push_back(kSuffixGroeplijst);
  s.push_back(kSuffixNotities);
  s.push_back(kSuffixBladwijzers);
  return s;
}
