// The score server's reading of a request target: the path, the query and its fields.
#include "QueryString.h"
#include <cstdint>
#include <string>

// Each input is read as a whole request target, split into its path and query, and the query is
// parsed; any broken rule below stops the run with a trap.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view target(reinterpret_cast<const char*>(data), size);
    const auto [path, query] = scores::SplitTarget(target);
    // SplitTarget drops the '?' and copies nothing, so the two halves can never hold more bytes
    // than the target.
    if (path.size() + query.size() > target.size()) __builtin_trap();
    const auto q = scores::QueryString::Parse(query);
    if (!q) return 0;
    // Parse must refuse a query with more than MaxFields fields rather than cut it short.
    if (q->Fields().size() > scores::QueryString::MaxFields) __builtin_trap();
    for (const auto& [name, value] : q->Fields()) {
        if (name.empty() || name.size() > scores::QueryString::MaxNameBytes) __builtin_trap();
        // Get finds the first field of a name, so it must find every parsed name.
        if (!q->Get(name)) __builtin_trap();
        // Percent-decoding turns three bytes into one and keeps every other byte, so a value is
        // never longer than its query.
        if (value.size() > query.size()) __builtin_trap();
    }
    return 0;
}
