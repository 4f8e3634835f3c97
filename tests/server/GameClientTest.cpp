// The game's own client code (libcurl, CurlHttp, OnlineScores) against the real server.
#include "ScoreServerSupport.h"
#include "platform/curl/CurlHttp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screens/OnlineScores.h"
#include "screens/ScoreServer.h"
#include "game/GameState.h"
#include <gtest/gtest.h>

using namespace scores;
using namespace scores::test;

namespace {

class GameClientTest : public ::testing::TestWithParam<const char*> {};

} // namespace

// Runs once per backend; the fixture carries only the backend name, and everything else is set up
// in the body.
TEST_P(GameClientTest, TheGameSendsItsScoreAndItAppearsOnThePage) {
    TestDatabase db(GetParam());
    // Without a usable PostgreSQL, the reason from TestDatabase is reported as a skip rather than
    // a failure.
    if (!db.Missing().empty()) GTEST_SKIP() << db.Missing();
    auto store = OpenStore(db.Url());
    ScoreService service(*store, {});
    // The server binds a free loopback port in its constructor, so its Address is valid right
    // away.
    LoopbackServer server(service);

    platform::curl::CurlHttp http;
    platform::headless::RecordingMessageBox box;
    TScoreServer where;
    where.Address = server.Address();
    where.Timeouts = {2000, 5000};
    // Difficulty 2 is checked below against the table of type 2 and against the table of type 0,
    // which must not show the score.
    TGameState s;
    s.Difficulty = 2;
    // The name and country are given as single high bytes plus HTML characters; the finds below
    // expect UTF-8 on the page and escaped angle brackets.
    s.PlayerName = "Zo\xEB <b>|x";
    s.SetScore(31337);
    s.Country = "\xCDsland";
    ASSERT_TRUE(OnlineScores::SubmitScore(http, box, where, s));
    // A successful send shows the player no message.
    EXPECT_TRUE(box.shown.empty());

    // The page the game opens in the browser.
    const auto page = http.Get(OnlineScores::OnlineTableUrl(where, 2), where.Timeouts);
    ASSERT_TRUE(page.ok) << page.error;
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<td class=\"name\">Zo\xC3\xAB &lt;b&gt;|x</td>"), std::string::npos);
    EXPECT_NE(page.body.find("<td class=\"country\">\xC3\x8Dsland</td>"), std::string::npos);
    EXPECT_NE(page.body.find("<td class=\"score\">31337</td>"), std::string::npos);
    const auto easy = http.Get(OnlineScores::OnlineTableUrl(where, 0), where.Timeouts);
    EXPECT_EQ(easy.body.find("31337"), std::string::npos);

    // With the server gone the game says so and sends nothing.
    where.Address = "127.0.0.1:1";
    // Port 1 on loopback is expected to have no listener, so the send fails and exactly one info
    // message is shown.
    EXPECT_FALSE(OnlineScores::SubmitScore(http, box, where, s));
    EXPECT_EQ(box.infos, (std::vector<std::string>{"Can't connect to server!"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, GameClientTest, ::testing::ValuesIn(kBackends));
