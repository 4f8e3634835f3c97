/*
 * Turns bytes sent by the game into displayable UTF-8 and into search keys. DisplayText passes
 * shown ASCII through unchanged, converts other shown Windows-1252 bytes with the platform table,
 * and writes U+FFFD for control bytes, DEL and bytes the table maps to 0. SearchKey lower-cases
 * each Windows-1252 byte before DisplayText. SearchKeyOfUtf8 converts a browser term to
 * Windows-1252 first, so stored names and search terms fold the same way.
 */
#include "WebText.h"
#include "platform/Cp1252.h"

namespace scores {

namespace {

uint8_t LowerCp1252(uint8_t byte) {
    if (byte >= 'A' && byte <= 'Z') return byte + 32;
    // Each capital in this range has its small letter exactly 0x20 higher, so 0xC9 becomes 0xE9.
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return byte + 32; // À..Þ, not ×
    switch (byte) {
    case 0x8A:
        return 0x9A; // Š
    case 0x8C:
        return 0x9C; // Œ
    case 0x8E:
        return 0x9E; // Ž
    case 0x9F:
        return 0xFF; // Ÿ
    default:
        return byte;
    }
}

bool Shown(uint8_t byte) {
    // Cp1252ToCodePoint answering 0 marks a byte with no character.
    return byte >= 0x20 && byte != 0x7F && platform::Cp1252ToCodePoint(byte) != 0;
}

} // namespace

std::string DisplayText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char ch : bytes) {
        const auto byte = static_cast<uint8_t>(ch);
        // A shown byte below 0x80 is the same in UTF-8, so it skips the table conversion.
        if (byte < 0x80 && Shown(byte))
            text += ch;
        else
            text += Shown(byte) ? platform::Cp1252ToUtf8(std::string_view(&ch, 1)) : "\xEF\xBF\xBD";
    }
    return text;
}

std::string HtmlEscape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char ch : utf8) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

std::string UrlEncode(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        const auto byte = static_cast<uint8_t>(ch);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
            byte == '~') {
            out += ch;
        } else {
            out += '%';
            // Upper-case hex digits: a space becomes %20 and the byte 0xE9 becomes %E9.
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
    }
    return out;
}

std::string SearchKey(std::string_view cp1252) {
    std::string lower;
    lower.reserve(cp1252.size());
    for (char ch : cp1252) lower += char(LowerCp1252(static_cast<uint8_t>(ch)));
    return DisplayText(lower);
}

std::string SearchKeyOfUtf8(std::string_view utf8) {
    return SearchKey(platform::Utf8ToCp1252(utf8));
}

std::string LikePattern(std::string_view key) {
    std::string pattern = "%";
    for (char ch : key) {
        // Escapes the LIKE wildcards and the escape character itself, so they match literally: the
        // key a_b gives %a\_b%.
        if (ch == '%' || ch == '_' || ch == '\\') pattern += '\\';
        pattern += ch;
    }
    return pattern + "%";
}

} // namespace scores
