/*
 * Plays the game as a player would, through a runner. Every pointer move, press, release and wait
 * goes through Do, which records it as a scenario step and executes it at once. Each action first
 * waits until the board is idle and accepting input. It then clicks cells or GUI controls at their
 * screen centres and waits, within frame limits, for the game to react. Each outcome is reported
 * as a TAutoPlayResult, with Reason explaining any failure. Moves come from FindAllMoves; the
 * chosen move is the one that clears the most underlay tiles, judged on a copy of the game state.
 * PlayUntil repeats moves until a goal holds.
 */
#include "tools/runner/AutoPlay.h"
#include "board/BoardPhases.h"
#include "board/Matching.h"
#include "board/TFishka.h"
#include "board/podlarray.h"
#include "board/tfing.h"
#include "board/tkombobar.h"
#include "engine/GuiBase.h"
#include "engine/GuiControls.h"
#include "board/Cursor.h"
#include "shell/Unit1.h"
#include "tools/runner/GameRunner.h"
#include <cstdlib>

namespace {

using K = TScenarioStep::Kind;
// Cell pitch in pixels, used by PointerX and PointerY to turn a cell into a screen position.
constexpr int kCell = 64;
// These are tried in this order, and the first one shown is the one pressed.
constexpr const char* kShuffleButtons[] = {"G_mix1", "G_mix2", "G_mix3"};

TScenarioStep Step(K kind, int a = 0, int b = 0) {
    TScenarioStep step;
    step.kind = kind;
    step.a = a;
    step.b = b;
    return step;
}

// The first live sprite of that class.
template <class T> const T* FindSprite(TForm1& form) {
    if (!form.SpriteEngine) return nullptr;
    for (int i = 0; i < form.SpriteEngine->Count(); ++i)
        if (auto* t = dynamic_cast<const T*>(form.SpriteEngine->Items(i)); t && !t->IsDead)
            return t;
    return nullptr;
}

// Counts chips that are alive and fully grown (Growth at least 1). BoardTakesInput needs one for
// every cell.
int GrownChips(TForm1& form) {
    int n = 0;
    if (!form.SpriteEngine) return 0;
    for (int i = 0; i < form.SpriteEngine->Count(); ++i)
        if (auto* f = dynamic_cast<const TFishka*>(form.SpriteEngine->Items(i)))
            n += !f->IsDead && f->Growth >= 1;
    return n;
}

// Play, the level-start pause and the how-to-play pages over the board.
bool LevelOver(const TGameState& s) {
    // The how-to-play pages count as still playing, so that WaitFor can close them and carry on.
    return (s.ScreenState != TScreen::Play && s.ScreenState != TScreen::LevelStartPause && s.ScreenState != TScreen::HowToPlay) ||
           s.UnderlayCleared || s.LevelDone || s.LeavingPlay;
}

bool BoardTakesInput(TForm1& form) {
    const TGameState& s = form.Game;
    if (s.ScreenState != TScreen::Play || LevelOver(s)) return false;
    // Any of these flags means an animation, a swap or a press is still under way; all of them
    // must be clear.
    if (s.BoardPhase != PhaseWaiting || s.MovePhase != 0 || s.GrowingCount != 0 || s.TickLock ||
        s.SwapLocked || s.SwapStarted || s.MouseHeld)
        return false;
    // A cursor that hides its pointer is carrying a super-bonus, so ordinary moves must wait.
    if (form.Cursor && !form.Cursor->ShowsPointer()) return false;
    // An empty colour cell means the board has not finished refilling.
    for (int c = 1; c <= BoardSize; ++c)
        for (int r = 1; r <= BoardSize; ++r)
            if (s.ColourGrid[c][r] == 0) return false;
    return GrownChips(form) >= BoardSize * BoardSize;
}

// Underlay tiles the move would take with its first lines, by the board's own line search on
// a copy of the session.
int TilesTaken(TForm1& form, const TUnderlay& underlay, const TMoveFound& move) {
    // Both the state and the random generator are copied, so the trial search leaves the live game
    // and its random sequence untouched. Tiles are summed over cells whose MatchMask entry is 0.
    TGameState trial = form.Game;
    TRandom rng = form.Random;
    ExchangeCells(trial, move.first, move.second);
    if (!FindMatches(trial, rng)) return 0;
    int tiles = 0;
    for (int c = 1; c <= BoardSize; ++c)
        for (int r = 1; r <= BoardSize; ++r)
            if (trial.MatchMask[c][r] == 0) tiles += underlay.Count[c][r];
    return tiles;
}

// The pointer for a cell: the chips test the pointer's tip moved by the offset.
// The mouse over a cell's middle: the chip there is the one the pointer picks.
int PointerX(const TGameState& s, TCell cell) {
    // Example: with an origin x of 100, column 3 gives 100 + 2*64 + 32 = 260.
    return s.BoardOriginX + (cell.c - 1) * kCell + kCell / 2;
}
int PointerY(const TGameState& s, TCell cell) {
    return s.BoardOriginY + (cell.r - 1) * kCell + kCell / 2;
}

TGuiControl* ShownShuffleButton(TForm1& form) {
    for (const char* name : kShuffleButtons)
        if (TGuiControl* c = form.Control(name); ControlShown(c)) return c;
    return nullptr;
}

} // namespace

// A control counts as shown only if it and every ancestor are visible; null counts as not shown.
bool ControlShown(const TGuiControl* control) {
    bool shown = control != nullptr;
    for (const TGuiControl* p = control; p && shown; p = p->Parent()) shown = p->Visible();
    return shown;
}

const char* AutoPlayResultName(TAutoPlayResult result) {
    switch (result) {
    case TAutoPlayResult::Moved:
        return "moved";
    case TAutoPlayResult::Shuffled:
        return "shuffled";
    case TAutoPlayResult::NotPlaying:
        return "not playing";
    case TAutoPlayResult::NoMove:
        return "no move";
    case TAutoPlayResult::Ignored:
        return "ignored";
    case TAutoPlayResult::Timeout:
        return "timeout";
    }
    return "?";
}

TAutoPlayer::TAutoPlayer(TGameRunner& runner, TAutoPlayLimits limits)
    : runner_(runner), limits_(limits) {}

void TAutoPlayer::Do(TScenarioStep step) {
    // Back-to-back waits merge in the record, so Wait 2 then Wait 3 is stored as Wait 5. Each wait
    // still runs as soon as it is given.
    if (step.kind == K::Wait && !Recorded.empty() && Recorded.back().kind == K::Wait)
        Recorded.back().a += step.a;
    else
        Recorded.push_back(step);
    std::string unused;
    runner_.Execute({step}, unused);
}

bool TAutoPlayer::WaitFor(const std::function<bool()>& condition, int frames) {
    TForm1& form = runner_.Form();
    // Each pass either finds the condition met, or spends one frame (or one OK press, which takes
    // several gap waits). The check after the loop lets a condition reached on the last frame
    // count.
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        if (form.Closed()) return false;
        // The how-to-play pages open over the level, even during a move, and hold the board
        // until they are closed as a player would, by their OK button.
        if (TGuiControl* ok = form.Control("b_howtoplay_ok");
            form.Game.ScreenState == TScreen::HowToPlay && ControlShown(ok))
            PressControl(*ok);
        else
            Do(Step(K::Wait, 1));
    }
    return condition();
}

// The gap waits let the game see the pointer arrive before the press, and the press before the
// release. A press costs three gaps in all.
void TAutoPlayer::PressAt(int x, int y) {
    Do(Step(K::Move, x, y));
    Do(Step(K::Wait, limits_.gapFrames));
    Do(Step(K::Press));
    Do(Step(K::Wait, limits_.gapFrames));
    Do(Step(K::Release));
    Do(Step(K::Wait, limits_.gapFrames));
}

void TAutoPlayer::PressControl(const TGuiControl& control) {
    const TIntRect r = control.ScreenRect();
    PressAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

TAutoPlayResult TAutoPlayer::WaitReady() {
    TForm1& form = runner_.Form();
    // Here Moved only means the board is ready for a move.
    WaitFor([&] { return LevelOver(form.Game) || BoardTakesInput(form); }, limits_.readyFrames);
    if (LevelOver(form.Game)) {
        Reason = "not playing: screen state " + std::to_string(ScreenNumber(form.Game.ScreenState)) +
                 (form.Game.UnderlayCleared ? ", underlay cleared" : "");
        return TAutoPlayResult::NotPlaying;
    }
    if (!BoardTakesInput(form)) {
        Reason = "the board did not wait for input within " + std::to_string(limits_.readyFrames) +
                 " frames (phase " + std::to_string(form.Game.BoardPhase) + ")";
        return TAutoPlayResult::Timeout;
    }
    return TAutoPlayResult::Moved;
}

TAutoPlayResult TAutoPlayer::Shuffle() {
    TForm1& form = runner_.Form();
    TGuiControl* button = ShownShuffleButton(form);
    if (!button) {
        Reason = "no move and no shuffle button left";
        return TAutoPlayResult::NoMove;
    }
    PressControl(*button);
    const TGameState& s = form.Game;
    // The pressed button hides itself; the shuffle may be over before the release is.
    const auto taken = [&] {
        return s.BoardPhase == PhaseShuffle || LevelOver(s) || ShownShuffleButton(form) != button;
    };
    if (!WaitFor(taken, limits_.startFrames)) {
        Reason = "the shuffle button " + button->Name + " did not start a shuffle";
        return TAutoPlayResult::Ignored;
    }
    if (!WaitFor([&] { return LevelOver(s) || BoardTakesInput(form); }, limits_.settleFrames)) {
        Reason = "the shuffled board did not settle";
        return TAutoPlayResult::Timeout;
    }
    return TAutoPlayResult::Shuffled;
}

TAutoPlayResult TAutoPlayer::PlayMove() {
    Reason.clear();
    if (const TAutoPlayResult ready = WaitReady(); ready != TAutoPlayResult::Moved) return ready;
    TForm1& form = runner_.Form();
    const TGameState& s = form.Game;

    const std::vector<TMoveFound> moves = FindAllMoves(s);
    if (moves.empty()) return Shuffle();
    // This move is kept if no underlay sprite exists or no move clears a tile. The strict
    // comparison keeps the earliest move among ties. MovesOnTiles counts the moves that clear at
    // least one tile.
    TMoveFound chosen = moves.front();
    if (const podlarray* underlay = FindSprite<podlarray>(form)) {
        int best = 0;
        for (const TMoveFound& m : moves)
            if (const int tiles = TilesTaken(form, underlay->Underlay, m); tiles > best) {
                best = tiles;
                chosen = m;
            }
        MovesOnTiles += best > 0;
    }

    return Swap(chosen.first, chosen.second);
}

TAutoPlayResult TAutoPlayer::Swap(TCell a, TCell b) {
    const TGameState& s = runner_.Form().Game;
    TForm1& form = runner_.Form();
    // A chip still selected next to the first cell would swap with it: start from the other.
    if (s.FirstSelected) {
        const TCell held = CellAtPosition(s, s.SelX1, s.SelY1);
        if (std::abs(held.c - a.c) + std::abs(held.r - a.r) == 1) std::swap(a, b);
    }
    PressAt(PointerX(s, a), PointerY(s, a));
    // The first press must leave exactly cell a selected; otherwise the second press would not
    // make the intended swap.
    if (!s.FirstSelected || CellAtPosition(s, s.SelX1, s.SelY1) != a) {
        Reason = "the chip at (" + std::to_string(a.c) + ", " + std::to_string(a.r) +
                 ") was not selected";
        return TAutoPlayResult::Ignored;
    }
    PressAt(PointerX(s, b), PointerY(s, b));
    if (!WaitFor([&] { return s.BoardPhase != PhaseWaiting || LevelOver(s); },
                 limits_.startFrames)) {
        Reason = "the swap with (" + std::to_string(b.c) + ", " + std::to_string(b.r) +
                 ") did not start";
        return TAutoPlayResult::Ignored;
    }
    if (!WaitFor([&] { return LevelOver(s) || BoardTakesInput(form); }, limits_.settleFrames)) {
        Reason =
            "the board did not settle after the move (phase " + std::to_string(s.BoardPhase) + ")";
        return TAutoPlayResult::Timeout;
    }
    return TAutoPlayResult::Moved;
}

TAutoPlayResult TAutoPlayer::UseHint() {
    Reason.clear();
    if (const TAutoPlayResult ready = WaitReady(); ready != TAutoPlayResult::Moved) return ready;
    TForm1& form = runner_.Form();
    const TGameState& s = form.Game;
    TGuiControl* button = form.Control("G_help");
    // The button shows from the frame after the points reach the price.
    if (s.GetScore() >= HintPrice) WaitFor([&] { return ControlShown(button); }, 5);
    if (s.GetScore() < HintPrice || !ControlShown(button)) {
        Reason = "no hint: " + std::to_string(s.GetScore()) + " points";
        return TAutoPlayResult::NoMove;
    }
    PressControl(*button);
    // The press that clicks the button is over before the arrow is laid.
    const tfing* arrow = nullptr;
    // The lambda stores the arrow it finds, so the check below sees it. The wait lasts at most 10
    // frames.
    WaitFor([&] { return (arrow = FindSprite<tfing>(form)) != nullptr || LevelOver(s); }, 10);
    if (!arrow) {
        Reason = "the hint showed no arrow";
        return TAutoPlayResult::NoMove;
    }
    ++HintsUsed;
    // The arrow lies across the border of its two cells.
    const bool across = arrow->BaseAngle == 0;
    // When BaseAngle is 0, one cell is subtracted from X to reach the left cell, and the partner
    // is to its right. Otherwise one cell is subtracted from Y, and the partner is below.
    const float x1 = across ? arrow->X - 64 : arrow->X, y1 = across ? arrow->Y : arrow->Y - 64;
    const TCell a = CellAtPosition(s, x1, y1);
    const TCell b = across ? TCell{a.c + 1, a.r} : TCell{a.c, a.r + 1};
    return Swap(a, b);
}

bool TAutoPlayer::PickUpSuperBonus(int item) {
    TForm1& form = runner_.Form();
    const TGfxImage* picture = form.Images.Find("itemz" + std::to_string(item));
    if (item < 1 || item > 8 || form.Game.SuperBonusCount[size_t(item)] <= 0 || !picture) {
        Reason = "no super-bonus " + std::to_string(item) + " held";
        return false;
    }
    // The middle of the item's hover box on the ring.
    const tkombobar::TItemPlace& place = tkombobar::ItemPlaces()[size_t(item)];
    // The item's picture box is inset by the place's margins, and the point is its middle.
    // Example: x 500, left 4, width 40, right 8 gives 500 + (4+40-8)/2 = 518.
    const int x = int(place.x + (place.left + picture->PatternWidth - place.right) / 2);
    const int y = int(place.y + (place.top + picture->PatternHeight - place.bottom) / 2);
    PressAt(x, y);
    // A hidden pointer is the sign that the item is now carried.
    if (!form.Cursor || form.Cursor->ShowsPointer()) {
        Reason = "super-bonus " + std::to_string(item) + " was not picked up";
        return false;
    }
    return true;
}

TAutoPlayResult TAutoPlayer::UseSuperBonus(int item) {
    Reason.clear();
    if (const TAutoPlayResult ready = WaitReady(); ready != TAutoPlayResult::Moved) return ready;
    TForm1& form = runner_.Form();
    const TGameState& s = form.Game;
    if (item < 1 || item > 8 || s.SuperBonusCount[size_t(item)] <= 0) {
        Reason = "no super-bonus " + std::to_string(item) + " held";
        return TAutoPlayResult::NoMove;
    }
    if (!PickUpSuperBonus(item)) return TAutoPlayResult::Ignored;

    // (4,4) is used when no underlay sprite exists or every count is zero. Otherwise the target is
    // the cell with the highest count, the first one found scanning column by column.
    TCell target{4, 4};
    if (const podlarray* underlay = FindSprite<podlarray>(form)) {
        int best = 0;
        for (int c = 1; c <= BoardSize; ++c)
            for (int r = 1; r <= BoardSize; ++r)
                if (underlay->Underlay.Count[c][r] > best) {
                    best = underlay->Underlay.Count[c][r];
                    target = {c, r};
                }
    }
    // A carried item is drawn about the mouse and aims at the cell under it.
    PressAt(PointerX(s, target), PointerY(s, target));
    if (!WaitFor([&] { return s.ActiveSuperBonus != 0 || LevelOver(s); }, limits_.startFrames)) {
        Reason = "super-bonus " + std::to_string(item) + " did not start";
        // The right button gives the carried item back, so the board takes moves again.
        TScenarioStep right = Step(K::Press);
        right.right = true;
        Do(right);
        Do(Step(K::Wait, limits_.gapFrames));
        right.kind = K::Release;
        Do(right);
        Do(Step(K::Wait, limits_.gapFrames));
        return TAutoPlayResult::Ignored;
    }
    ++SuperBonusesUsed;
    if (!WaitFor([&] { return LevelOver(s) || BoardTakesInput(form); }, limits_.settleFrames)) {
        Reason = "the board did not settle after super-bonus " + std::to_string(item);
        return TAutoPlayResult::Timeout;
    }
    return TAutoPlayResult::Moved;
}

int TAutoPlayer::PlayUntil(const std::function<bool(const TGameState&)>& done, int maxMoves) {
    const TGameState& s = runner_.Form().Game;
    int moves = 0;
    // Both moves and shuffles count toward maxMoves.
    while (!done(s)) {
        if (moves >= maxMoves) {
            Reason = "not there after " + std::to_string(maxMoves) + " moves";
            return -1;
        }
        const TAutoPlayResult result = PlayMove();
        if (result == TAutoPlayResult::Moved || result == TAutoPlayResult::Shuffled) {
            ++moves;
            continue;
        }
        // The goal may be something the game reaches by itself once the board is done.
        const std::string why = Reason;
        if (WaitFor([&] { return done(s); }, limits_.finishFrames)) return moves;
        Reason = std::string(AutoPlayResultName(result)) + ": " + why;
        return -1;
    }
    Reason.clear();
    return moves;
}

bool PlayMove(TGameRunner& runner) {
    // A new player with default limits is made for each call, so its counters and Reason are not
    // kept afterwards.
    const TAutoPlayResult r = TAutoPlayer(runner).PlayMove();
    return r == TAutoPlayResult::Moved || r == TAutoPlayResult::Shuffled;
}

int PlayUntil(TGameRunner& runner, const std::function<bool(const TGameState&)>& done,
              int maxMoves) {
    return TAutoPlayer(runner).PlayUntil(done, maxMoves);
}
