/*
 * Both readers work on the view from Inhoud and move position on only after a full read, so a
 * failed call can be repeated.
 */
#include "store/packed_file.h"

#include <cstring>

#include "platform/endian.h"

bool PackedFile::Read(void* buffer, size_t n) {
  const std::span<const uint8_t> bytes = Inhoud();
  // Testing position first keeps the unsigned subtraction from wrapping; position + n could
  // overflow.
  if (position > bytes.size() || n > bytes.size() - position) return false;
  if (n > 0) std::memcpy(buffer, bytes.data() + position, n);
  position += n;
  return true;
}

bool PackedFile::ReadSlot(uint32_t& status, std::span<uint8_t> record) {
  const std::span<const uint8_t> bytes = Inhoud();
  if (position > bytes.size() || 4 + record.size() > bytes.size() - position) return false;
  status = platform::GetLe32(bytes.data() + position);
  if (!record.empty()) std::memcpy(record.data(), bytes.data() + position + 4, record.size());
  position += 4 + record.size();
  return true;
}
