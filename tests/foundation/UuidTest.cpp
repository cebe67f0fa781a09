/*
 * Checks UUID generation, formatting and recognition. Random UUIDs go back through the recogniser,
 * while fixed bytes pin the exact text. The recogniser takes either letter case, though generated
 * text must be upper case.
 */
#include "platform/foundation/Uuid.h"

#include <gtest/gtest.h>

#include <set>

namespace gp {
namespace {

TEST(UuidTest, NewUuidsAreCanonicalVersion4AndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string u = newUuid();
    // Ends the test on malformed text, so indexing 14 and 19 below stays inside the 36 characters.
    ASSERT_TRUE(isUuidText(u)) << u;
    for (char c : u) ASSERT_FALSE(c >= 'a' && c <= 'z') << u;  // upper case only
    EXPECT_EQ(u[14], '4') << u;
    EXPECT_NE(std::string("89AB").find(u[19]), std::string::npos) << u;
    seen.insert(u);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

TEST(UuidTest, TextOfGivenBytes) {
  std::array<std::uint8_t, 16> bytes{};
  // Version and variant bits are forced even here: byte 6 turns from 00 into 40, byte 8 from 00
  // into 80.
  EXPECT_EQ(uuidV4Text(bytes), "00000000-0000-4000-8000-000000000000");
  bytes.fill(0xFF);
  EXPECT_EQ(uuidV4Text(bytes), "FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF");
  // Bytes 6 and 8 (49 and 93) already carry those bits, so the text shows all sixteen unchanged.
  const std::array<std::uint8_t, 16> sample = {0xE6, 0x21, 0xE1, 0xF8, 0xC3, 0x6C, 0x49, 0x5A,
                                               0x93, 0xFC, 0x0C, 0x24, 0x7A, 0x3E, 0x6E, 0x5F};
  EXPECT_EQ(uuidV4Text(sample), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

TEST(UuidTest, RecognisesUuidText) {
  for (const char* good : {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                           "e621e1f8-c36c-495a-93fc-0c247a3e6e5f"}) {
    EXPECT_TRUE(isUuidText(good)) << good;
  }
  for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F",
                          "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF",
                          "G621E1F8-C36C-495A-93FC-0C247A3E6E5F", "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",
                          "../../../../etc/passwd-aaaaaaaaaaaaaa"}) {
    EXPECT_FALSE(isUuidText(bad)) << bad;
  }
}

}  // namespace
}  // namespace gp
