// Checks the score server applies to a request body before anything is stored.
#include <gtest/gtest.h>

#include <string>

#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "server/submission_decoder.h"

namespace {

// Wraps a plain query string the way the game's request carries it: enciphered with the protocol
// key and sent as the single outer field data.
std::string enciphered(const std::string& plain) {
  return "data=" + encipherPayload(plain, protocol::kPayloadKey);
}

// The name is form-decoded before its checks: "+" becomes a space and %21 becomes "!", giving
// "PLAYER ONE!".
TEST(SubmissionDecoder, AcceptsWhatTheGameSends) {
  const auto s =
      decodeSubmission(enciphered("gid=tessellix&dif=1&lvl=7&arg=PLAYER+ONE%21&int=123456"));
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->mode, 1);
  EXPECT_EQ(s->level, 7);
  EXPECT_EQ(s->score, 123456u);
  EXPECT_EQ(s->name, "PLAYER ONE!");

  // Field order is free; the extremes of every range pass.
  const auto edge = decodeSubmission(
      enciphered("int=4294967295&arg=A.B+C%21%2e0123456&lvl=127&dif=3&gid=tessellix"));
  // These are the upper bounds: score 4294967295 is the largest 32-bit value, level 127 and mode 3
  // are the highest accepted, and the decoded name "A.B C!.0123456" has 14 characters, one fewer
  // than the refused "name of 15". Lowercase %2e decodes to a dot.
  ASSERT_TRUE(edge.has_value());
  EXPECT_EQ(edge->score, 4294967295u);
  EXPECT_EQ(edge->name, "A.B C!.0123456");
  // With no rec field the record stays empty rather than being set to an empty string.
  EXPECT_FALSE(edge->record.has_value());

  // The game's record comes as a sixth field, taken as it is.
  const auto recorded =
      decodeSubmission(enciphered("gid=tessellix&dif=1&lvl=7&arg=BOB&int=5&rec=Ab09zZ"));
  // The record is not form-decoded: the cases below refuse a plus or a percent escape in it.
  ASSERT_TRUE(recorded.has_value());
  EXPECT_EQ(recorded->record, "Ab09zZ");
}

TEST(SubmissionDecoder, RefusesEveryMalformedBody) {
  const std::string good = "gid=tessellix&dif=1&lvl=7&arg=BOB&int=5";
  // The good body enciphered, used to build outer-field faults whose inner payload would pass on
  // its own.
  const std::string goodHex = encipherPayload(good, protocol::kPayloadKey);
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"empty", ""},
      {"no outer field", goodHex},
      {"other outer field", "date=" + goodHex},
      {"empty payload", "data="},
      {"odd length", "data=" + goodHex.substr(1)},
      {"not hexadecimal", "data=" + goodHex.substr(0, goodHex.size() - 2) + "zz"},
      {"second outer field", "data=" + goodHex + "&x=1"},
      {"plain text not enciphered", "data=" + good},
      {"low half bytes", "data=" + std::string(40, '0')},
      {"wrong game id", enciphered("gid=other&dif=1&lvl=7&arg=BOB&int=5")},
      {"missing field", enciphered("gid=tessellix&dif=1&lvl=7&arg=BOB")},
      {"repeated field", enciphered("gid=tessellix&dif=1&dif=1&lvl=7&arg=BOB&int=5")},
      {"unknown field", enciphered(good + "&x=1")},
      {"mode 0", enciphered("gid=tessellix&dif=0&lvl=7&arg=BOB&int=5")},
      {"mode 4", enciphered("gid=tessellix&dif=4&lvl=7&arg=BOB&int=5")},
      {"level 0", enciphered("gid=tessellix&dif=1&lvl=0&arg=BOB&int=5")},
      {"level 128", enciphered("gid=tessellix&dif=1&lvl=128&arg=BOB&int=5")},
      {"negative score", enciphered("gid=tessellix&dif=1&lvl=7&arg=BOB&int=-5")},
      {"score past 32 bits", enciphered("gid=tessellix&dif=1&lvl=7&arg=BOB&int=4294967296")},
      {"score with a sign", enciphered("gid=tessellix&dif=1&lvl=7&arg=BOB&int=%2b5")},
      {"empty score", enciphered("gid=tessellix&dif=1&lvl=7&arg=BOB&int=")},
      {"empty name", enciphered("gid=tessellix&dif=1&lvl=7&arg=&int=5")},
      {"name of 15", enciphered("gid=tessellix&dif=1&lvl=7&arg=ABCDEFGHIJKLMNO&int=5")},
      {"lowercase name", enciphered("gid=tessellix&dif=1&lvl=7&arg=bob&int=5")},
      {"name with a comma", enciphered("gid=tessellix&dif=1&lvl=7&arg=B%2cB&int=5")},
      {"name with a NUL", enciphered("gid=tessellix&dif=1&lvl=7&arg=B%00B&int=5")},
      {"broken escape", enciphered("gid=tessellix&dif=1&lvl=7&arg=B%2&int=5")},
      {"empty record", enciphered(good + "&rec=")},
      {"repeated record", enciphered(good + "&rec=A1&rec=A1")},
      {"record with a space", enciphered(good + "&rec=A+1")},
      {"record with an escaped byte", enciphered(good + "&rec=A%2e1")},
      {"record without the score", enciphered("gid=tessellix&dif=1&lvl=7&arg=BOB&rec=A1")},
  };
  // Every case must be refused, and must also leave a non-empty reason in the out-parameter, so no
  // refusal goes without a stated cause.
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(decodeSubmission(c.body, &why).has_value()) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

}  // namespace
