/*
 * Tests ReadShellLink on one complete link held in memory as bytes. With makes copies that differ
 * from it in a single byte, which either selects another valid reading or damages one field. The
 * accepted variants are compared on both resulting paths, the damaged ones on the exact error
 * text. The offsets used are tied to the layout of kLink, so a change to its bytes means
 * recomputing them.
 */
#include "app/shell_link.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A link with an item list, link info (8-bit short path and UTF-16 long
// path), a name and a relative path, as Windows writes them.
const std::string kLink(
    "\x4C\x00\x00\x00\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46\x8F\x00\x00"
    "\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00"
    "\x00\x00\x00\x00\x06\x00\x04\x00\x41\x00\x00\x00\x82\x00\x00\x00\x24\x00\x00\x00\x01\x00\x00"
    "\x00"
    "\x24\x00\x00\x00\x34\x00\x00\x00\x00\x00\x00\x00\x41\x00\x00\x00\x4E\x00\x00\x00\x68\x00\x00"
    "\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x43\x3A\x5C\x53\x54\x41\x4D"
    "\x42"
    "\x4F\x7E\x31\x5C\x00\x52\x41\x50\x50\x4F\x52\x7E\x31\x2E\x48\x53\x4A\x00\x43\x00\x3A\x00\x5C"
    "\x00"
    "\x53\x00\x74\x00\x61\x00\x6D\x00\x62\x00\x6F\x00\x6F\x00\x6D\x00\x5C\x00\x00\x00\x52\x00\x61"
    "\x00"
    "\x70\x00\x70\x00\x6F\x00\x72\x00\x74\x00\xE9\x00\x2E\x00\x68\x00\x73\x00\x6A\x00\x00\x00\x07"
    "\x00"
    "\x52\x00\x61\x00\x70\x00\x70\x00\x6F\x00\x72\x00\x74\x00\x13\x00\x2E\x00\x2E\x00\x5C\x00\x52"
    "\x00"
    "\x61\x00\x70\x00\x70\x00\x6F\x00\x72\x00\x74\x00\x65\x00\x6E\x00\x5C\x00\x78\x00\xE9\x00\x2E"
    "\x00"
    "\x68\x00\x73\x00\x6A\x00",
    270);

// The item list takes 8 bytes: a two-byte size holding 6, then those 6 bytes. Link info therefore
// starts at offset 84.
constexpr size_t kLinkInfo = 76 + 8;  // after the header and the item list

// The offset is not checked and must lie below kLink.size(), which is 270.
std::string With(size_t offset, char byte) {
  std::string bytes = kLink;
  bytes[offset] = byte;
  return bytes;
}

TEST(ShellLink, ReadsBothPaths) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string local;
    std::string relative;
  };
  // The local path is joined from two stored parts, "C:\Stamboom\" and the file name, and comes
  // out as UTF-8. Byte 20 holds the flags: 0x8F becomes 0x87, which clears only bit 0x08, the
  // relative path.
  const Case cases[] = {
      {"long paths", kLink, "C:\\Stamboom\\Rapport\xC3\xA9.hsj", "..\\Rapporten\\x\xC3\xA9.hsj"},
      // An older link-info header holds only the 8-bit paths.
      {"short paths", With(kLinkInfo + 4, 0x1C), "C:\\STAMBO~1\\RAPPOR~1.HSJ",
       "..\\Rapporten\\x\xC3\xA9.hsj"},
      // Without the relative-path flag the string is not read.
      {"no relative path", With(20, '\x87'), "C:\\Stamboom\\Rapport\xC3\xA9.hsj", ""},
  };
  for (const auto& c : cases) {
    ShellLink link;
    std::string error;
    // Stops the test on failure, since the paths mean nothing after a refused read.
    ASSERT_TRUE(ReadShellLink(c.bytes, link, error)) << c.what << ": " << error;
    EXPECT_EQ(link.local_path, c.local) << c.what;
    EXPECT_EQ(link.relative_path, c.relative) << c.what;
  }
}

TEST(ShellLink, DamagedOrCutLinksAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;
  };
  // Most patches raise the high byte of a little-endian size or offset. At 77 the item list size
  // goes from 6 to 0x7F06, or 32518 bytes, far more than the file has. At size() - 40 the low byte
  // of the relative path's length is hit: 19 characters become 127, needing 254 bytes where 38
  // remain.
  const Case cases[] = {
      {"header size", With(0, 0x4D), "geen snelkoppeling (kop onjuist)"},
      {"class id", With(4, 0x02), "geen snelkoppeling (klasse onjuist)"},
      {"item list past the end", With(77, '\x7F'), "snelkoppeling afgebroken (itemlijst)"},
      {"link info past the end", With(kLinkInfo + 1, '\x7F'),
       "snelkoppeling beschadigd (doelinformatie)"},
      {"path offset past the block", With(kLinkInfo + 28 + 1, '\x7F'),
       "snelkoppeling beschadigd (doelinformatie)"},
      {"relative path past the end", With(kLink.size() - 40, '\x7F'),
       "snelkoppeling afgebroken (relatief pad)"},
  };
  for (const auto& c : cases) {
    ShellLink link;
    std::string error;
    EXPECT_FALSE(ReadShellLink(c.bytes, link, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  // Every cut of the file is refused, and none reads past its end.
  for (size_t n = 0; n < kLink.size(); ++n) {
    ShellLink link;
    std::string error;
    // The relative path ends exactly on the last byte, so even the cut at 269 leaves it
    // incomplete.
    EXPECT_FALSE(ReadShellLink(std::string_view(kLink).substr(0, n), link, error)) << n;
  }
}

}  // namespace
