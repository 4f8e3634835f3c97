/*
 * Checks a decoded report's fields in a fixed order and returns the reason for the first field
 * that fails. Lengths are counted in bytes, which is one byte per character in Windows-1252.
 */
#include "ReportCheck.h"
#include "platform/Cp1252.h"

namespace scores {

namespace {

// Bytes a player can type: printable Windows-1252, no control codes, no unassigned codes.
bool Typeable(std::string_view text) {
    for (char ch : text) {
        const auto byte = static_cast<uint8_t>(ch);
        // The code point lookup returning 0 marks a byte that has no Windows-1252 character. An
        // empty name or country passes this check.
        if (byte < 0x20 || byte == 0x7F || platform::Cp1252ToCodePoint(byte) == 0) return false;
    }
    return true;
}

} // namespace

std::optional<std::string> ReportProblem(const TScoreReport& r) {
    // Only the types 0, 1 and 2 are accepted.
    if (r.Type < 0 || r.Type > 2) return "unknown difficulty " + std::to_string(r.Type);
    if (r.Key != ScoreReport::ReportKey) return "wrong key letter";
    if (r.Score < 0 || r.Score > MaxScore) return "score out of range";
    if (r.Name.size() > MaxNameBytes) return "name too long";
    if (r.Country.size() > MaxCountryBytes) return "country too long";
    if (!Typeable(r.Name)) return "name holds control or unassigned bytes";
    if (!Typeable(r.Country)) return "country holds control or unassigned bytes";
    return std::nullopt;
}

} // namespace scores
