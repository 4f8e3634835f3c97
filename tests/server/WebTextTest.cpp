/*
 * Checks the text helpers for web output: raw single-byte names turned into UTF-8 for display,
 * HTML and URL escaping, and lower-cased search keys with escaped LIKE patterns.
 */
#include "WebText.h"
#include <gtest/gtest.h>

using namespace scores;

TEST(WebTextTest, AnyBytesBecomeSafeText) {
    struct Case {
        std::string bytes, shown;
    };
    const Case cases[] = {
        {"Ann", "Ann"},
        {"Jos\xE9", "Jos\xC3\xA9"},                       // é
        {"\x80\x8A\x9F", "\xE2\x82\xAC\xC5\xA0\xC5\xB8"}, // € Š Ÿ
        {"a\x81"
         "b",
         "a\xEF\xBF\xBD"
         "b"}, // unassigned: U+FFFD
        {std::string("\0\n\x7F", 3), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"<&>", "<&>"}, // escaped for HTML apart
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayText(c.bytes), c.shown);
    EXPECT_EQ(HtmlEscape("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    EXPECT_EQ(UrlEncode("Jos\xC3\xA9 &a=b"), "Jos%C3%A9%20%26a%3Db");
}

TEST(WebTextTest, SearchKeysFoldCase) {
    EXPECT_EQ(SearchKey("\xC9LODIE \x8A\x8C"), "\xC3\xA9lodie \xC5\xA1\xC5\x93"); // ÉLODIE ŠŒ
    EXPECT_EQ(SearchKeyOfUtf8("\xC3\x89Lo"), "\xC3\xA9lo");
    EXPECT_EQ(SearchKey("\xD7"), "\xC3\x97") << "× has no lower case";
    // Percent, underscore and backslash each get a backslash in front, and the whole pattern is
    // wrapped in percent signs so it matches anywhere in a value.
    EXPECT_EQ(LikePattern("5%_\\"), "%5\\%\\_\\\\%");
}
