/*
 * Renders a TTableView as a standalone HTML page or as JSON. The HTML holds tabs for the three
 * difficulties, links for the three periods, a search form, the ranked rows, a pager and a link to
 * the same table as JSON. Every link is built by Link from the query parameters the score script
 * parses back, so moving between tabs, periods and pages keeps the search. Names and countries
 * pass through DisplayText before output.
 */
#include "TablePage.h"
#include "WebText.h"
#include "game/ScoreReport.h"
#include <ctime>
#include <nlohmann/json.hpp>

namespace scores {

namespace {

// The d0, d1 and d2 classes colour the active difficulty tab, and below 520 pixels wide the date
// column is hidden.
constexpr std::string_view kStyle = R"(
:root{--ink:#1d3b53;--soft:#5b7489;--line:#d6e4ee;--bg:#f3f8fb;--card:#fff;--accent:#1f8fb8;
--easy:#2e9e5b;--medium:#d88a00;--hard:#c8402a}
*{box-sizing:border-box}
body{margin:0;font:16px/1.4 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;
color:var(--ink);background:var(--bg)}
main{max-width:760px;margin:0 auto;padding:16px 12px 32px}
h1{font-size:1.6rem;margin:4px 0 12px}
h1 small{display:block;font-size:.95rem;font-weight:400;color:var(--soft)}
nav{display:flex;flex-wrap:wrap;gap:6px;margin:0 0 10px}
nav a{padding:8px 14px;border-radius:999px;text-decoration:none;color:var(--ink);
background:var(--card);border:1px solid var(--line);font-weight:600}
nav a.on{color:#fff;background:var(--accent);border-color:var(--accent)}
nav.tabs a.on.d0{background:var(--easy);border-color:var(--easy)}
nav.tabs a.on.d1{background:var(--medium);border-color:var(--medium)}
nav.tabs a.on.d2{background:var(--hard);border-color:var(--hard)}
nav.periods a{font-weight:500;padding:6px 12px;font-size:.92rem}
form{display:flex;gap:6px;margin:6px 0 12px}
form input[type=search]{flex:1;min-width:0;padding:9px 12px;font-size:1rem;border:1px solid var(--line);
border-radius:8px;color:var(--ink);background:var(--card)}
form button{padding:9px 16px;font-size:1rem;border:0;border-radius:8px;background:var(--ink);color:#fff}
table{width:100%;border-collapse:collapse;background:var(--card);border-radius:10px;overflow:hidden;
box-shadow:0 1px 3px rgba(29,59,83,.12)}
th,td{padding:9px 10px;text-align:left;border-bottom:1px solid var(--line)}
th{font-size:.8rem;text-transform:uppercase;letter-spacing:.04em;color:var(--soft);background:#eaf3f8}
td.rank,th.rank{width:3.2em;text-align:right;color:var(--soft)}
td.score,th.score{text-align:right;font-variant-numeric:tabular-nums;font-weight:700}
td.name{font-weight:600;word-break:break-word}
td.country{color:var(--soft);word-break:break-word}
td.date,th.date{white-space:nowrap;color:var(--soft);font-size:.9rem}
tr.top td.rank{color:var(--ink);font-weight:700}
td.none{color:#9fb1bf;font-style:italic}
.empty{padding:24px;text-align:center;color:var(--soft);background:var(--card);border-radius:10px}
.pager{display:flex;justify-content:space-between;align-items:center;margin:14px 0;gap:8px}
.pager a{padding:8px 14px;border-radius:8px;background:var(--card);border:1px solid var(--line);
text-decoration:none;color:var(--ink);font-weight:600}
.pager span.off{visibility:hidden}
footer{margin-top:18px;font-size:.85rem;color:var(--soft)}
footer a{color:var(--soft)}
@media (max-width:520px){
body{font-size:15px}
main{padding:10px 6px 24px}
h1{font-size:1.3rem}
th,td{padding:8px 6px}
td.date,th.date{display:none}
td.country{font-size:.85rem}
}
)";

// Builds a relative link back to the score script, leaving out all-time, page 1 and an empty
// format so each view has one short address. The search is URL-encoded, then the whole address is
// HTML-escaped because it goes inside an href attribute. Type 2, this week, page 3 gives
// "...&show&type=2&period=week&page=3" before escaping.
std::string Link(int type, TPeriod period, std::string_view search, int page,
                 std::string_view format = {}) {
    std::string url = "version.pl?prg=";
    url += ScoreReport::ProgramName;
    url += "&show&type=" + std::to_string(type);
    if (period != TPeriod::AllTime) url += "&period=" + std::string(PeriodName(period));
    if (!search.empty()) url += "&q=" + UrlEncode(search);
    if (page > 1) url += "&page=" + std::to_string(page);
    if (!format.empty()) url += "&format=" + std::string(format);
    return HtmlEscape(url);
}

// JSON dates are full UTC timestamps; the HTML shows only the calendar day in the server's local
// time, the zone PeriodStart uses.
std::string Date(int64_t at, bool iso) {
    const time_t t = time_t(at);
    std::tm parts{};
    char text[32] = "";
    if (iso) {
        gmtime_r(&t, &parts);
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    } else {
        localtime_r(&t, &parts);
        std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    }
    return text;
}

// An empty value gets the extra none class and the given placeholder, inserted unescaped;
// otherwise the stored bytes become display text and are escaped.
std::string Cell(std::string_view cls, std::string_view bytes, std::string_view none) {
    if (bytes.empty())
        return "<td class=\"" + std::string(cls) + " none\">" + std::string(none) + "</td>";
    return "<td class=\"" + std::string(cls) + "\">" + HtmlEscape(DisplayText(bytes)) + "</td>";
}

} // namespace

// The inverse of PeriodName; any other name gives nullopt, which Show refuses.
std::optional<TPeriod> PeriodFromName(std::string_view name) {
    if (name == "all") return TPeriod::AllTime;
    if (name == "week") return TPeriod::Week;
    if (name == "today") return TPeriod::Today;
    return std::nullopt;
}

std::string_view PeriodName(TPeriod period) {
    switch (period) {
    case TPeriod::Week:
        return "week";
    case TPeriod::Today:
        return "today";
    // AllTime and any value outside the enum both read as all.
    default:
        return "all";
    }
}

std::string_view DifficultyName(int type) {
    static constexpr std::string_view kNames[] = {"Easy", "Medium", "Hard"};
    // A type outside 0 to 2 reads as "?" and never indexes the array.
    return type >= 0 && type <= 2 ? kNames[type] : "?";
}

std::string TableHtml(const TTableView& v) {
    const TTablePage& p = v.Page;
    std::string html;
    // Room for the fixed parts and about 200 bytes a row, to avoid most regrowth.
    html.reserve(8192 + p.Rows.size() * 200);
    html += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
            "<title>Kelvora high scores: ";
    html += DifficultyName(v.Type);
    html += "</title><style>";
    html += kStyle;
    html += "</style></head><body><main>\n<h1>Kelvora high scores<small>The best games sent "
            "from Kelvora, on every difficulty</small></h1>\n<nav class=\"tabs\">";
    // Each tab keeps the period and search but returns to page 1, since another difficulty has its
    // own page count.
    for (int type = 0; type <= 2; ++type) {
        html += "<a class=\"d" + std::to_string(type) + (type == v.Type ? " on" : "") +
                "\" href=\"" + Link(type, v.Period, v.Search, 1) + "\">";
        html += DifficultyName(type);
        html += "</a>";
    }
    html += "</nav>\n<nav class=\"periods\">";
    // Period links keep the type and search and also return to page 1.
    for (auto [period, label] :
         {std::pair{TPeriod::AllTime, "All time"}, std::pair{TPeriod::Week, "This week"},
          std::pair{TPeriod::Today, "Today"}}) {
        html += std::string("<a") + (period == v.Period ? " class=\"on\"" : "") + " href=\"" +
                Link(v.Type, period, v.Search, 1) + "\">" + label + "</a>";
    }
    // A plain GET form: the hidden fields make the submission a show request for the same type and
    // period, with the period left out for all time as Link does. accept-charset asks for UTF-8,
    // which Show converts.
    html += "</nav>\n<form method=\"get\" action=\"version.pl\" accept-charset=\"utf-8\">"
            "<input type=\"hidden\" name=\"prg\" value=\"";
    html += ScoreReport::ProgramName;
    html += "\"><input type=\"hidden\" name=\"show\" value=\"\">"
            "<input type=\"hidden\" name=\"type\" value=\"" +
            std::to_string(v.Type) + "\">";
    if (v.Period != TPeriod::AllTime)
        html += "<input type=\"hidden\" name=\"period\" value=\"" +
                std::string(PeriodName(v.Period)) + "\">";
    // maxlength limits only the browser; Show itself refuses more than 64 bytes.
    html += "<input type=\"search\" name=\"q\" maxlength=\"32\" placeholder=\"Find a name\" "
            "aria-label=\"Find a name\" value=\"" +
            HtmlEscape(v.Search) + "\"><button type=\"submit\">Search</button></form>\n";

    if (p.Rows.empty()) {
        html += "<p class=\"empty\">";
        // With a search, an empty page means no name matched; without one, the table has no scores
        // yet.
        html += v.Search.empty() ? "No scores here yet. Play a game and send yours!"
                                 : "No name matches your search.";
        html += "</p>\n";
    } else {
        html += "<table><thead><tr><th class=\"rank\">#</th><th>Name</th><th>Country</th>"
                "<th class=\"score\">Score</th><th class=\"date\">Date</th></tr></thead><tbody>\n";
        for (const TTableRow& row : p.Rows) {
            // Rank, not position, marks the top rows, so ties can mark more than three.
            html += row.Rank <= 3 ? "<tr class=\"top\">" : "<tr>";
            html += "<td class=\"rank\">" + std::to_string(row.Rank) + "</td>";
            html += Cell("name", row.Name, "no name");
            html += Cell("country", row.Country, "");
            html += "<td class=\"score\">" + std::to_string(row.Score) + "</td>";
            html += "<td class=\"date\">" + Date(row.At, false) + "</td></tr>\n";
        }
        html += "</tbody></table>\n";
    }
    // Shown only with more than one page; at either end the missing link becomes a hidden span
    // that still takes its space, so the page counter keeps its place.
    if (p.Pages > 1) {
        html += "<div class=\"pager\">";
        html += p.Page > 1
                    ? "<a rel=\"prev\" href=\"" + Link(v.Type, v.Period, v.Search, p.Page - 1) +
                          "\">&lsaquo; Previous</a>"
                    : std::string("<span class=\"off\">&lsaquo; Previous</span>");
        html +=
            "<span>Page " + std::to_string(p.Page) + " of " + std::to_string(p.Pages) + "</span>";
        html += p.Page < p.Pages
                    ? "<a rel=\"next\" href=\"" + Link(v.Type, v.Period, v.Search, p.Page + 1) +
                          "\">Next &rsaquo;</a>"
                    : std::string("<span class=\"off\">Next &rsaquo;</span>");
        html += "</div>\n";
    }
    // The total counts every matching row, not just this page, and the JSON link keeps the current
    // page.
    html += "<footer>" + std::to_string(p.Total) + (p.Total == 1 ? " score" : " scores") +
            (v.Search.empty() ? "" : " found") +
            ". Send yours from the game's score screen. <a href=\"" +
            Link(v.Type, v.Period, v.Search, p.Page, "json") +
            "\">This table as JSON</a></footer>\n</main></body></html>\n";
    return html;
}

// The same view as one compact JSON object: difficulty, period, search, paging and rows, each date
// in UTC ISO form.
std::string TableJson(const TTableView& v) {
    nlohmann::json rows = nlohmann::json::array();
    for (const TTableRow& row : v.Page.Rows)
        rows.push_back({{"rank", row.Rank},
                        {"name", DisplayText(row.Name)},
                        {"country", DisplayText(row.Country)},
                        {"score", row.Score},
                        {"date", Date(row.At, true)}});
    const nlohmann::json doc = {{"type", v.Type},
                                {"difficulty", DifficultyName(v.Type)},
                                {"period", PeriodName(v.Period)},
                                {"search", v.Search},
                                {"page", v.Page.Page},
                                {"pages", v.Page.Pages},
                                {"total", v.Page.Total},
                                {"rows", std::move(rows)}};
    return doc.dump();
}

} // namespace scores
