/*
 * Tests the online score code against HeadlessPlatform's scripted HTTP, message recorder and
 * recording shell. SubmitScore first asks the version script and takes a token from an OK reply
 * with TokenOf. It then sends the BuildReport text encoded by ScoreReport::Encode; each failing
 * first request ends in one info message and no second request. OpenOnlineTable builds one browser
 * link per difficulty. ParseServerAddress and LoadScoreServer read the address from a file,
 * falling back to this machine.
 */
#include "screens/OnlineScores.h"
#include "platform/headless/HeadlessPlatform.h"
#include "game/BitCodec.h"
#include "game/ScoreReport.h"
#include "screens/ScoreServer.h"
#include "game/GameState.h"
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace OnlineScores;
using platform::headless::HeadlessPlatform;

namespace {

TGameState Finished() {
    TGameState s;
    s.Difficulty = 1;
    s.PlayerName = "Ann";
    s.SetScore(4321);
    s.Country = "NO";
    return s;
}

TScoreServer Server() {
    TScoreServer server;
    server.Address = "scores.test:8080";
    return server;
}

} // namespace

TEST(OnlineScoresTest, TokenIsTheFifthField) {
    // Fields are split on "|". The fifth, tok here, counts only when another "|" follows it, and
    // anything after that is ignored.
    EXPECT_EQ(TokenOf("OK|a|b|c|tok|f"), "tok");
    EXPECT_EQ(TokenOf("OK|a|b|c|tok|f|g"), "tok");
    EXPECT_EQ(TokenOf("OK"), "");
    EXPECT_EQ(TokenOf("OK|a|b"), "");
    // With no "|" after it, the fifth field is empty: the server always sends a sixth.
    EXPECT_EQ(TokenOf("OK|a|b|c|tok"), "");
    EXPECT_EQ(TokenOf("OK||||"), "");
}

TEST(OnlineScoresTest, ReportLayoutAndPadding) {
    TGameState s = Finished();
    const std::string report = BuildReport(s, "tok");
    // The fields run in order: type from Difficulty, name, score, key, p with the token, add with
    // the country, then z padding.
    EXPECT_EQ(report, "type=1|name=Ann|score=4321|key=K|p=tok|add=NO|z=00");
    EXPECT_EQ(report.size(), 50u);

    // 43 characters get two zeros, 45, which encode to 72 letters.
    s.PlayerName = "";
    s.Country = "";
    s.SetScore(12345);
    s.Difficulty = 0;
    const std::string report43 = BuildReport(s, "to");
    EXPECT_EQ(report43, "type=0|name=|score=12345|key=K|p=to|add=|z=00");
    EXPECT_EQ(report43.size(), 45u);
    // 45 bytes are 360 bits, and 360/72 gives five bits per letter. The first report's 50 bytes
    // are likewise a multiple of five.
    EXPECT_EQ(ScoreReport::Encode(report43).size(), 72u);
    EXPECT_EQ(BitCodec::DecodeBytes(BitCodec::DecodeGroups(ScoreReport::Encode(report43))), report43);

    // Names and countries go as stored, a "|" in them too.
    s.PlayerName = "A|B C";
    // Nothing is escaped, so the "|" inside the name appears raw in the report.
    EXPECT_NE(BuildReport(s, "").find("|name=A|B C|"), std::string::npos);
}

TEST(OnlineScoresTest, SubmissionAgainstTheScriptedServer) {
    struct Case {
        const char* what;
        std::vector<std::string> answers; // empty: no server at all
        int status;
        bool sent;
        std::string token;
    };
    // The reply must start with upper-case OK and come with status 200. The token from a six-field
    // reply goes into the second request, and a bare OK sends an empty token.
    const Case cases[] = {
        {"six fields", {"OK|1|2|3|secret|6"}, 200, true, "secret"},
        {"bare OK", {"OK"}, 200, true, ""},
        {"lower-case ok", {"ok|1|2|3|secret|6"}, 200, false, ""},
        {"something else", {"Service unavailable"}, 200, false, ""},
        {"error status", {"OK|1|2|3|secret|6"}, 500, false, ""},
        {"unreachable", {}, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessPlatform p;
        for (const auto& a : c.answers) p.scriptedHttp.PushAnswer(a, c.status);
        // PushFailure makes the first request fail, as with no server.
        if (c.answers.empty()) p.scriptedHttp.PushFailure();
        const TGameState s = Finished();
        EXPECT_EQ(SubmitScore(p.scriptedHttp, p.messages, Server(), s), c.sent);
        // The version request always goes first, even when it fails.
        ASSERT_GE(p.scriptedHttp.requested.size(), 1u);
        EXPECT_EQ(p.scriptedHttp.requested[0],
                  "http://scores.test:8080/cgi/version.pl?version&prg=Kelvora");
        if (c.sent) {
            ASSERT_EQ(p.scriptedHttp.requested.size(), 2u);
            EXPECT_EQ(p.scriptedHttp.requested[1],
                      "http://scores.test:8080/cgi/version.pl?hs&prg=Kelvora&inf=" +
                          ScoreReport::Encode(BuildReport(s, c.token)));
            EXPECT_TRUE(p.messages.shown.empty());
        } else {
            EXPECT_EQ(p.scriptedHttp.requested.size(), 1u);
            EXPECT_EQ(p.messages.infos, (std::vector<std::string>{"Can't connect to server!"}));
        }
    }
}

TEST(OnlineScoresTest, AFailedReportIsSilent) {
    HeadlessPlatform p;
    // Here the version check succeeds and the report request fails, yet SubmitScore returns true
    // and shows nothing.
    p.scriptedHttp.PushAnswer("OK|1|2|3|t|6");
    p.scriptedHttp.PushFailure();
    EXPECT_TRUE(SubmitScore(p.scriptedHttp, p.messages, Server(), Finished()));
    EXPECT_TRUE(p.messages.shown.empty());
}

TEST(OnlineScoresTest, OnlineTableOpensInTheBrowser) {
    HeadlessPlatform p;
    // The difficulty becomes the type parameter of each link.
    for (int d : {0, 1, 2}) OpenOnlineTable(p.recordingShell, Server(), d);
    EXPECT_EQ(p.recordingShell.opened,
              (std::vector<std::string>{
                  "http://scores.test:8080/cgi/version.pl?prg=Kelvora&show&type=0",
                  "http://scores.test:8080/cgi/version.pl?prg=Kelvora&show&type=1",
                  "http://scores.test:8080/cgi/version.pl?prg=Kelvora&show&type=2"}));
}

TEST(ScoreServerTest, AddressFromTheFile) {
    struct Case {
        std::string text;
        std::optional<std::string> address;
    };
    // Accepted forms are a host name or IPv4 address with or without a port, or a bracketed IPv6
    // address with one. Only the first line is read, with surrounding space trimmed. Ports must be
    // digits in 1..65535, and schemes, spaces, paths, empty text and an unclosed bracket are
    // refused.
    const Case cases[] = {
        {"scores.example.org\n", "scores.example.org"},
        {"  10.0.0.5:8080 \r\nignored", "10.0.0.5:8080"},
        {"[::1]:9000", "[::1]:9000"},
        {"localhost:0", std::nullopt},
        {"localhost:65536", std::nullopt},
        {"host:80x", std::nullopt},
        {"http://host/", std::nullopt},
        {"evil host", std::nullopt},
        {"host/path?x", std::nullopt},
        {"", std::nullopt},
        {"[::1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseServerAddress(c.text), c.address) << c.text;

    // Naming the folder by the process id keeps parallel runs from sharing the file.
    const auto dir = std::filesystem::temp_directory_path() / ("kelvora_server_ini-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "server.ini").string();
    EXPECT_EQ(LoadScoreServer(path).Address, "127.0.0.1:8080"); // no file: this machine
    // std::ofstream truncates by default, so each write replaces the file. Text that is not an
    // address falls back to the same local address as a missing file.
    std::ofstream(path) << "scores.example.org:81\n";
    EXPECT_EQ(LoadScoreServer(path).Url("/x"), "http://scores.example.org:81/x");
    std::ofstream(path) << "not an address\n";
    EXPECT_EQ(LoadScoreServer(path).Address, "127.0.0.1:8080");
    std::filesystem::remove_all(dir);
}
