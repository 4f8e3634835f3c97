/*
 * Checks that the screen state machine picks handlers by the screen number's low seven bits,
 * stores the new state before the enter handler runs, and skips handlers that are null or never
 * defined.
 */
#include "screens/StateMachine.h"
#include <gtest/gtest.h>
#include <string>

TEST(StateMachineTest, DispatchUsesTheLowSevenBitsAndSetsTheStateBeforeEntering) {
    TStateMachine m;
    std::string log;
    m.Define(TScreen::MainMenu, {[&] { log += "enter4:" + std::to_string(ScreenNumber(m.ScreenState)) + " "; },
                 [&] { log += "tick4 "; }, [&] { log += "leave4 "; }});
    m.Define(TScreen::ExitGame, {[&] { log += "enter11 "; }, nullptr, nullptr});
    m.EnterState(TScreen::MainMenu);
    // 132 keeps 4 in its low seven bits, so MainMenu's tick handler runs.
    m.TickState(TScreen(ScreenNumber(TScreen::MainMenu) + 128)); // high bit ignored
    m.Go(TScreen::ExitGame);
    m.TickState(TScreen::ExitGame);  // no tick handler
    m.LeaveState(TScreen::LeftMainMenu);  // nothing defined
    EXPECT_EQ(log, "enter4:4 tick4 leave4 enter11 ");
    EXPECT_EQ(m.ScreenState, TScreen::ExitGame);
    EXPECT_FALSE(m.Defined(TScreen::LeftMainMenu));
}
