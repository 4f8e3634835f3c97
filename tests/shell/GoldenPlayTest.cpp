// A fixed seed and a scripted player through the first levels must land on one recorded
// state. Two runs of the same build always agree; only a constant recorded once catches a
// change of behaviour between commits. When a change is meant to alter play, record the new
// value printed by the failure and say why in the commit.
#include "shell/Unit1.h"
#include "support/GameFolder.h"
#include "tools/runner/GameRunner.h"
#include "tools/runner/Playthrough.h"
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// FNV-1a, 64 bits: small, and its value is the same on every platform.
struct TFnv {
    uint64_t h = 1469598103934665603ull;
    void Byte(uint8_t b) { h = (h ^ b) * 1099511628211ull; }
    void Int(int64_t v) {
        for (int i = 0; i < 8; ++i) Byte(uint8_t(uint64_t(v) >> (8 * i)));
    }
    void Text(const std::string& s) {
        Int(int64_t(s.size()));
        for (char c : s) Byte(uint8_t(c));
    }
};

} // namespace

TEST(GoldenPlayTest, ThreeLevelsFromAFixedSeedLandOnTheRecordedState) {
    TGameFolder folder("golden");
    folder.Write("console.ini", ""); // "NEXT LEVEL" where the clock runs short
    TGameRunner runner(folder.Path(), 11, false);
    ASSERT_TRUE(runner.Start());
    TPlaythroughOptions options;
    options.playerName = "Golden";
    options.skipBelowSeconds = 30;
    TPlaythrough play(runner, options);
    // The fourth level's board, the moment it is first playable.
    auto atLevelFour = [](const TGameState& s) {
        return s.LevelNumber == 4 && s.ScreenState == TScreen::Play && s.BoardPhase == PhaseWaiting;
    };
    ASSERT_TRUE(play.RunUntil(atLevelFour, 200'000)) << play.Reason;

    const TGameState& s = runner.Form().Game;
    TFnv hash;
    hash.Int(runner.Frame());
    hash.Int(s.GetScore());
    hash.Int(s.GetLives());
    hash.Int(s.Coins);
    hash.Int(play.Moves);
    for (int item : s.SuperBonusCount) hash.Int(item);
    for (TScreen screen : play.Screens) hash.Int(ScreenNumber(screen));
    for (int c = 1; c <= BoardSize; ++c)
        for (int r = 1; r <= BoardSize; ++r) {
            hash.Int(s.ColourGrid[size_t(c)][size_t(r)]);
            hash.Int(s.BonusGrid[size_t(c)][size_t(r)]);
        }
    EXPECT_EQ(hash.h, 0xc1d1e81c62f6c111ull) << "frame " << runner.Frame() << ", score " << s.GetScore()
                              << ", moves " << play.Moves << ", coins " << s.Coins
                              << "; hash 0x" << std::hex << hash.h;
}
