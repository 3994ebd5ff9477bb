// The web pages' writer: names made safe for HTML, and numbers grouped as the game shows them.
#include "server/web_pages.h"

#include <gtest/gtest.h>

#include "server/sqlite_score_store.h"
#include "tests/server/server_fixture.h"

namespace {

TEST(WebPages, NumbersAreGroupedByThousands) {
  const struct {
    uint64_t value;
    const char* text;
  } cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {4294967295u, "4,294,967,295"}};
  for (const auto& c : cases) EXPECT_EQ(groupThousands(c.value), c.text);
}

class ScoresPageTest : public TempFolderTest {};

TEST_F(ScoresPageTest, NamesAreEscapedWhateverTheDatabaseHolds) {
  // The server never accepts such a name, but a database written by other means may hold one.
  SqliteScoreStore store(dbPath());
  ASSERT_TRUE(store.insertMany(
      {Submission{2, 5, 1234567, "<b>Tom & \"Jo's\"</b>"}, Submission{2, 3, 10, "PLAIN"}}));
  const std::string html = scoresPage(store, "2");
  EXPECT_NE(html.find("&lt;b&gt;Tom &amp; &quot;Jo&#39;s&quot;&lt;/b&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("1,234,567"), std::string::npos);
  EXPECT_LT(html.find("1,234,567"), html.find("PLAIN"));  // best first
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_TRUE(scoresPage(store, "4").empty());
  EXPECT_TRUE(scoresPage(store, "").empty());
}

}  // namespace
