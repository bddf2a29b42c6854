// Encoding and decoding of the fixed records of a family tree. Every record
// type lists its fields once, in a static Velden(record, visitor) function
// that passes each field's name, byte offset and member to the visitor; the
// encoder, the decoder and the field table are all built from that one list.
// Bytes go through the little-endian helpers of platform, never through a
// cast of the record; a record that lies in memory as in its file is read
// by a copy of its bytes.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "app/exception.h"
#include "platform/endian.h"

namespace record_codec {

// One field as the layout tests and the error messages see it.
struct Veld {
  std::string naam;
  size_t offset;
  size_t size;
};

inline void Get(const platform::ByteReader& r, size_t off, uint8_t& v) { v = r.U8(off); }
inline void Get(const platform::ByteReader& r, size_t off, uint16_t& v) { v = r.U16(off); }
inline void Get(const platform::ByteReader& r, size_t off, int16_t& v) { v = r.I16(off); }
inline void Get(const platform::ByteReader& r, size_t off, uint32_t& v) { v = r.U32(off); }
inline void Get(const platform::ByteReader& r, size_t off, int32_t& v) { v = r.I32(off); }
inline void Get(const platform::ByteReader& r, size_t off, uint64_t& v) { v = r.U64(off); }
template <class C, size_t N>
requires(sizeof(C) == 1) inline void Get(const platform::ByteReader& r, size_t off,
                                         std::array<C, N>& v) {
  r.Bytes(off, v.data(), N);
}

inline void Put(platform::ByteWriter& w, size_t off, uint8_t v) { w.U8(off, v); }
inline void Put(platform::ByteWriter& w, size_t off, uint16_t v) { w.U16(off, v); }
inline void Put(platform::ByteWriter& w, size_t off, int16_t v) { w.I16(off, v); }
inline void Put(platform::ByteWriter& w, size_t off, uint32_t v) { w.U32(off, v); }
inline void Put(platform::ByteWriter& w, size_t off, int32_t v) { w.I32(off, v); }
inline void Put(platform::ByteWriter& w, size_t off, uint64_t v) { w.U64(off, v); }
template <class C, size_t N>
requires(sizeof(C) == 1) inline void Put(platform::ByteWriter& w, size_t off,
                                         const std::array<C, N>& v) {
  w.Bytes(off, v.data(), N);
}

// The fields of a record type in declaration order.
template <class Rec>
std::vector<Veld> Velden() {
  std::vector<Veld> velden;
  Rec rec{};
  Rec::Velden(rec, [&](const char* naam, size_t off, auto& v) {
    velden.push_back({naam, off, sizeof(v)});
  });
  return velden;
}

// Whether a record lies in memory as in its file: every field at its own
// offset, no padding, a little-endian machine. Such a record is read by a
// plain copy of its bytes, which gives what the field-by-field reading
// gives.
template <class Rec>
bool ZelfdeIndeling() {
  if constexpr (std::endian::native != std::endian::little ||
                !std::has_unique_object_representations_v<Rec> || sizeof(Rec) != Rec::kSize ||
                !std::is_trivially_copyable_v<Rec>) {
    return false;
  } else {
    static const bool zelfde = [] {
      Rec rec{};
      bool ok = true;
      Rec::Velden(rec, [&](const char*, size_t off, auto& v) {
        ok = ok &&
             reinterpret_cast<const std::byte*>(&v) - reinterpret_cast<const std::byte*>(&rec) ==
                 static_cast<std::ptrdiff_t>(off);
      });
      return ok;
    }();
    return zelfde;
  }
}

// Reads a record from the first Rec::kSize bytes of bytes. A shorter input is
// refused with an exception that names the table (its alias) and the first
// field that does not fit.
template <class Rec>
Rec Decode(std::span<const uint8_t> bytes, const std::string& alias) {
  Rec rec{};
  if (bytes.size() < Rec::kSize) {
    std::string veld;
    Rec::Velden(rec, [&](const char* naam, size_t off, auto& v) {
      if (veld.empty() && off + sizeof(v) > bytes.size()) veld = naam;
    });
    throw Exception("Record te kort in " + alias + " (" + std::to_string(bytes.size()) + " van " +
                    std::to_string(Rec::kSize) + " bytes), veld " + veld);
  }
  if (ZelfdeIndeling<Rec>()) {
    std::memcpy(static_cast<void*>(&rec), bytes.data(), Rec::kSize);
    return rec;
  }
  const platform::ByteReader r(bytes.first(Rec::kSize));
  Rec::Velden(rec, [&](const char*, size_t off, auto& v) { Get(r, off, v); });
  return rec;
}

// Writes a record into exactly Rec::kSize bytes.
template <class Rec>
std::array<uint8_t, Rec::kSize> Encode(const Rec& rec) {
  std::array<uint8_t, Rec::kSize> out{};
  platform::ByteWriter w(out);
  Rec::Velden(rec, [&](const char*, size_t off, const auto& v) { Put(w, off, v); });
  return out;
}

}  // namespace record_codec
