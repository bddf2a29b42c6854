// The exception the storage layer and the engines throw. The message is a
// Dutch program text (Windows-1252 bytes) that is shown to the user as it is.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A write the disk refused (full, read-only, no permission, an I/O error):
// nothing is damaged, and what the step had to write from stays as it was
// for a later try.
class SchrijfFout : public Exception {
 public:
  using Exception::Exception;
};
