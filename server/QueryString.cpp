/*
 * Turns a request target's query into an ordered list of name and value pairs. Parse splits the
 * query at '&' and then at each field's first '=', and percent-decodes both sides through
 * Unescape. It refuses the whole query when any field breaks a rule. Get is a linear scan that
 * returns the first match, and SplitTarget only cuts the target at its first '?'.
 */
#include "QueryString.h"

namespace scores {

namespace {

// Returns -1 for any byte that is not a hex digit, and Unescape refuses the escape when it sees
// that.
int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Decodes in one pass, so "%2B" becomes '+' and not a space. "x%20y" gives "x y", "%4" and "%zz"
// give nothing, and "%00" keeps a zero byte.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '+') {
            out += ' ';
        } else if (ch == '%') {
            // An escape needs two more bytes. With "%4" of size 2, i + 2 is 2, so it is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

std::optional<QueryString> QueryString::Parse(std::string_view query) {
    QueryString q;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        // With no '&' left, the rest is emptied, which ends the loop after this field.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (field.empty()) continue; // "a&&b", a trailing '&'
        // Empty fields are skipped before this check, so only non-empty ones count. The
        // seventeenth non-empty field refuses the query.
        if (q.fields_.size() == MaxFields) return std::nullopt;
        const size_t eq = field.find('=');
        // Only the first '=' splits a field, so "a=b=c" gives the name "a" and the value "b=c". A
        // name that decodes to empty, as in "=x", is refused below.
        auto name = Unescape(field.substr(0, eq));
        auto value = eq == std::string_view::npos ? std::optional<std::string>(std::string())
                                                  : Unescape(field.substr(eq + 1));
        if (!name || !value || name->empty() || name->size() > MaxNameBytes) return std::nullopt;
        q.fields_.emplace_back(std::move(*name), std::move(*value));
    }
    return q;
}

bool QueryString::Has(std::string_view name) const { return Get(name).has_value(); }

std::optional<std::string> QueryString::Get(std::string_view name) const {
    for (const auto& [key, value] : fields_)
        if (key == name) return value;
    return std::nullopt;
}

std::pair<std::string_view, std::string_view> SplitTarget(std::string_view target) {
    const size_t mark = target.find('?');
    if (mark == std::string_view::npos) return {target, {}};
    return {target.substr(0, mark), target.substr(mark + 1)};
}

} // namespace scores
