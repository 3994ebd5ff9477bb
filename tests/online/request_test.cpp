// The bytes of a score submission: the form body, its enciphering and the request text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "online/form_encoding.h"
#include "online/net_online_scores.h"
#include "online/payload_cipher.h"
#include "online/protocol_constants.h"

namespace {

// The host name reappears in the request's Host header below.
std::shared_ptr<NetOnlineScores> offlineService() {
  return NetOnlineScores::create(ServerEndpoint{"scores.example", 80, 10000});
}

// Resets first, so the body holds only these five fields in this order. "PLAYER ONE!" shows a
// space becoming '+' and '!' becoming %21.
void addExampleGame(PHPBackend& backend) {
  backend.resetRequest();
  backend.addTextField("gid", "tessellix");
  backend.addNumberField("dif", 1);
  backend.addNumberField("lvl", 7);
  backend.addTextField("arg", "PLAYER ONE!");
  backend.addNumberField("int", 123456);
}

TEST(SubmissionRequest, ExampleGameBeforeAndAfterEnciphering) {
  auto service = offlineService();
  addExampleGame(*service);
  const std::string plain = "gid=tessellix&dif=1&lvl=7&arg=PLAYER+ONE%21&int=123456";
  EXPECT_EQ(service->body(), plain);

  // Building the request enciphers the body in place. body() afterwards returns the data= form, so
  // the plain text has to be read before this call.
  const std::string request = service->buildRequestText();
  const std::string body =
      "data=d4f7f5b6eee8e2ffbad4e6e5f3a0badaf8acbabce1e7e0e28facedf9e1e3e3d2d0d2dfdfbac391fdaf"
      "bebaa0b7ddeaacbaa8bea5b9e9";
  // Five bytes of "data=" plus two hex digits per plain byte: the 54-byte plain body gives 5 + 108
  // = 113, the Content-Length below.
  ASSERT_EQ(body.size(), 5 + 2 * plain.size());
  EXPECT_EQ(request,
            "POST /backend/backend.php HTTP/1.1\r\n"
            "Host: scores.example\r\n"
            "User-Agent: Tessellix/1.0\r\n"
            "Accept: application/octet-stream\r\n"
            "Accept-Encoding: identity\r\n"
            "Connection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: 113\r\n"
            "\r\n" +
                body);
  EXPECT_EQ(service->body(), body);
}

// The service's own submission: the five fields as always, and the game's record as a sixth
// when there is one; nothing else in the request changes.
TEST(SubmissionRequest, TheRecordTravelsAsASixthFieldOnlyWhenThereIsOne) {
  auto service = offlineService();
  // The starter drops the work it is handed and returns false, so the submission only builds its
  // body, which is then read.
  service->setThreadStarterForTesting([](std::function<void()>) { return false; });

  // An empty record adds no rec field. The gid field is supplied by the service, not by the
  // submission.
  service->submitScoreAndFetchList(ScoreSubmission{2, 3, 98765, "ZOE", ""});
  EXPECT_EQ(service->body(), "gid=tessellix&dif=2&lvl=3&arg=ZOE&int=98765");

  // The second submission starts from an empty body and keeps nothing of the first. Its 57-byte
  // plain body gives 5 + 114 = 119 bytes.
  service->submitScoreAndFetchList(ScoreSubmission{2, 3, 98765, "ZOE", "T1m2a9b4u"});
  const std::string plain = "gid=tessellix&dif=2&lvl=3&arg=ZOE&int=98765&rec=T1m2a9b4u";
  EXPECT_EQ(service->body(), plain);
  const std::string request = service->buildRequestText();
  const std::string body =
      "data=d4f7f5b6eee8e2ffbad4e6e5f3a0badaf8acb9bce1e7e0e28bacedf9e1e3e9d1d4adf3e3e5b1e680bdba"
      "bea0acd6fdacdfabe0a3ede6dabef9";
  ASSERT_EQ(body.size(), 5 + 2 * plain.size());
  EXPECT_EQ(request,
            "POST /backend/backend.php HTTP/1.1\r\n"
            "Host: scores.example\r\n"
            "User-Agent: Tessellix/1.0\r\n"
            "Accept: application/octet-stream\r\n"
            "Accept-Encoding: identity\r\n"
            "Connection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: 119\r\n"
            "\r\n" +
                body);
}

TEST(SubmissionRequest, CipherRoundTripsAndStaysInTheHighHalf) {
  const std::string plain = "gid=tessellix&dif=3&lvl=12&arg=A%2e+B&int=4294967295";
  const std::string hex = encipherPayload(plain, protocol::kPayloadKey);
  ASSERT_EQ(hex.size(), 2 * plain.size());
  // Comparing characters works because hex letters sort after '8' in ASCII. So a first digit of 8
  // to f in each pair means every enciphered byte has its top bit set.
  for (size_t i = 0; i < hex.size(); i += 2) EXPECT_GE(hex[i], '8') << "pair " << i / 2;
  EXPECT_EQ(decipherPayload(hex, protocol::kPayloadKey), plain);

  // Refused cases: an odd digit count, non-hex digits, and a space inside the pairs.
  for (const char* bad : {"8", "8g", "zz80", "80 1"}) {
    EXPECT_FALSE(decipherPayload(bad, protocol::kPayloadKey).has_value()) << bad;
  }
}

TEST(SubmissionRequest, FormTextEscapesEverythingButLettersAndDigits) {
  struct Case {
    std::string text;
    std::string encoded;
  } cases[] = {
      {"AZaz09", "AZaz09"},
      {"A B", "A+B"},
      {"MR. X!", "MR%2e+X%21"},
      // Bytes outside printable ASCII (possible only through an altered player file) still give
      // exactly two digits, so the body stays decodable.
      {"\n\x7f", "%0a%7f"},
      {"\xe9", "%e9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string body;
    appendFormText(body, c.text);
    EXPECT_EQ(body, c.encoded);
    // The parser needs name=value fields and refuses an empty body, so a name is put in front.
    // Decoding must give back the text exactly, the empty text included.
    auto fields = parseFormBody("k=" + body);
    ASSERT_TRUE(fields.has_value()) << c.encoded;
    EXPECT_EQ(fields->at(0).second, c.text);
  }
  std::string number;
  // The largest 32-bit unsigned value is written in plain decimal, with no sign or grouping.
  appendFormNumber(number, 4294967295u);
  EXPECT_EQ(number, "4294967295");
}

TEST(SubmissionRequest, FormBodyParserRejectsBrokenFields) {
  // Refused in turn: no fields, no '=', an empty name, a trailing '&', a cut-off escape, a non-hex
  // escape, and an empty field between two '&'.
  for (const char* bad : {"", "a", "=1", "a=1&", "a=%4", "a=%zz", "a=1&&b=2"}) {
    EXPECT_FALSE(parseFormBody(bad).has_value()) << bad;
  }
  // An empty value is accepted, and '+' decodes to a space.
  auto fields = parseFormBody("a=1&b=&c=x+y");
  ASSERT_TRUE(fields.has_value());
  ASSERT_EQ(fields->size(), 3u);
  EXPECT_EQ(fields->at(1).second, "");
  EXPECT_EQ(fields->at(2).second, "x y");
}

TEST(SubmissionRequest, ResetStartsAnEmptyBodyAndFieldsAreJoined) {
  auto service = offlineService();
  EXPECT_EQ(service->state(), RequestState::Ready);
  EXPECT_EQ(service->errorCode(), 0);
  EXPECT_STREQ(service->errorMessage(), "No error.");
  service->addNumberField("a", 1);
  service->addTextField("b", "x");
  // Fields are joined by '&' with none before the first. resetRequest empties the body, so the
  // next field starts afresh.
  EXPECT_EQ(service->body(), "a=1&b=x");
  service->resetRequest();
  EXPECT_EQ(service->body(), "");
  service->addNumberField("c", 2);
  EXPECT_EQ(service->body(), "c=2");
}

}  // namespace
