/*
 * Picks the database back end from an address prefix, and holds the paging and ranking steps both
 * back ends share.
 */
#include "ScoreStore.h"
#include "PostgresStore.h"
#include "SqliteStore.h"
#include <algorithm>
#include <stdexcept>

namespace scores {

std::unique_ptr<ScoreStore> OpenStore(const std::string& url) {
    // rfind at position 0 tests for a prefix; the seven characters of "sqlite:" are cut to leave
    // the file name.
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string path = url.substr(7);
        if (path.empty()) throw std::runtime_error("sqlite: needs a file name");
        return std::make_unique<SqliteStore>(path);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(url);
    throw std::runtime_error("the database address must start with sqlite: or postgresql://");
}

void RefuseNewerSchema(int version) {
    if (version > CurrentSchemaVersion)
        throw std::runtime_error("the database has schema version " + std::to_string(version) +
                                 ", newer than this server's " +
                                 std::to_string(CurrentSchemaVersion));
}

void Paginate(TTablePage& page, int wanted, int pageSize) {
    // Rounds up and keeps at least one page: 101 rows at 50 a page give 3 pages, 0 rows give 1.
    page.Pages = int(std::max<int64_t>(1, (page.Total + pageSize - 1) / pageSize));
    page.Page = std::clamp(wanted, 1, page.Pages);
}

void AssignRanks(TTablePage& page, bool contiguous, int64_t offset,
                 const std::function<int64_t(int score)>& better) {
    for (size_t i = 0; i < page.Rows.size(); ++i) {
        TTableRow& row = page.Rows[i];
        // Equal scores share the rank above. Scores 900, 900, 850 at offset 0 in a contiguous
        // table rank 1, 1, 3.
        if (i > 0 && page.Rows[i - 1].Score == row.Score)
            row.Rank = page.Rows[i - 1].Rank;
        else if (i > 0 && contiguous)
            row.Rank = offset + int64_t(i) + 1;
        else
            row.Rank = better(row.Score) + 1;
    }
}

} // namespace scores
