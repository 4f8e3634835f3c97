/*
 * Plays through menus and levels by reacting to whichever screen the game shows. Step reads
 * ScreenState and takes one action: a button press, typed text, a key, a board move through the
 * TAutoPlayer, or a frame let pass. RunUntil repeats Step until a condition holds or a frame
 * budget runs out. Every input goes through Player, so it also lands in Player.Recorded.
 * NoteScreen keeps the screen list and the game and level counts. PlayLevel mixes super-bonuses,
 * bought hints and plain moves as the options ask, and can end a level early through the console.
 */
#include "tools/runner/Playthrough.h"
#include "board/tfing.h"
#include "engine/GuiControls.h"
#include "engine/GuiEdit.h"
#include "objects/Shop.h"
#include "shell/Unit1.h"
#include "tools/runner/GameRunner.h"

namespace {

using K = TScenarioStep::Kind;
constexpr int kEnter = 13, kConsoleKey = 192, kPauseKey = 80;
// At most this many items a shop visit, so that some coins are left for later levels.
constexpr int kItemsPerVisit = 3;

TScenarioStep MakeStep(K kind, int a = 0) {
    TScenarioStep step;
    step.kind = kind;
    step.a = a;
    return step;
}

// False while a level is ending or ending play, so PlayLevel does not try moves on a board that is
// being left.
bool Playing(const TGameState& s) {
    return s.ScreenState == TScreen::Play && !s.LevelDone && !s.LeavingPlay && !s.UnderlayCleared;
}

} // namespace

TPlaythrough::TPlaythrough(TGameRunner& runner, TPlaythroughOptions options)
    : Player(runner), runner_(runner), options_(std::move(options)) {}

void TPlaythrough::Wait(int frames) { Player.Do(MakeStep(K::Wait, frames)); }

void TPlaythrough::Key(int code) {
    Player.Do(MakeStep(K::Key, code));
    // The frames after the key let the game act on it before the next step looks at the screen.
    Wait(2);
}

void TPlaythrough::Type(const std::string& text) {
    TScenarioStep step = MakeStep(K::Text);
    step.text = text;
    Player.Do(step);
    Wait(2);
}

void TPlaythrough::Press(const char* control) {
    if (TGuiControl* c = runner_.Form().Control(control)) Player.PressControl(*c);
}

void TPlaythrough::PressWhenShown(const char* control) {
    TGuiControl* c = runner_.Form().Control(control);
    if (ControlShown(c) && c->Enabled()) Player.PressControl(*c);
    else Wait();
}

bool TPlaythrough::RunUntil(const std::function<bool(const TGameState&)>& done, long maxFrames) {
    const TGameState& s = runner_.Form().Game;
    // The budget counts from now. For example, at frame 1000 with maxFrames 500, it gives up at
    // the first check that sees frame 1500 or later.
    const long last = runner_.Frame() + maxFrames;
    for (NoteScreen(); !done(s); NoteScreen()) {
        if (runner_.Frame() >= last) {
            Reason = "not there after " + std::to_string(maxFrames) + " frames, on screen " +
                     std::to_string(ScreenNumber(s.ScreenState)) + " at level " +
                     std::to_string(s.LevelNumber);
            return false;
        }
        if (!Step()) {
            Reason = "the window closed on screen " + std::to_string(ScreenNumber(s.ScreenState));
            return false;
        }
    }
    Reason.clear();
    return true;
}

void TPlaythrough::NoteScreen() {
    const TGameState& s = runner_.Form().Game;
    // Only a change of screen is recorded, so calling this before and after every step notes each
    // visit once.
    if (!Screens.empty() && Screens.back() == s.ScreenState) return;
    Screens.push_back(s.ScreenState);
    if (s.ScreenState == TScreen::YourScore) ++GamesEnded;
    // Skipped levels also reach StageComplete. A level counts as won only when it is not the one
    // most recently skipped.
    if (s.ScreenState == TScreen::StageComplete && (LevelsSkipped.empty() || LevelsSkipped.back() != s.LevelNumber))
        LevelsWon.push_back(s.LevelNumber);
}

bool TPlaythrough::Step() {
    TForm1& form = runner_.Form();
    if (form.Closed()) return false;
    const TGameState& s = form.Game;
    NoteScreen();

    switch (s.ScreenState) {
    case TScreen::EnterName: // a name for the first profile
        // The name is typed only into an empty field, so a later visit just presses create.
        if (auto* edit = dynamic_cast<TGuiEdit*>(form.Control("edit_name1"));
            edit && edit->Text().empty()) {
            Player.PressControl(*edit);
            Type(options_.playerName);
        }
        PressWhenShown("b_entername_create");
        break;
    case TScreen::MainMenu:
        // A game is under way while more have started than ended. With games = 1, the menu is
        // waited on forever after the first start.
        if (GamesStarted > GamesEnded || GamesStarted >= options_.games) {
            Wait();
        } else {
            PressWhenShown("b_mainmenu_startgame");
            // Counted only when the press actually left the menu.
            if (s.ScreenState != TScreen::MainMenu) ++GamesStarted;
        }
        break;
    case TScreen::ChooseDifficulty:
        PressWhenShown(options_.difficulty.c_str());
        break;
    case TScreen::Story:
        PressWhenShown("b_story_next");
        break;
    case TScreen::LevelIntro:
        // Once the advance has been asked for, the button is not pressed a second time.
        if (s.AdvanceRequested) Wait();
        else PressWhenShown("G_NextLevel");
        break;
    case TScreen::Shop:
        Shop();
        break;
    case TScreen::Play:
        PlayLevel();
        break;
    case TScreen::Pause:
        Key(kPauseKey);
        break;
    case TScreen::HowToPlay:
        PressWhenShown("b_howtoplay_ok");
        break;
    case TScreen::ExitToMenu: // the leave-the-game question: this player stays
        PressWhenShown("b_exitmm_no");
        break;
    case TScreen::StageComplete:
        PressWhenShown("b_stagecomplete_next");
        break;
    case TScreen::YourScore:
        PressWhenShown("b_yourscore_next");
        break;
    case TScreen::Country:
        if (auto* edit = dynamic_cast<TGuiEdit*>(form.Control("e_ycountry"));
            edit && edit->Text().empty())
            Type(options_.country);
        PressWhenShown("b_ycountry_next");
        break;
    case TScreen::SendScore:
        PressWhenShown(options_.sendScore ? "b_sendscore_yes" : "b_sendscore_no");
        break;
    default: // the intro, pauses between screens, game over, the table: nothing to press
        Wait();
        break;
    }
    return !form.Closed();
}

void TPlaythrough::PlayLevel() {
    TForm1& form = runner_.Form();
    const TGameState& s = form.Game;
    if (!Playing(s)) return Wait();
    if (options_.skipBelowSeconds > 0 && form.ConsoleEnabled &&
        s.LevelTimeLeft < options_.skipBelowSeconds) {
        // The number is taken before the console runs, so the level that gets recorded is the one
        // skipped.
        const int level = s.LevelNumber;
        Key(kConsoleKey);
        // When the console does not open within 100 frames, nothing is typed and the next step
        // tries again.
        if (!Player.WaitFor([&] { return s.ScreenState == TScreen::Console; }, 100)) return;
        Wait(40); // the console slides in
        Type("next level");
        Key(kEnter);
        // Recorded as skipped only when the stage-complete screen has already come after Enter.
        if (s.ScreenState == TScreen::StageComplete) LevelsSkipped.push_back(level);
        return;
    }

    // Counts attempts, including failed ones. With superBonusEvery 5, super-bonuses are tried on
    // attempts 5, 10, 15 and so on, taking the first held item from 1 to 8.
    ++moves_;
    TAutoPlayResult result = TAutoPlayResult::NoMove;
    if (options_.superBonusEvery > 0 && moves_ % options_.superBonusEvery == 0)
        for (int item = 1; item <= 8 && result == TAutoPlayResult::NoMove; ++item)
            if (s.SuperBonusCount[size_t(item)] > 0) result = Player.UseSuperBonus(item);
    if (result == TAutoPlayResult::NoMove && options_.hintEvery > 0 &&
        moves_ % options_.hintEvery == 0 && s.GetScore() >= 2 * HintPrice)
        result = Player.UseHint();
    if (result == TAutoPlayResult::NoMove) result = Player.PlayMove();
    if (result == TAutoPlayResult::Moved || result == TAutoPlayResult::Shuffled) ++Moves;
    // Stuck without a move or a shuffle: the clock runs out as it would for a person.
    else Wait(10);
}

void TPlaythrough::Shop() {
    TForm1& form = runner_.Form();
    const TGameState& s = form.Game;
    // Nothing is bought until the continue button shows.
    if (!ControlShown(form.Control("NG_level"))) return Wait();
    // shopVisit_ limits buying to one round per level, even if the shop screen is stepped on
    // again.
    if (options_.buySuperBonuses && shopVisit_ != s.LevelNumber) {
        shopVisit_ = s.LevelNumber;
        // The dearest first; each press buys one.
        for (int bought = 0; bought < kItemsPerVisit; ++bought) {
            int best = 0;
            for (int i = 1; i <= 8; ++i)
                if (tshop::Items()[size_t(i)].price <= s.ShopCoins &&
                    (best == 0 || tshop::Items()[size_t(i)].price > tshop::Items()[size_t(best)].price))
                    best = i;
            if (best == 0) break;
            const tshop::TItem& it = tshop::Items()[size_t(best)];
            const int coins = s.ShopCoins;
            // The centre of the item's zone; for example, a zone of 100..140 by 200..240 is
            // pressed at (120, 220).
            Player.PressAt((it.zoneLeft + it.zoneRight) / 2, (it.zoneTop + it.zoneBottom) / 2);
            // A purchase is detected only by the shop coins dropping.
            if (s.ShopCoins >= coins) break; // the press did not buy
            ++ItemsBought;
        }
    }
    Press("NG_level");
    Wait();
}
