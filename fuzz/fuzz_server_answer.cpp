// What the score server answers, and the server address file "server.ini".
#include "game/ScoreReport.h"
#include "screens/OnlineScores.h"
#include "screens/ScoreServer.h"
#include "shell/GameState.h"
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TGameState s;
    // The report is built from a default game state and a token taken from the fuzzed text.
    const std::string report = OnlineScores::BuildReport(s, OnlineScores::TokenOf(text));
    // Every built report must be a whole number of five-byte groups.
    if (report.size() % 5 != 0) __builtin_trap();
    // These two calls only need to return without crashing.
    ScoreReport::Encode(report);
    ParseServerAddress(text);
    return 0;
}
