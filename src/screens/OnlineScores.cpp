/*
 * Reports a finished game to the score server in two blocking GET requests and builds the browser
 * link to its online tables. The version request must answer with text starting "OK"; its fifth
 * "|"-separated field becomes the token in the report, and the report's own answer is ignored.
 */
#include "screens/OnlineScores.h"
#include "game/ScoreReport.h"
#include "platform/Desktop.h"
#include "platform/Http.h"
#include "screens/ScoreServer.h"
#include "game/GameState.h"
#include <algorithm>

namespace OnlineScores {

namespace {

// Any difficulty maps to '0', '1' or '2'; a 5 becomes '2'.
char DifficultyDigit(int difficulty) { return char('0' + std::clamp(difficulty, 0, 2)); }

} // namespace

std::string TokenOf(std::string_view answer) {
    std::string_view rest = answer, field;
    // "OK|a|b|c|d|e" takes OK, a, b, c, d and yields "d". Text after the last "|" is never a
    // field: "OK|a|b|c|d" yields an empty token, because once no "|" is found the field is empty
    // and rest no longer moves.
    for (int step = 0; step < 5; ++step) {
        const size_t bar = rest.find('|');
        if (bar == std::string_view::npos) {
            field = {};
        } else {
            field = rest.substr(0, bar);
            rest = rest.substr(bar + 1);
        }
    }
    return std::string(field);
}

std::string BuildReport(const TGameState& s, std::string_view token) {
    TScoreReport report;
    report.Type = std::clamp(int(s.Difficulty), 0, 2);
    report.Name = s.PlayerName;
    report.Score = s.GetScore();
    report.Token = std::string(token);
    report.Country = s.Country;
    return ScoreReport::Build(report);
}

bool SubmitScore(platform::Http& http, platform::MessageBox& box, const TScoreServer& server,
                 const TGameState& s) {
    const platform::HttpResponse version = http.Get(server.Url(VersionQuery), server.Timeouts);
    // An error status counts as no answer, as a failed request does.
    const bool answered = version.ok && version.status >= 200 && version.status < 300;
    const std::string_view answer = answered ? std::string_view(version.body) : "";
    // An unanswered request leaves answer empty, so this check also rejects it.
    if (answer.substr(0, 2) != "OK") {
        box.ShowInfo("Kelvora", NoServerMessage);
        return false;
    }
    const std::string report = BuildReport(s, TokenOf(answer));
    // Only the request is made; the function returns true whether or not the server accepted the
    // report.
    http.Get(server.Url(ReportQuery + ScoreReport::Encode(report)), server.Timeouts);
    return true;
}

std::string OnlineTableUrl(const TScoreServer& server, int difficulty) {
    return server.Url(std::string(TableQuery) + DifficultyDigit(difficulty));
}

void OpenOnlineTable(platform::Shell& shell, const TScoreServer& server, int difficulty) {
    shell.Open(OnlineTableUrl(server, difficulty));
}

} // namespace OnlineScores
