/*
 * Converts a TScoreReport to pipe-separated report text and codec letters, and back again. Build
 * writes the fields in a fixed order and pads the text with '0' so that Encode's groups of 5 come
 * out whole. Encode passes the bytes to BitCodec. Decode checks the letters' count and alphabet,
 * undoes the codec, and hands the text to Parse. Parse checks the padding from the back and the
 * type and "|name=" from the front, then finds where the name ends by trying each later '|' with
 * MatchMiddle.
 */
#include "game/ScoreReport.h"
#include "game/BitCodec.h"

namespace ScoreReport {

namespace {

// Build ends every text with this marker before padding. Parse finds it with rfind, so a "|z="
// inside a name or country cannot take its place.
constexpr std::string_view kTail = "|z=";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A number as std::to_string writes it: no '+', no leading zero, no "-0".
bool CanonicalInteger(std::string_view text) {
    // This accepts "0", "12" and "-7" and rejects "", "-", "+5" and "007". It also rejects "-0",
    // because once the sign is dropped, the look-back at data()[-1] sees the '-'.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || (text.front() == '0' && (text.size() > 1 || text.data()[-1] == '-')))
        return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// The "|score=N|key=K|p=T|add=" run starting at text[0], if it is one: fills score text, key
// and token and returns the run's length.
size_t MatchMiddle(std::string_view text, std::string_view& score, char& key,
                   std::string_view& token) {
    constexpr std::string_view kScore = "|score=", kKey = "|key=", kToken = "|p=", kAdd = "|add=";
    if (!StartsWith(text, kScore)) return 0;
    size_t at = kScore.size();
    const size_t scoreEnd = text.find('|', at);
    if (scoreEnd == std::string_view::npos) return 0;
    score = text.substr(at, scoreEnd - at);
    if (!CanonicalInteger(score)) return 0;
    at = scoreEnd;
    // The key is exactly one character: one character must follow "|key=", and "|p=" must start
    // right after it.
    if (!StartsWith(text.substr(at), kKey) || text.size() < at + kKey.size() + 1) return 0;
    key = text[at + kKey.size()];
    at += kKey.size() + 1;
    if (!StartsWith(text.substr(at), kToken)) return 0;
    at += kToken.size();
    const size_t tokenEnd = text.find('|', at);
    if (tokenEnd == std::string_view::npos) return 0;
    token = text.substr(at, tokenEnd - at);
    at = tokenEnd;
    if (!StartsWith(text.substr(at), kAdd)) return 0;
    // The length counts from text[0] through "|add=", so text[length] is the first character of
    // the country.
    return at + kAdd.size();
}

} // namespace

std::string Build(const TScoreReport& r) {
    std::string text = "type=" + std::to_string(r.Type);
    text += "|name=" + r.Name;
    text += "|score=" + std::to_string(r.Score);
    text += "|key=";
    text += r.Key;
    text += "|p=" + r.Token;
    text += "|add=" + r.Country;
    text += kTail;
    while (text.size() % 5 != 0) text += '0';
    return text;
}

std::string Encode(std::string_view reportText) {
    return BitCodec::EncodeGroups(BitCodec::EncodeBytes(reportText));
}

std::optional<TScoreReport> Parse(std::string_view text) {
    if (text.size() % 5 != 0 || !StartsWith(text, "type=")) return std::nullopt;
    // The padding is exactly what Build adds after the last "|z=": no more, no less.
    const size_t tail = text.rfind(kTail);
    if (tail == std::string_view::npos) return std::nullopt;
    const size_t unpadded = tail + kTail.size();
    const std::string_view padding = text.substr(unpadded);
    // For example, an unpadded length of 37 leaves 37 % 5 = 2, so exactly 3 zeros are required; at
    // 40, none are.
    if (padding.find_first_not_of('0') != std::string_view::npos ||
        padding.size() != (5 - unpadded % 5) % 5)
        return std::nullopt;

    const std::string_view body = text.substr(0, tail);
    const size_t typeEnd = body.find('|');
    if (typeEnd == std::string_view::npos) return std::nullopt;
    const std::string_view typeText = body.substr(5, typeEnd - 5);
    if (!CanonicalInteger(typeText) || !StartsWith(body.substr(typeEnd), "|name="))
        return std::nullopt;
    const size_t nameStart = typeEnd + 6;

    // Each '|' after the start of the name is tried in turn, and the first one that begins a full
    // score-to-add run ends the name. A '|' inside the name is passed over when no such run
    // follows it.
    for (size_t at = body.find('|', nameStart); at != std::string_view::npos;
         at = body.find('|', at + 1)) {
        std::string_view score, token;
        char key = 0;
        const size_t length = MatchMiddle(body.substr(at), score, key, token);
        if (length == 0) continue;
        const auto type = BitCodec::ParseDecimal(typeText);
        const auto value = BitCodec::ParseDecimal(score);
        if (!type || !value) return std::nullopt; // out of int range
        TScoreReport report;
        report.Type = *type;
        report.Name = std::string(body.substr(nameStart, at - nameStart));
        report.Score = *value;
        report.Key = key;
        report.Token = std::string(token);
        report.Country = std::string(body.substr(at + length));
        return report;
    }
    return std::nullopt;
}

std::optional<TScoreReport> Decode(std::string_view letters) {
    // Each 5 characters become 8 letters, so any other count is refused before any decoding is
    // done.
    if (letters.size() % 8 != 0) return std::nullopt;
    for (char ch : letters)
        if (BitCodec::CodecAlphabet.find(ch) == std::string_view::npos) return std::nullopt;
    return Parse(BitCodec::DecodeBytes(BitCodec::DecodeGroups(letters)));
}

} // namespace ScoreReport
