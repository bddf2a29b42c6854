/*
 * Checks the lower-case hex text from Md5Hex against fixed digests: for the RFC test strings, for
 * lengths around the 64-byte block, and for a body with bytes outside ASCII.
 */
#include "online/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Geval {
  std::string invoer;
  const char* digest;
};

TEST(Md5Hex, TheSuiteOfRfc1321InLowerCase) {
  const Geval gevallen[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // The left side is a std::string, so the texts are compared and not the pointers.
  for (const Geval& g : gevallen) EXPECT_EQ(Md5Hex(g.invoer), g.digest) << '"' << g.invoer << '"';
}

TEST(Md5Hex, PaddingCrossesIntoASecondBlockFrom56Bytes) {
  // MD5 appends one 0x80 byte and an eight-byte length, so 55 + 1 + 8 = 64 still fits one block,
  // while 56 makes 65 and spills into a second. 63, 64 and 65 step over the block boundary itself.
  const std::pair<size_t, const char*> gevallen[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"},
  };
  for (const auto& [lengte, digest] : gevallen) {
    EXPECT_EQ(Md5Hex(std::string(lengte, 'a')), digest) << lengte << " bytes";
  }
}

TEST(Md5Hex, DigestsTheUtf8BytesAndWritesNoUpperCase) {
  // A body as the queue stores it: UTF-8, "é" as two bytes.
  const std::string digest = Md5Hex("{\"naam\":\"Ren\xC3\xA9\"}");
  EXPECT_EQ(digest, "a109485bd895b073d31eae5207a45ee2");
  EXPECT_EQ(digest.find_first_of("ABCDEF"), std::string::npos);
}

}  // namespace
