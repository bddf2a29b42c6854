// The MD5 digest (RFC 1321) that names a match request by its body. Written
// here rather than taken from a library: the online matching needs nothing
// else of one. Pure; safe from any thread.
#pragma once

#include <string>
#include <string_view>

// The digest of the bytes as 32 lower-case hexadecimal digits, two per
// digest byte in digest order. An empty text is digested as zero bytes.
std::string Md5Hex(std::string_view bytes);
