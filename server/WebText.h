#pragma once
#include <string>
#include <string_view>

// Names and countries are whatever bytes the game sent: Windows-1252 text from a player's
// keyboard, or anything at all from someone else. These turn them into text a page can show.
namespace scores {

// The bytes as UTF-8, Windows-1252 letters as themselves; control and unassigned bytes
// become U+FFFD, so nothing can break a page's layout or a JSON string.
std::string DisplayText(std::string_view bytes);
// Text for HTML content and attribute values: & < > " ' escaped.
std::string HtmlEscape(std::string_view utf8);
// For a URL's query value: everything but unreserved characters percent-encoded.
std::string UrlEncode(std::string_view bytes);

// A name folded for searching: lower case (Windows-1252 letters too), as UTF-8. Names are
// stored with their key, and a search term (UTF-8 from the browser) is folded the same way.
std::string SearchKey(std::string_view cp1252);
std::string SearchKeyOfUtf8(std::string_view utf8);
// "%term%" for LIKE with '\' as the escape character.
std::string LikePattern(std::string_view key);

} // namespace scores
