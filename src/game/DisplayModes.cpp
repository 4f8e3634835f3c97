/*
 * Turns the platform's display modes into distinct entries, each holding text and a packed size,
 * sorted largest first, and finds entries by their text.
 */
#include "game/DisplayModes.h"

namespace {

bool Smaller(const TDisplayModeEntry& a, const TDisplayModeEntry& b) {
    return a.Width() < b.Width() || (a.Width() == b.Width() && a.Height() < b.Height());
}

} // namespace

std::vector<TDisplayModeEntry> BuildDisplayModes(const std::vector<platform::DisplayMode>& modes) {
    std::vector<TDisplayModeEntry> list;
    for (const platform::DisplayMode& m : modes) {
        // The bounds keep width in the low 16 bits and height * 65536 below the int32 limit;
        // 800x600 packs to 800 + 600 * 65536 = 39322400.
        if (m.width <= 0 || m.height <= 0 || m.width > 0xFFFF || m.height > 0x7FFF) continue;
        TDisplayModeEntry e{std::to_string(m.width) + "x" + std::to_string(m.height),
                            int32_t(m.width) + int32_t(m.height) * 65536};
        // Among modes with the same text, only the first one is kept.
        if (FindDisplayMode(list, e.text) < 0) list.push_back(e);
    }
    // Each entry moves in front of the first earlier entry smaller than itself: an insertion
    // sort that leaves the largest mode first.
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (Smaller(list[j], list[i])) {
                // The entry is copied first because list[i] no longer exists once erase runs.
                TDisplayModeEntry moved = list[i];
                list.erase(list.begin() + long(i));
                list.insert(list.begin() + long(j), moved);
                break;
            }
    return list;
}

int FindDisplayMode(const std::vector<TDisplayModeEntry>& list, const std::string& text) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].text == text) return int(i);
    return -1;
}
