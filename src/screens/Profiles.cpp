/*
 * Keeps the fixed-size profile array, its count and the current index consistent, and copies the
 * current profile's name into PlayerName after each change.
 */
#include "screens/Profiles.h"
#include "game/GameState.h"

std::string TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

bool CreateProfile(TGameState& s, std::string_view typed) {
    std::string name = TrimSpaces(typed);
    // An empty trimmed name, a negative count or a full array adds nothing; the new profile
    // becomes the current one.
    if (name.empty() || s.ProfileCount < 0 || s.ProfileCount >= TGameState::MaxProfiles)
        return false;
    s.Profiles[size_t(s.ProfileCount)] = name;
    s.ProfileIndex = s.ProfileCount;
    ++s.ProfileCount;
    s.PlayerName = std::move(name);
    return true;
}

void SyncPlayerName(TGameState& s) {
    // Repairs a damaged state: count 3 with index 5 gives index 2, and count 0 gives index -1,
    // raised to 0 on the next line.
    if (s.ProfileCount < 0 || s.ProfileCount > TGameState::MaxProfiles) s.ProfileCount = 0;
    if (s.ProfileIndex >= s.ProfileCount) s.ProfileIndex = s.ProfileCount - 1;
    if (s.ProfileIndex < 0) s.ProfileIndex = 0;
    s.PlayerName = s.ProfileCount > 0 ? s.Profiles[size_t(s.ProfileIndex)] : std::string();
}

void SelectProfile(TGameState& s, int i) {
    if (i >= 0 && i < s.ProfileCount) s.ProfileIndex = i;
    SyncPlayerName(s);
}

void DeleteProfile(TGameState& s) {
    SyncPlayerName(s);
    if (s.ProfileCount == 0) return;
    const int last = s.ProfileCount - 1;
    // Removing the last profile moves the index up one unless it was the only one. Otherwise the
    // later names shift down and the index stays put: with A, B, C and index 1, the result is A, C
    // with C current.
    if (s.ProfileIndex == last) {
        s.Profiles[size_t(last)].clear();
        if (s.ProfileCount > 1) --s.ProfileIndex;
    } else {
        for (int i = s.ProfileIndex; i < last; ++i)
            s.Profiles[size_t(i)] = s.Profiles[size_t(i + 1)];
        s.Profiles[size_t(last)].clear();
    }
    --s.ProfileCount;
    s.PlayerName = s.ProfileCount > 0 ? s.Profiles[size_t(s.ProfileIndex)] : std::string();
}
