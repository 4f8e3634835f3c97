#pragma once
#include "game/ScoreReport.h"
#include <optional>
#include <string>

namespace scores {

// What a stored report may hold. The game's edit boxes take 16 name and 24 country
// characters; a little room is left for names kept from older settings files.
inline constexpr size_t MaxNameBytes = 32;
inline constexpr size_t MaxCountryBytes = 32;
inline constexpr int MaxScore = 99'999'999;

// Why a decoded report cannot be stored, or nothing when it can. The token is checked
// apart (TokenIssuer), since that takes the server's key and clock.
std::optional<std::string> ReportProblem(const TScoreReport& report);

} // namespace scores
