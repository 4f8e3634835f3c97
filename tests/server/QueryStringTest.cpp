/*
 * Unit tests for the query parser and the target splitter. They cover how flags, empty values,
 * plus signs and percent escapes decode, and which inputs make Parse return a false result instead
 * of a partial one.
 */
#include "QueryString.h"
#include <gtest/gtest.h>

using scores::QueryString;

TEST(QueryStringTest, FlagsValuesAndEscapes) {
    // The doubled & gives an empty segment that is skipped, whereas an empty name refuses the
    // query; + in a value decodes to a space.
    const auto q = QueryString::Parse("hs&prg=Kelvora&inf=ABC&q=Jos%C3%A9+M&&empty=&a%26b=%3D");
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->Has("hs"));
    EXPECT_EQ(q->Get("hs"), "");
    EXPECT_EQ(q->Get("prg"), "Kelvora");
    EXPECT_EQ(q->Get("q"), "Jos\xC3\xA9 M");
    EXPECT_EQ(q->Get("empty"), "");
    EXPECT_EQ(q->Get("a&b"), "=");
    EXPECT_FALSE(q->Has("show"));
    EXPECT_EQ(QueryString::Parse("type=1&type=2")->Get("type"), "1") << "the first one counts";
    EXPECT_TRUE(QueryString::Parse("")->Fields().empty());
}

TEST(QueryStringTest, RefusesWhatIsNotAQuery) {
    // Truncated or non-hex escapes, a missing name, an overlong name and seventeen fields each
    // refuse the whole string.
    for (const char* bad : {"a=%", "a=%4", "a=%zz", "%g1=1", "=value", "a=1&=2",
                            "averyveryverylongname=1", "a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q"}) {
        EXPECT_FALSE(QueryString::Parse(bad)) << bad;
    }
    EXPECT_TRUE(QueryString::Parse("a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p")) << "16 fields are fine";
}

TEST(QueryStringTest, SplitsTheTarget) {
    // Only the first ? splits the target; any later ? stays in the query part.
    EXPECT_EQ(scores::SplitTarget("/cgi/version.pl?hs&a=?"),
              (std::pair<std::string_view, std::string_view>{"/cgi/version.pl", "hs&a=?"}));
    EXPECT_EQ(scores::SplitTarget("/x").second, "");
}
