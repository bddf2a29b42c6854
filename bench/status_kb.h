// A field of /proc/self/status in KiB (VmRSS, VmHWM): the resident memory
// figures the benchmarks report.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

inline int64_t StatusKb(const char* veld) {
  std::ifstream in("/proc/self/status");
  std::string regel;
  const std::string sleutel = std::string(veld) + ":";
  while (std::getline(in, regel)) {
    if (regel.rfind(sleutel, 0) == 0) return std::atoll(regel.c_str() + sleutel.size());
  }
  return 0;
}
