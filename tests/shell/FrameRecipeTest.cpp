/*
 * Checks FrameRecipe, which lists the drawing and update steps of one frame for a screen state and
 * a frame context, together with DrawsMenuBack and BannerColours. The tests look at which steps
 * are present, the exact order for the pause, which step comes first for score, menu and story
 * screens, and the banner colours at chosen positions.
 */
#include "shell/FrameRecipe.h"
#include <algorithm>
#include <gtest/gtest.h>

using S = TFrameStep;

namespace {

// Only presence is checked, not position.
bool Has(const std::vector<TFrameStep>& steps, TFrameStep step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

} // namespace

TEST(FrameRecipeTest, WhatMovesInEachState) {
    struct Case {
        TScreen state;
        bool moves, cursorOnly, gui;
    };
    // In these states CursorMove appears only where Move does not, and the console has neither.
    const Case cases[] = {
        {TScreen::Play, true, false, true},       {TScreen::LevelStartPause, true, false, true},
        {TScreen::Pause, false, true, true},      {TScreen::ExitToMenu, false, true, true},
        {TScreen::Intro, true, false, false},     {TScreen::HowToPlay, false, true, true},
        {TScreen::Console, false, false, true},   {TScreen::ExitScreen, true, false, false},
        {TScreen::MainMenu, true, false, true},
    };
    for (const Case& c : cases) {
        // The same empty context is used for every state.
        const auto steps = FrameRecipe(c.state, {});
        EXPECT_EQ(Has(steps, S::Move), c.moves) << ScreenNumber(c.state);
        EXPECT_EQ(Has(steps, S::CursorMove), c.cursorOnly) << ScreenNumber(c.state);
        EXPECT_EQ(Has(steps, S::Gui), c.gui) << ScreenNumber(c.state);
    }
}

TEST(FrameRecipeTest, ThePauseDrawsItsTextOverTheFieldAndTheOverlay) {
    const auto steps = FrameRecipe(TScreen::Pause, {});
    // The pause text comes after the GUI and before the overlay and cursor, and unlike play the
    // pause draws no banner.
    EXPECT_EQ(steps, (std::vector<TFrameStep>{S::BackOpaque, S::Collide, S::Free, S::Draw,
                                              S::CursorMove, S::Gui, S::Advance, S::PauseText,
                                              S::Overlay, S::Cursor}));
    EXPECT_TRUE(Has(FrameRecipe(TScreen::Play, {}), S::Banner));
    EXPECT_FALSE(Has(FrameRecipe(TScreen::Pause, {}), S::Banner));
}

TEST(FrameRecipeTest, ScoreScreensShowTheFinalPictureAfterTheLastLevel) {
    TFrameContext after;
    after.finalPictureShown = true;
    for (TScreen state : {TScreen::YourScore, TScreen::SendScore, TScreen::Country}) {
        EXPECT_EQ(FrameRecipe(state, after).front(), S::FinalPicture);
        EXPECT_FALSE(Has(FrameRecipe(state, after), S::Draw)) << "no sprites over the picture";
        // Without the final picture the same screens start with the opaque back.
        EXPECT_EQ(FrameRecipe(state, {}).front(), S::BackOpaque);
    }
}

TEST(FrameRecipeTest, TheWallGoesUnderMenusAndTheStoryPanelBlends) {
    TFrameContext menu;
    menu.menuBack = DrawsMenuBack(TScreen::Options);
    EXPECT_EQ(FrameRecipe(TScreen::Options, menu).front(), S::MenuBack);
    EXPECT_FALSE(DrawsMenuBack(TScreen::Play));
    EXPECT_FALSE(DrawsMenuBack(TScreen::MainMenu)) << "the main menu has its own hall";
    TFrameContext story;
    story.storyVisible = true;
    // A visible story panel makes the frame start by blending the back; without it the first step
    // is Collide.
    EXPECT_EQ(FrameRecipe(TScreen::ChooseDifficulty, story).front(), S::BackBlend);
    EXPECT_EQ(FrameRecipe(TScreen::ChooseDifficulty, {}).front(), S::Collide);
}

TEST(FrameRecipeTest, BannerFadesInThenOut) {
    struct Case {
        double position;
        bool drawn;
        uint32_t top, bottom;
    };
    // Only the top byte, the alpha, changes; the low three bytes stay fixed for each edge. Alpha
    // rises from 0x00 at 1020 to 0xFC at 768, nothing is drawn at 765, it falls from 0xFD at 764
    // to 0x01 at 512, and 510 and below draw nothing.
    const Case cases[] = {
        {1020, true, 0x00FFF000, 0x00FFFFFF}, // alpha 0 at the start
        {1016, true, 0x04FFF000, 0x04FFFFFF},
        {768, true, 0xFCFFF000, 0xFCFFFFFF},
        {765, false, 0, 0},
        {764, true, 0xFDFFF000, 0xFDFFFFFF},
        {512, true, 0x01FFF000, 0x01FFFFFF},
        {510, false, 0, 0},
        {0, false, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t top = 0, bottom = 0;
        EXPECT_EQ(BannerColours(c.position, top, bottom), c.drawn) << c.position;
        if (!c.drawn) continue;
        EXPECT_EQ(top, c.top) << c.position;
        EXPECT_EQ(bottom, c.bottom) << c.position;
    }
}
