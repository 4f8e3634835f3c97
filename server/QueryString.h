#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scores {

// A request target's query: "a&b=1&c=x%20y". A field without '=' is a flag (the game's
// "version", "hs" and "show"); values are percent-decoded, '+' read as a space.
class QueryString {
public:
    // Nothing when the text is not a query this server takes: a bad %-escape, more than
    // MaxFields fields, a field name that is empty or longer than MaxNameBytes.
    static std::optional<QueryString> Parse(std::string_view query);

    static constexpr size_t MaxFields = 16;
    static constexpr size_t MaxNameBytes = 16;

    bool Has(std::string_view name) const;
    // The first field of that name; a flag's value is empty.
    std::optional<std::string> Get(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// The path and the query of a request target ("/cgi/version.pl?hs&..."), split at the first '?'.
std::pair<std::string_view, std::string_view> SplitTarget(std::string_view target);

} // namespace scores
