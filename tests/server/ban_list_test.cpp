// Which submissions a set of bans refuses, and which ban texts the operator may write.
#include <gtest/gtest.h>

#include "server/ban_list.h"

namespace {

TEST(BanList, NamesAndAddressRangesRefuseTheirSendersOnly) {
  const std::vector<Ban> bans = {*makeBan(Ban::Kind::Name, "bad boy"),
                                 *makeBan(Ban::Kind::Address, "192.0.2.7"),
                                 *makeBan(Ban::Kind::Address, "198.51.100.0/24"),
                                 *makeBan(Ban::Kind::Address, "2001:db8:1::/48")};
  struct Case {
    std::string name;
    std::string address;
    bool banned;
  };
  const std::vector<Case> cases = {
      {"BAD BOY", "203.0.113.1", true},         // the name, from anywhere
      {"BAD BOYS", "203.0.113.1", false},       // a longer name holding it
      {"PLAYER", "192.0.2.7", true},            // the single address
      {"PLAYER", "192.0.2.8", false},           // its neighbour
      {"PLAYER", "198.51.100.255", true},       // the last address of the range
      {"PLAYER", "198.51.101.0", false},        // the first past it
      {"PLAYER", "::ffff:198.51.100.9", true},  // an IPv4 client seen through an IPv6 socket
      {"PLAYER", "2001:db8:1:ffff::1", true},
      {"PLAYER", "2001:db8:2::1", false},
      {"PLAYER", "", false},  // no address known
      {"PLAYER", "not an address", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isBanned(bans, c.name, c.address), c.banned) << c.name << " from " << c.address;
  }
  EXPECT_FALSE(isBanned({}, "BAD BOY", "192.0.2.7"));
}

TEST(BanList, BanTextsAreCheckedAndNamesTakenInUpperCase) {
  EXPECT_EQ(makeBan(Ban::Kind::Name, "Mr. x!")->value, "MR. X!");
  EXPECT_EQ(makeBan(Ban::Kind::Address, "10.0.0.0/8")->value, "10.0.0.0/8");
  for (const char* name : {"", "FIFTEEN LETTERS", "UNDER_SCORE", "TAB\t"}) {
    EXPECT_FALSE(makeBan(Ban::Kind::Name, name)) << name;
  }
  for (const char* address : {"", "10.0.0.0/33", "10.0.0", "host.example", "2001:db8::/129"}) {
    EXPECT_FALSE(makeBan(Ban::Kind::Address, address)) << address;
  }
}

}  // namespace
