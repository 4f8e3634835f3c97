/*
 * Tests the high-score tables in TGameState: three of them, indexed by difficulty 0..2, each with
 * ten name and score entries whose scores are kept as strings. InsertHighScore places a score in
 * one table, and ResetHighScores brings back DefaultHighScores. ShowHighScoreTable fills a screen
 * whose controls HighScoreForm creates under the names it looks up, and it marks the tab of
 * HighScoreView.
 */
#include "screens/HighScores.h"
#include "engine/GuiButton.h"
#include "engine/GuiLabel.h"
#include "game/GameState.h"
#include <gtest/gtest.h>

namespace {

// Collects only the score strings of table d, top to bottom.
std::vector<std::string> Scores(const TGameState& s, int d) {
    std::vector<std::string> out;
    for (const auto& e : s.HighScoreTable[d]) out.push_back(e.Score);
    return out;
}

} // namespace

TEST(HighScoresTest, DefaultsAndReset) {
    TGameState s;
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(Scores(s, d), (std::vector<std::string>{"1000", "900", "800", "700", "600", "500",
                                                          "400", "300", "200", "100"}));
        for (const auto& e : s.HighScoreTable[d]) EXPECT_EQ(e.Name, "Anonymous");
    }
    InsertHighScore(s, 1, "X", 5000);
    ResetHighScores(s);
    EXPECT_EQ(s.HighScoreTable, DefaultHighScores());
}

TEST(HighScoresTest, InsertionPlaces) {
    struct Case {
        int score;
        bool enters;
        int place; // 1-based, where the new entry lands
    };
    // A tie goes above the entry it equals, so 1000 takes place 1 and 100 takes place 10, pushing
    // the old 100 out. 950 falls between 1000 and 900. 99 and 0, below the last 100, are refused
    // and change nothing.
    for (Case c : {Case{1000, true, 1},
                   {5000, true, 1},
                   {950, true, 2},
                   {100, true, 10},
                   {101, true, 10},
                   {99, false, 0},
                   {0, false, 0}}) {
        SCOPED_TRACE(c.score);
        TGameState s;
        EXPECT_EQ(InsertHighScore(s, 0, "Neo", c.score), c.enters);
        if (!c.enters) {
            EXPECT_EQ(s.HighScoreTable, DefaultHighScores());
            continue;
        }
        const auto& table = s.HighScoreTable[0];
        EXPECT_EQ(table[c.place - 1], (THighScoreEntry{"Neo", std::to_string(c.score)}));
        // Above it unchanged, below it moved down one, the old tenth gone.
        for (int p = 1; p < c.place; ++p) EXPECT_EQ(table[p - 1], DefaultHighScores()[0][p - 1]);
        // Below the new entry, place p holds what the defaults had at place p-1.
        for (int p = c.place + 1; p <= 10; ++p)
            EXPECT_EQ(table[p - 1], DefaultHighScores()[0][p - 2]);
    }
}

TEST(HighScoresTest, OnlyTheTableOfTheDifficultyChanges) {
    TGameState s;
    EXPECT_TRUE(InsertHighScore(s, 2, "", 700)); // an empty name is stored as it is
    EXPECT_EQ(s.HighScoreTable[0], DefaultHighScores()[0]);
    EXPECT_EQ(s.HighScoreTable[1], DefaultHighScores()[1]);
    // The defaults hold 700 at index 3, so the new entry takes that index and the old 700 moves to
    // 4.
    EXPECT_EQ(s.HighScoreTable[2][3], (THighScoreEntry{"", "700"})); // tie goes above the 700
    EXPECT_EQ(s.HighScoreTable[2][4], (THighScoreEntry{"Anonymous", "700"}));
    // Difficulties outside 0..2 are refused.
    EXPECT_FALSE(InsertHighScore(s, 3, "X", 99999));
    EXPECT_FALSE(InsertHighScore(s, -1, "X", 99999));
}

namespace {

// Builds three tab buttons, three header labels and thirty labels named n1..n10, name1..name10 and
// score1..score10, all under one root, for ShowHighScoreTable to find by name.
struct HighScoreForm {
    TGuiControl root{nullptr};
    TGuiButton* tabs[3];
    TGuiLabel* headers[3];
    TGuiLabel* labels[3][10];
    HighScoreForm() {
        const char* tabNames[] = {"b_highscore_easy", "b_highscore_medium", "b_highscore_hard"};
        const char* headerNames[] = {"l_highscore_place", "l_highscore_name", "l_highscore_score"};
        for (int i = 0; i < 3; ++i) {
            tabs[i] = new TGuiButton(&root);
            tabs[i]->Name = tabNames[i];
            headers[i] = new TGuiLabel(&root);
            headers[i]->Name = headerNames[i];
        }
        const char* prefixes[] = {"n", "name", "score"};
        for (int k = 0; k < 3; ++k)
            for (int p = 1; p <= 10; ++p) {
                labels[k][p - 1] = new TGuiLabel(&root);
                labels[k][p - 1]->Name = prefixes[k] + std::to_string(p);
            }
    }
    // Returns the normal, disabled and clicked glyph indices of one tab, which tell whether that
    // tab is shown as chosen.
    std::array<int, 3> Frames(int tab) const {
        return {tabs[tab]->NormalGlyph, tabs[tab]->DisabledGlyph, tabs[tab]->ClickedGlyph};
    }
};

} // namespace

TEST(HighScoresTest, ScreenShowsTheChosenTable) {
    HighScoreForm f;
    TGameState s;
    InsertHighScore(s, 1, "Mia", 1234);
    s.HighScoreView = 1;
    // On entry with table 1 chosen, its tab gets frame 1 in all three states and the others get 0.
    // All four corners of each header take the same colour.
    ShowHighScoreTable(f.root, s, true);
    EXPECT_EQ(f.Frames(1), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(f.Frames(0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(f.Frames(2), (std::array<int, 3>{0, 0, 0}));
    for (TGuiLabel* h : f.headers)
        for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(h->Bkgrnd.Colors(corner), 0xFF02F0FFu);
    // Place labels count 1..10, and Mia's 1234 ranks above the default 1000.
    EXPECT_EQ(f.labels[0][9]->Text(), "10");
    EXPECT_EQ(f.labels[1][0]->Text(), "Mia");
    EXPECT_EQ(f.labels[2][0]->Text(), "1234");
    EXPECT_EQ(f.labels[2][1]->Text(), "1000");

    // The Easy tab's own click: its colour, and the Hard tab left with pressed frame 2.
    f.labels[0][0]->SetText("");
    // The place label was emptied, so this call, which is not an entry, can be seen to leave place
    // numbers alone.
    s.HighScoreView = 0;
    ShowHighScoreTable(f.root, s, false, true);
    EXPECT_EQ(f.Frames(0), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(f.Frames(2), (std::array<int, 3>{0, 0, 2}));
    EXPECT_EQ(f.headers[0]->Bkgrnd.Colors(0), 0xFF64FF66u);
    EXPECT_EQ(f.labels[2][0]->Text(), "1000");
    EXPECT_EQ(f.labels[0][0]->Text(), ""); // place numbers only on entry

    s.HighScoreView = 2;
    ShowHighScoreTable(f.root, s, false);
    // The Hard table gives the headers a colour of their own.
    EXPECT_EQ(f.headers[2]->Bkgrnd.Colors(3), 0xFF00C9FFu);
}
