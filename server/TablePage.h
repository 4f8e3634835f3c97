#pragma once
#include "ScoreStore.h"
#include <optional>
#include <string>
#include <string_view>

namespace scores {

// One page of an online table as the request asked for it.
struct TTableView {
    int Type = 0;
    TPeriod Period = TPeriod::AllTime;
    std::string Search; // the search term as typed (UTF-8), empty for every name
    TTablePage Page;
};

// "all", "week", "today" in links; nothing for another word.
std::optional<TPeriod> PeriodFromName(std::string_view name);
std::string_view PeriodName(TPeriod period);
std::string_view DifficultyName(int type);

// The page a browser shows: tabs for the difficulties and periods, a search box, the table
// and links to the other pages. Self-contained, no script; fits a phone and a desktop.
std::string TableHtml(const TTableView& view);
// The same table for other programs.
std::string TableJson(const TTableView& view);

} // namespace scores
