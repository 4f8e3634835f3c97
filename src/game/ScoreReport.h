#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ScoreReport {
// Where the game's score requests go, and the program name they carry.
inline constexpr std::string_view ScriptPath = "/cgi/version.pl";
inline constexpr std::string_view ProgramName = "Kelvora";
// The fixed letter every report carries, agreed between game and server.
inline constexpr char ReportKey = 'K';
} // namespace ScoreReport

// The score report a finished game sends to the score server, shared by the game (which
// builds and encodes it) and the server (which decodes and checks it).
struct TScoreReport {
    int Type = 0;     // the difficulty: 0 easy, 1 medium, 2 hard
    std::string Name; // the player's name, Windows-1252 bytes as stored
    int Score = 0;
    char Key = ScoreReport::ReportKey;
    std::string Token;   // from the version answer; never holds a '|'
    std::string Country; // Windows-1252 bytes as typed

    bool operator==(const TScoreReport&) const = default;
};

namespace ScoreReport {

// "type=D|name=...|score=...|key=K|p=token|add=country|z=", then '0' up to a multiple of 5
// characters. Nothing is escaped: a name or country may hold '|'.
std::string Build(const TScoreReport& report);
// The report text as codec letters; a multiple of 5 characters gives 8 letters per 5.
std::string Encode(std::string_view reportText);

// The inverse of Build: nothing when the text is not laid out exactly as Build writes it.
// The fields are found from both ends: the type and "name=" from the front, "z=" and its
// padding from the back, and between them the first "|score=N|key=K|p=T|add=" run ends the
// name (so a name holding such a run is the one report that does not read back).
std::optional<TScoreReport> Parse(std::string_view reportText);
// The inverse of Encode then Parse: nothing unless the letters are all of the codec's
// alphabet, 8 to each 5 characters, and the text parses.
std::optional<TScoreReport> Decode(std::string_view letters);

} // namespace ScoreReport
