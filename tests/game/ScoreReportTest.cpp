/*
 * Checks ScoreReport. Build writes the fields in the fixed order type, name, score, key, p, add,
 * z, with zeros after "z=" that bring the length to a multiple of 5. Encode turns that text into
 * letters through BitCodec with no leading digit. Parse and Decode must give back the same report,
 * even when names or countries contain '|' or copies of field names. They must refuse any text or
 * letters that do not have exactly the built layout.
 */
#include "game/ScoreReport.h"
#include "game/BitCodec.h"
#include <climits>
#include <gtest/gtest.h>

namespace {

// Sets every field but Key, which keeps its default; the built text shows that default as "K".
TScoreReport Report(int type, std::string name, int score, std::string token, std::string country) {
    TScoreReport r;
    r.Type = type;
    r.Name = std::move(name);
    r.Score = score;
    r.Token = std::move(token);
    r.Country = std::move(country);
    return r;
}

} // namespace

TEST(ScoreReportTest, BuildsTheAgreedLayout) {
    const std::string text = ScoreReport::Build(Report(1, "Ann", 4321, "tok", "NO"));
    // Without padding the text is 48 characters, so "z=00" brings it to 50, ten groups of 5 and 80
    // letters.
    EXPECT_EQ(text, "type=1|name=Ann|score=4321|key=K|p=tok|add=NO|z=00");
    // 5 characters are 40 bits, 8 letters; no digit is put in front.
    const std::string letters = ScoreReport::Encode(text);
    EXPECT_EQ(letters.size(), text.size() / 5 * 8);
    EXPECT_EQ(BitCodec::DecodeBytes(BitCodec::DecodeGroups(letters)), text);
}

TEST(ScoreReportTest, DecodeIsTheInverseOfBuildAndEncode) {
    const TScoreReport cases[] = {
        Report(0, "Ann", 4321, "tok", "NO"),
        Report(2, "", 0, "", ""),
        Report(1, "A|B C", 12345, "0123abcd", "Sk\xF6vde|SE"), // '|' as typed, é-type bytes
        Report(0, "x=|name=", 1, "t", "|add=|z=0"),            // look-alikes of the fields
        Report(0, "|score=7|key=K", 5, "t", "z"),              // half a field run in a name
        Report(1, "Jos\xE9 <script>", INT_MAX, "t",
               "Espa\xF1"
               "a"),
        Report(2, std::string("\x00\x01\xFF", 3), -40, "t", "0000"),
        Report(7, "ends in zero0", 100, "t", "|z="),
    };
    for (const TScoreReport& r : cases) {
        SCOPED_TRACE(r.Name + " / " + r.Country);
        const std::string text = ScoreReport::Build(r);
        // Every case must come out at a multiple of 5 characters, whatever the lengths of its
        // name, token and country.
        EXPECT_EQ(text.size() % 5, 0u);
        EXPECT_EQ(ScoreReport::Parse(text), r);
        EXPECT_EQ(ScoreReport::Decode(ScoreReport::Encode(text)), r);
    }
    // Other key letters travel too: checking them is the server's business.
    TScoreReport other = Report(0, "a", 1, "t", "b");
    // A key other than the default must come back as it was, so Parse does not insist on 'K'.
    other.Key = 'Q';
    EXPECT_EQ(ScoreReport::Decode(ScoreReport::Encode(ScoreReport::Build(other))), other);
}

TEST(ScoreReportTest, TextsNotLaidOutAsBuiltAreRefused) {
    const std::string good = ScoreReport::Build(Report(1, "Ann", 4321, "tok", "NO"));
    ASSERT_TRUE(ScoreReport::Parse(good));
    // Most of these lines keep a length that is a multiple of 5, so the field each one changes is
    // what Parse must refuse, not the length.
    const char* bad[] = {
        "",
        "type=1|name=Ann|score=4321|key=K|p=tok|add=NO|z=0",     // one padding zero short
        "type=1|name=Ann|score=4321|key=K|p=tok|add=NO|z=00000", // one too many
        "type=1|name=Ann|score=4321|key=K|p=tok|add=NO|z=x0",
        "type=1|name=Ann|score=4321|key=K|p=tok|add=NO|y=00",
        "typ=1|name=Ann|score=4321|key=K|p=tok|add=NO|z=000",
        "type=|name=Ann|score=4321|key=K|p=tok|add=NO|z=000",
        "type=01|name=Ann|score=432|key=K|p=tok|add=NO|z=00", // not as a number is written
        "type=1|nam=Ann|score=4321|key=K|p=tok|add=NO|z=000",
        "type=1|name=Ann|score=43x1|key=K|p=tok|add=NO|z=00",
        "type=1|name=Ann|score=+4321|key=K|p=tok|add=NO|z=0",
        "type=1|name=Ann|score=-0|key=K|p=tok|add=NO|z=0000",
        "type=1|name=Ann|score=|key=K|p=tok|add=NO|z=000",
        "type=1|name=Ann|score=4321|key=KK|p=tok|add=NO|z=0",
        "type=1|name=Ann|score=4321|key=|p=tok|add=NO|z=000",
        "type=1|name=Ann|score=4321|key=K|p=tok|ad=NO|z=0000",
        "type=1|name=Ann|score=99999999999|key=K|p=t|add=|z=0", // beyond int
        "type=1|name=Ann|z=00",
    };
    for (const char* text : bad) EXPECT_EQ(ScoreReport::Parse(text), std::nullopt) << text;

    const std::string letters = ScoreReport::Encode(good);
    // Each damaged string must give nullopt rather than a wrong report: a letter dropped or added,
    // the letters cut to 8, one letter replaced by '0' or 'i', sixteen 'A's, which are 80 zero
    // bits or ten zero bytes, and an empty string.
    for (const std::string& damaged :
         {letters.substr(1), letters + "A", letters.substr(0, 8),
          std::string(letters).replace(3, 1, "0"), std::string(letters).replace(3, 1, "i"),
          std::string(16, 'A'), std::string()}) {
        SCOPED_TRACE(damaged);
        EXPECT_EQ(ScoreReport::Decode(damaged), std::nullopt);
    }
}
