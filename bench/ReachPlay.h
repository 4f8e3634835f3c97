#pragma once
#include "shell/Unit1.h"
#include <functional>

// Takes the game from the main menu (or the first player's screen) to a running level the way a
// player does, by the screens' own buttons: start, easy, the story, the level intro. `frames`
// runs the game on; false when the level did not come within `limit` frames.
inline bool ReachPlay(TForm1& form, const std::function<void(int)>& frames, int limit = 3000) {
    form.Game.ShowHowToPlay = 0;
    for (int waited = 0; waited < limit; waited += 10) {
        const TGameState& s = form.Game;
        switch (s.ScreenState) {
        case TScreen::EnterName:
            form.Game.Profiles[0] = "Bench";
            form.Game.ProfileCount = 1;
            form.Go(TScreen::EnterName, TScreen::MainMenu);
            break;
        case TScreen::MainMenu: form.Click("b_mainmenu_startgame"); break;
        case TScreen::ChooseDifficulty: form.Click("b_choosedif_easy"); break;
        case TScreen::Story: form.Click("b_story_next"); break;
        case TScreen::LevelIntro:
            if (!s.AdvanceRequested) form.Click("G_NextLevel");
            break;
        case TScreen::Play:
            if (!s.LevelDone && !s.LeavingPlay) return true;
            break;
        default: break;
        }
        frames(10);
    }
    return false;
}
