/*
 * Keeps one high-score table per difficulty in the game state and fills the high-score screen from
 * the table being viewed. InsertHighScore finds the first place whose stored score the new one
 * reaches, shifts the lower places down and writes the entry there. ShowHighScoreTable clamps the
 * view, marks its tab, tints the three column headers and writes each place's name and score
 * labels.
 */
#include "screens/HighScores.h"
#include "engine/GuiButton.h"
#include "game/BitCodec.h"
#include "screens/ControlLookup.h"
#include "game/GameState.h"
#include <algorithm>
#include <climits>

namespace {

constexpr const char* kTabs[HighScoreDifficulties] = {"b_highscore_easy", "b_highscore_medium",
                                                      "b_highscore_hard"};
constexpr TGfxColor kHeaderColours[HighScoreDifficulties] = {0xFF64FF66, 0xFF02F0FF, 0xFF00C9FF};

// Sets the normal, disabled and clicked glyphs of the named button; a missing control, or one that
// is not a TGuiButton, is left alone.
void SetFrames(TGuiControl& root, const char* name, int normal, int hover, int pressed) {
    if (auto* b = FindAs<TGuiButton>(root, name)) {
        b->NormalGlyph = normal;
        b->DisabledGlyph = hover;
        b->ClickedGlyph = pressed;
    }
}

} // namespace

void ResetHighScores(TGameState& s) { s.HighScoreTable = DefaultHighScores(); }

bool InsertHighScore(TGameState& s, int difficulty, std::string_view name, int score) {
    if (difficulty < 0 || difficulty >= HighScoreDifficulties) return false;
    auto& table = s.HighScoreTable[size_t(difficulty)];
    int place = -1;
    // The first place whose stored score is at most the new one wins, so a tie goes above the
    // older entry: with 500, 300, 100 and a new 300, place 1 is chosen and 100 drops off the
    // bottom.
    for (int p = 0; p < HighScorePlaces && place < 0; ++p) {
        // A place whose text is not a number (it never is one after loading) yields to any score.
        const int stored = BitCodec::ParseDecimal(table[size_t(p)].Score).value_or(INT_MIN);
        if (stored <= score) place = p;
    }
    if (place < 0) return false;
    // Copies from the bottom up so that each entry moves before it is overwritten; the last
    // place's entry is discarded.
    for (int p = HighScorePlaces - 1; p > place; --p) table[size_t(p)] = table[size_t(p - 1)];
    table[size_t(place)] = {std::string(name), std::to_string(score)};
    return true;
}

void ShowHighScoreTable(TGuiControl& root, const TGameState& s, bool onEntry, bool easyTabClicked) {
    // Clamped so that a stored view outside the difficulties still indexes a real tab and table.
    const int view = std::clamp(s.HighScoreView, 0, HighScoreDifficulties - 1);
    for (int d = 0; d < HighScoreDifficulties; ++d) {
        const int frame = d == view ? 1 : 0;
        SetFrames(root, kTabs[d], frame, frame, frame);
    }
    // With the easy tab just clicked while easy is shown, the third tab gets clicked glyph 2 while
    // its normal and disabled glyphs stay 0.
    if (easyTabClicked && view == 0) SetFrames(root, kTabs[2], 0, 0, 2);

    for (const char* header : {"l_highscore_place", "l_highscore_name", "l_highscore_score"})
        if (TGuiControl* label = root.FindControl(header))
            label->Bkgrnd.SetColor(kHeaderColours[view]);

    const auto& table = s.HighScoreTable[size_t(view)];
    // Labels are numbered from 1 ("name1", "score1") while the table is indexed from 0; the
    // place-number labels are written only on entry.
    for (int p = 1; p <= HighScorePlaces; ++p) {
        const std::string number = std::to_string(p);
        SetLabelText(root, "name" + number, table[size_t(p - 1)].Name);
        SetLabelText(root, "score" + number, table[size_t(p - 1)].Score);
        if (onEntry) SetLabelText(root, "n" + number, number);
    }
}
