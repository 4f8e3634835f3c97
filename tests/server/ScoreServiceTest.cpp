/*
 * Exercises the score service directly, without sockets, on each backend. It covers version
 * answers and their tokens, every acceptance and refusal rule for a report, token reuse and
 * expiry, ranked and filtered tables, escaping of stored text, refusals of bad requests,
 * per-address rate limits and schema versioning. Each test gets a fresh database and a ServiceRig
 * from the fixture, sends reports through Send or hand-built inf values, and reads results back as
 * JSON tables. Time moves only when a test adds to rig->now.
 */
#include "ReportCheck.h"
#include "ScoreServerSupport.h"
#include "game/BitCodec.h"
#include "screens/OnlineScores.h"
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace scores;
using namespace scores::test;

namespace {

class ScoreServiceTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        db = std::make_unique<TestDatabase>(GetParam());
        // GTEST_SKIP here returns before rig is made and the test body is not run, so the tests
        // use rig without checking it.
        if (!db->Missing().empty()) GTEST_SKIP() << db->Missing();
        rig = std::make_unique<ServiceRig>(db->Url());
    }
    nlohmann::json Table(int type, const std::string& extra = "") {
        // The JSON form of the table is asked for; a non-200 answer is reported with its body
        // before the parse.
        const TResponse r = rig->Get(ShowTarget(type, extra + "&format=json"));
        EXPECT_EQ(r.Status, 200) << r.Body;
        return nlohmann::json::parse(r.Body);
    }
    std::vector<std::string> Names(const nlohmann::json& table) {
        std::vector<std::string> names;
        for (const auto& row : table["rows"]) names.push_back(row["name"]);
        return names;
    }
    std::string Letters(const std::string& text) {
        // Turns raw text into inf letters without building a report, so the service gets letters
        // it can decode but whose content is no valid report.
        return BitCodec::EncodeGroups(BitCodec::EncodeBytes(text));
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ServiceRig> rig;
};

} // namespace

TEST_P(ScoreServiceTest, VersionAnswerCarriesATokenInTheFifthField) {
    const TResponse r = rig->Get("/cgi/version.pl?version&prg=Kelvora");
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.Body.substr(0, 3), "OK|");
    const std::string token = OnlineScores::TokenOf(r.Body);
    EXPECT_EQ(token.size(), 44u);
    // Token() makes a second version request, so this compares two separate answers.
    EXPECT_NE(rig->Token(), token); // a new one every time
}

TEST_P(ScoreServiceTest, EveryCheckOfAReport) {
    struct Case {
        const char* what;
        std::function<std::string(ServiceRig&)> inf; // the inf= value sent
        int status;
    };
    // built makes a case's inf from a valid type-1 report with its own fresh token, altered by one
    // lambda. That way each case tests only its change, and no case fails because a token was
    // reused.
    auto built = [](std::function<void(TScoreReport&)> change) {
        return [change](ServiceRig& rig) {
            TScoreReport r = MakeReport(1, "Ann", 4321, "NO");
            r.Token = rig.Token();
            change(r);
            return ScoreReport::Encode(ScoreReport::Build(r));
        };
    };
    auto same = [](TScoreReport&) {};
    const Case cases[] = {
        {"a game's report", built(same), 200},
        {"easy", built([](TScoreReport& r) { r.Type = 0; }), 200},
        {"hard", built([](TScoreReport& r) { r.Type = 2; }), 200},
        {"difficulty 3", built([](TScoreReport& r) { r.Type = 3; }), 400},
        {"difficulty -1", built([](TScoreReport& r) { r.Type = -1; }), 400},
        {"another key letter", built([](TScoreReport& r) { r.Key = 'Q'; }), 400},
        {"lower-case key", built([](TScoreReport& r) { r.Key = 'k'; }), 400},
        {"score 0", built([](TScoreReport& r) { r.Score = 0; }), 200},
        {"highest score", built([](TScoreReport& r) { r.Score = MaxScore; }), 200},
        {"score too high", built([](TScoreReport& r) { r.Score = MaxScore + 1; }), 400},
        {"negative score", built([](TScoreReport& r) { r.Score = -1; }), 400},
        {"empty name", built([](TScoreReport& r) { r.Name.clear(); }), 200},
        {"longest name", built([](TScoreReport& r) { r.Name.assign(MaxNameBytes, 'n'); }), 200},
        {"name too long", built([](TScoreReport& r) { r.Name.assign(MaxNameBytes + 1, 'n'); }),
         400},
        {"longest country", built([](TScoreReport& r) { r.Country.assign(MaxCountryBytes, 'c'); }),
         200},
        {"country too long",
         built([](TScoreReport& r) { r.Country.assign(MaxCountryBytes + 1, 'c'); }), 400},
        {"Windows-1252 letters", built([](TScoreReport& r) { r.Name = "Ren\xE9\x9C \x80|<b>"; }),
         200},
        {"control byte in name", built([](TScoreReport& r) { r.Name = "An\nn"; }), 400},
        {"zero byte in country", built([](TScoreReport& r) { r.Country = std::string("N\0", 2); }),
         400},
        {"unassigned byte", built([](TScoreReport& r) { r.Name = "A\x81"; }), 400},
        {"DEL byte", built([](TScoreReport& r) { r.Country = "\x7F"; }), 400},
        {"no token", built([](TScoreReport& r) { r.Token.clear(); }), 403},
        {"made-up token", built([](TScoreReport& r) { r.Token = std::string(44, 'a'); }), 403},
        {"token changed by one digit",
         built([](TScoreReport& r) { r.Token[20] = r.Token[20] == '0' ? '1' : '0'; }), 403},
        {"not a report", [&](ServiceRig&) { return Letters("hello there!!"); }, 400},
        {"padding missing",
         [&](ServiceRig& rig) {
             // A hand-written report with a valid token but without the padding the case name
             // refers to; it must be refused.
             return Letters("type=1|name=A|score=5|key=K|p=" + rig.Token() + "|add=|z");
         },
         400},
        {"letters outside the alphabet", [](ServiceRig&) { return std::string("ABCDEFG0"); }, 400},
        {"too many letters", [](ServiceRig&) { return std::string(4096, 'A'); }, 413},
    };
    // Nine cases are accepted: baseline, easy, hard, score 0, highest score, empty name, longest
    // name, longest country and Windows-1252 letters.
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TResponse r = rig->Get("/cgi/version.pl?hs&prg=Kelvora&inf=" + c.inf(*rig));
        EXPECT_EQ(r.Status, c.status) << r.Body;
        // Each refusal is expected to leave at least one log line.
        if (r.Status == 200)
            ++stored;
        else
            EXPECT_FALSE(rig->LogLines().empty()) << "a refusal is logged";
    }
    int total = 0;
    // Types 0 to 2 are the valid difficulties, so their totals together must equal the nine stored
    // reports.
    for (int type = 0; type <= 2; ++type) total += Table(type)["total"].get<int>();
    EXPECT_EQ(total, stored);
}

TEST_P(ScoreServiceTest, TokenUsedTwiceOrExpiredIsRefused) {
    TScoreReport report = MakeReport(0, "Ann", 500);
    report.Token = rig->Token();
    const std::string target =
        "/cgi/version.pl?hs&prg=Kelvora&inf=" + ScoreReport::Encode(ScoreReport::Build(report));
    // The first use stores the report, and the identical request sent again is refused.
    EXPECT_EQ(rig->Get(target).Status, 200);
    const TResponse again = rig->Get(target);
    EXPECT_EQ(again.Status, 403);
    EXPECT_EQ(again.Body, "token already used\n");
    // The same token with another score is the same used token.
    report.Score = 900;
    EXPECT_EQ(rig->Get("/cgi/version.pl?hs&prg=Kelvora&inf=" +
                       ScoreReport::Encode(ScoreReport::Build(report)))
                  .Status,
              403);

    // Each token is read at the current clock, so its age is exactly what is added next. The token
    // aged 599 s passes and the one aged 601 s fails, so the limit lies between them.
    report.Token = rig->Token();
    rig->now += 599;
    EXPECT_EQ(rig->Get("/cgi/version.pl?hs&prg=Kelvora&inf=" +
                       ScoreReport::Encode(ScoreReport::Build(report)))
                  .Status,
              200)
        << "still good just before it expires";
    report.Token = rig->Token();
    rig->now += 601;
    const TResponse late = rig->Get("/cgi/version.pl?hs&prg=Kelvora&inf=" +
                                    ScoreReport::Encode(ScoreReport::Build(report)));
    EXPECT_EQ(late.Status, 403);
    EXPECT_EQ(late.Body, "expired token\n");
    // Only the first report and the one sent at 599 s were stored.
    EXPECT_EQ(Table(0)["total"], 2);
}

TEST_P(ScoreServiceTest, TokensFromAnotherDatabaseAreUnknown) {
    // A separate SQLite database with its own service issues a token that the database under test
    // has never seen.
    TestDatabase other("sqlite");
    ServiceRig elsewhere(other.Url());
    TScoreReport report = MakeReport(0, "Ann", 500);
    report.Token = elsewhere.Token();
    EXPECT_EQ(rig->Get("/cgi/version.pl?hs&prg=Kelvora&inf=" +
                       ScoreReport::Encode(ScoreReport::Build(report)))
                  .Status,
              403);
}

TEST_P(ScoreServiceTest, TablesRankPeriodsSearchAndPages) {
    // Ranks: equal scores share one; the earlier of them is listed first.
    ASSERT_EQ(rig->Send(MakeReport(1, "Old timer", 700, "UK")).Status, 200);
    // Old timer is now eight days old, which is outside period=week, while the entries that follow
    // stay inside it.
    rig->now += 8 * 86400; // a week and a day later
    ASSERT_EQ(rig->Send(MakeReport(1, "Bea", 900, "FR")).Status, 200);
    rig->now += 10;
    // Cy ties Bea at 900 but comes 10 s later, so Cy is listed second with the same rank.
    ASSERT_EQ(rig->Send(MakeReport(1, "Cy", 900, "DE")).Status, 200);
    ASSERT_EQ(rig->Send(MakeReport(1, "Dee", 100)).Status, 200);
    ASSERT_EQ(rig->Send(MakeReport(0, "Easy Ed", 50)).Status, 200);

    const auto all = Table(1);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Bea", "Cy", "Old timer", "Dee"}));
    std::vector<int> ranks;
    for (const auto& row : all["rows"]) ranks.push_back(row["rank"]);
    // Tied scores share a rank and the next rank skips: two entries at 1, then 3 and 4.
    EXPECT_EQ(ranks, (std::vector<int>{1, 1, 3, 4}));
    EXPECT_EQ(all["rows"][0]["country"], "FR");
    EXPECT_EQ(Names(Table(1, "&period=week")), (std::vector<std::string>{"Bea", "Cy", "Dee"}));
    // A day later, Bea, Cy and Dee are out of today but still within the week.
    rig->now += 86400; // tomorrow: nothing today yet
    EXPECT_EQ(Table(1, "&period=today")["total"], 0);
    EXPECT_EQ(Table(1, "&period=week")["total"], 3);
    ASSERT_EQ(rig->Send(MakeReport(1, "Eve", 800)).Status, 200);
    EXPECT_EQ(Names(Table(1, "&period=today")), (std::vector<std::string>{"Eve"}));

    // Search: any part of the name, any case, Windows-1252 letters folded too; the rank is
    // the one in the whole table.
    ASSERT_EQ(rig->Send(MakeReport(1, "\xC9LODIE", 300)).Status, 200);
    // The match is case-insensitive and in score order: Bea 900, Eve 800, Old timer 700, the 300
    // entry, Dee 100; Cy and the type-0 entry are left out.
    const auto found = Table(1, "&q=e");
    EXPECT_EQ(Names(found),
              (std::vector<std::string>{"Bea", "Eve", "Old timer", "\xC3\x89LODIE", "Dee"}));
    const auto elodie = Table(1, "&q=%C3%A9lo"); // "élo" as a browser sends it
    ASSERT_EQ(Names(elodie), (std::vector<std::string>{"\xC3\x89LODIE"}));
    // The rank counts the whole table: Bea 1, Cy 1, Eve 3, Old timer 4, then this entry at 5.
    EXPECT_EQ(elodie["rows"][0]["rank"], 5);
    EXPECT_EQ(Table(1, "&q=%25")["total"], 0) << "a % searches for itself, not for anything";
    // The underscore is matched literally too, so neither it nor % acts as a wildcard.
    EXPECT_EQ(Table(1, "&q=_")["total"], 0);

    // Pages of 50: the second page goes on from the first.
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(rig->Send(MakeReport(2, "P" + std::to_string(i), 1000 - i)).Status, 200);
    // Sixty type-2 reports with scores falling from 1000 to 941 fill 50 rows on page 1 and 10 on
    // page 2, starting with P50 at rank 51; page 9 is clamped to 2.
    const auto first = Table(2), second = Table(2, "&page=2"), beyond = Table(2, "&page=9");
    EXPECT_EQ(first["rows"].size(), 50u);
    EXPECT_EQ(first["pages"], 2);
    EXPECT_EQ(second["rows"].size(), 10u);
    EXPECT_EQ(second["rows"][0]["name"], "P50");
    EXPECT_EQ(second["rows"][0]["rank"], 51);
    EXPECT_EQ(beyond["page"], 2) << "a page past the end shows the last";

    // Without format=json the same page comes back as HTML, with the charset header and the page
    // caption.
    const TResponse html = rig->Get(ShowTarget(2, "&page=2"));
    EXPECT_EQ(html.ContentType, "text/html; charset=utf-8");
    EXPECT_NE(html.Body.find("Page 2 of 2"), std::string::npos);
    EXPECT_NE(html.Body.find("<td class=\"name\">P59</td>"), std::string::npos);
}

TEST_P(ScoreServiceTest, NamesAreShownSafely) {
    // The country holds a double quote, an ampersand and a single quote, so their escapes are
    // checked along with the name's angle brackets.
    ASSERT_EQ(rig->Send(MakeReport(0, "<script>alert(1)</script>", 10, "\"&'")).Status, 200);
    // High bytes in the name and country are Windows-1252 and must come back as UTF-8 on the page.
    ASSERT_EQ(rig->Send(MakeReport(0, "Jos\xE9 \x80\x9F", 9,
                                   "Espa\xF1"
                                   "a"))
                  .Status,
              200);
    const std::string page = rig->Get(ShowTarget(0)).Body;
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("&quot;&amp;&#39;"), std::string::npos);
    EXPECT_NE(page.find("Jos\xC3\xA9 \xE2\x82\xAC\xC5\xB8"), std::string::npos); // José €Ÿ
    EXPECT_NE(page.find("Espa\xC3\xB1"
                        "a"),
              std::string::npos);
    // A search term is shown back escaped as well.
    const std::string search = rig->Get(ShowTarget(0, "&q=%22%3E%3Cscript%3E")).Body;
    // The term is echoed into the search box's value attribute, so the quote is escaped as well as
    // the angle brackets.
    EXPECT_EQ(search.find("<script"), std::string::npos);
    EXPECT_NE(search.find("value=\"&quot;&gt;&lt;script&gt;\""), std::string::npos);
}

TEST_P(ScoreServiceTest, BadRequestsAre4xxAndLogged) {
    struct Case {
        std::string target;
        int status;
    };
    // A wrong program or script gives 404. A missing action, an empty or bad inf, or any bad show
    // parameter gives 400: a leading zero in type, page 0, a negative or overflowing page, an
    // unknown period or format, a 65-byte term, or more than 16 fields.
    const Case cases[] = {
        {"/cgi/version.pl?version&prg=Other", 404},
        {"/cgi/version.pl?version", 404},
        {"/cgi/other.pl?version&prg=Kelvora", 404},
        {"/cgi/version.pl?prg=Kelvora", 400},
        {"/cgi/version.pl?hs&prg=Kelvora", 400},
        {"/cgi/version.pl?hs&prg=Kelvora&inf=", 400},
        {"/cgi/version.pl?hs&prg=Kelvora&inf=%zz", 400},
        {"/cgi/version.pl?prg=Kelvora&show&type=3", 400},
        {"/cgi/version.pl?prg=Kelvora&show&type=01", 400},
        {"/cgi/version.pl?prg=Kelvora&show&type=0&period=year", 400},
        {"/cgi/version.pl?prg=Kelvora&show&type=0&page=0", 400},
        {"/cgi/version.pl?prg=Kelvora&show&type=0&page=-1", 400},
        {"/cgi/version.pl?prg=Kelvora&show&type=0&page=99999999999999999999", 400},
        {"/cgi/version.pl?prg=Kelvora&show&type=0&format=xml", 400},
        {"/cgi/version.pl?prg=Kelvora&show&type=0&q=" + std::string(65, 'a'), 400},
        {"/cgi/version.pl?a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q&prg=Kelvora&show", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const size_t logged = rig->LogLines().size();
        EXPECT_EQ(rig->Get(c.target).Status, c.status);
        // Each refusal must add exactly one log line, not merely some.
        EXPECT_EQ(rig->LogLines().size(), logged + 1);
    }
    EXPECT_EQ(rig->Get("/").Status, 302);
    // An explicit first page, a week period and an empty search together still form a valid
    // request.
    EXPECT_EQ(rig->Get(ShowTarget(0, "&period=week&page=1&q=")).Status, 200);
}

TEST_P(ScoreServiceTest, TokensAndReportsAreRateLimitedPerAddress) {
    // A second rig on the same database, limited to 60 a minute; its clock stays still, so nothing
    // refills between the calls.
    ServiceRig limited(db->Url(), 60); // a burst of 3, then one a second
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(limited.Get("/cgi/version.pl?version&prg=Kelvora", "10.0.0.1").Status, 200);
    EXPECT_EQ(limited.Get("/cgi/version.pl?version&prg=Kelvora", "10.0.0.1").Status, 429);
    // Limits are kept per address, so another address still has its full burst.
    EXPECT_EQ(limited.Get("/cgi/version.pl?version&prg=Kelvora", "10.0.0.2").Status, 200);
    EXPECT_EQ(limited.Get(ShowTarget(0), "10.0.0.1").Status, 200) << "pages are not limited";
}

TEST_P(ScoreServiceTest, SchemaIsVersionedAndKeptAcrossRestarts) {
    ASSERT_EQ(rig->Send(MakeReport(0, "Ann", 77)).Status, 200);
    const std::string token = rig->Token();
    EXPECT_EQ(rig->store->SchemaVersion(), CurrentSchemaVersion);
    // Dropping the rig closes its service and store before the database is edited from outside and
    // opened again.
    rig.reset();
    // A database a newer server has migrated is not touched.
    ExecSql(db->Url(), "UPDATE schema_version SET version = 99");
    // A version above the current one makes OpenStore throw instead of opening the database.
    EXPECT_THROW(OpenStore(db->Url()), std::runtime_error);
    // Restoring the version lets the next open succeed, with the stored rows intact.
    ExecSql(db->Url(),
            "UPDATE schema_version SET version = " + std::to_string(CurrentSchemaVersion));
    ServiceRig again(db->Url());
    EXPECT_EQ(again.store->SchemaVersion(), CurrentSchemaVersion);
    const auto table = nlohmann::json::parse(again.Get(ShowTarget(0, "&format=json")).Body);
    EXPECT_EQ(table["rows"][0]["name"], "Ann");
    // The token key is the database's, so a token outlives the process that made it.
    TScoreReport report = MakeReport(0, "Bo", 5);
    report.Token = token;
    // The token came from the service dropped above, yet this new one accepts it.
    EXPECT_EQ(again
                  .Get("/cgi/version.pl?hs&prg=Kelvora&inf=" +
                       ScoreReport::Encode(ScoreReport::Build(report)))
                  .Status,
              200);
}

// Every test above runs once for each entry of kBackends.
INSTANTIATE_TEST_SUITE_P(Backends, ScoreServiceTest, ::testing::ValuesIn(kBackends));
