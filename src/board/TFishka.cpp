/*
 * Each TFishka is one chip on the match board. Every tick it copies its colour and bonus into the
 * shared TGameState grids and then acts on the board phase stored there. The constructor starts
 * the chip small and counts it in GrowingCount; Grow scales it up and removes it from that count,
 * and only a grown chip runs the phase handlers, and only while TickLock is clear. The handlers
 * pass the chip's position to the board functions (PressChip, SwapChipArrived, FallChipLanded,
 * ClearingTick and others) and receive targets, which SwapStep and FallStep then walk towards. The
 * bonus badge is a separate TBonus sprite that moves, scales and dies together with the chip.
 */
#include "board/TFishka.h"
#include "board/BoardGui.h"
#include "board/BoardPhases.h"
#include "board/GameWorld.h"
#include "board/Refill.h"
#include "board/TBonus.h"
#include "engine/TextUtil.h"
#include "engine/XParticles.h"
#include "board/Cursor.h"
#include <cmath>

namespace {

// Pixel size of one board cell; Cell, Inside and FallTargetPhase all convert between cells and
// pixels with it.
constexpr int kCell = 64;
constexpr float kBadgeOffset = 30; // the badge's centre from the chip's corner
constexpr float kAnimSpeed = 400;
constexpr int kChipPatterns = 8;
// The pattern that StillStopped puts into both AnimPos and PatternIndex.
constexpr int kStopPattern = 1;

// The pointer as the chips see it: the spot the player points at (the arrow's tip, or the
// middle of a carried item), the same spot the hover square and the items aim at.
struct TPointer {
    // With no cursor the spot lies far up and to the left, so Inside fails for every chip placed
    // on the board.
    float x = -1000, y = -1000;
    bool plain = true;
};
TPointer PointerOf(const TGameWorld& world) {
    if (!world.Cursor) return {};
    return {world.Cursor->HotX, world.Cursor->HotY, world.Cursor->ShowsPointer()};
}

// The burst each super-bonus item leaves on the chips it takes.
const char* SuperBonusEffect(int item) {
    // Indexed by item number, so slot 0 is only a placeholder.
    static const char* const kEffects[] = {
        nullptr,        "toxicex.pss",  "fireex.pss",         "electroexplode.pss", "bubbleex.pss",
        "shprecex.pss", "tablexpl.pss", "electroexplode.pss", "soundex.pss"};
    return item >= 1 && item <= 8 ? kEffects[item] : nullptr;
}

} // namespace

// The double modulo keeps the result in 1..15 even when level + colour - 2 is negative. For
// example, level 3 colour 5 gives 6 % 15 + 1 = 7; level 16 colour 5 gives 19 % 15 + 1 = 5; colour
// 0 on level 1 gives -1, which becomes 14 and then 15.
int TFishka::ImageNumber(int level, int colour) {
    // Level 1 shows f1..f5; each level moves the five colours on by one image.
    return ((level + colour - 2) % 15 + 15) % 15 + 1;
}

std::string TFishka::StillImage(int level, int colour) {
    return "f" + std::to_string(ImageNumber(level, colour));
}

// The moving picture is the still picture's name with "g" appended.
std::string TFishka::MovingImage(int level, int colour) { return StillImage(level, colour) + "g"; }

TFishka::TFishka(TSpriteEngine* engine, TGameWorld& world, float x, float y, int colour,
                 int bonusKind, int originX, int originY)
    : TAnimatedSprite(engine), world_(world) {
    // A badge is created for every chip, even one with bonus kind 0; it stays hidden unless the
    // kind is 1..7. The owner_ link is cleared again in the destructor.
    BonusIcon = new TBonus(engine, world, bonusKind);
    BonusIcon->owner_ = this;
    Colour = colour;
    // The board origin is stored per chip because Cell measures the chip's position from it.
    OriginX = originX;
    OriginY = originY;
    const int level = world_.State->LevelNumber;
    still_ = StillImage(level, colour);
    moving_ = MovingImage(level, colour);

    SetImageName(still_);
    X = x;
    Y = y;
    SetZ(2);
    Visible = true;
    // The chip starts at a tenth of its size with Growth 0, so Move calls Grow until the chip
    // reaches full size.
    ScaleX = ScaleY = 0.1f;
    BonusIcon->ScaleX = BonusIcon->ScaleY = 0.1f;
    BonusIcon->X = x + kBadgeOffset;
    BonusIcon->Y = y + kBadgeOffset;
    BonusIcon->Visible = bonusKind >= 1 && bonusKind <= 7;
    if (BonusIcon->Visible) {
        BonusIcon->SetZ(3);
        BonusIcon->SetImageName("bonuss" + std::to_string(bonusKind));
    }
    // Targets equal to the start position mean no movement until a phase sets new ones.
    TargetX = x;
    TargetY = y;

    Growth = 0;
    Animate(moving_, kAnimSpeed);
    // Balanced exactly once: by Grow when Growth reaches 1, or by Dead if the chip is taken
    // earlier. The bar runs its board checks only when this count is 0.
    ++world_.State->GrowingCount;
}

TFishka::~TFishka() {
    // Unlinks the badge so it no longer points back at this chip.
    if (BonusIcon) BonusIcon->owner_ = nullptr;
}

void TFishka::CreateChips(TGameWorld& world, const std::vector<TNewChip>& chips) {
    const TGameState& s = *world.State;
    // Each chip is placed at its cell's screen position, and each constructor call adds the new
    // chip to GrowingCount.
    for (const TNewChip& chip : chips)
        new TFishka(world.Engine, world, CellX(s, chip.cell.c), CellY(s, chip.cell.r), chip.colour,
                    chip.bonusKind, s.BoardOriginX, s.BoardOriginY);
}

void TFishka::Dead() {
    // Calling Dead a second time does nothing, so GrowingCount is never decremented twice.
    if (IsDead) return;
    // A chip taken before it has grown in must not hold the board's checks back.
    if (Growth < 1) {
        Growth = 1;
        --world_.State->GrowingCount;
    }
    if (BonusIcon) BonusIcon->Dead();
    TAnimatedSprite::Dead();
}

// Order matters here. KeepGrid runs before the phase logic, so the grids hold this chip's values
// before the board functions read them, and it also runs during TickLock.
void TFishka::Move(float Delta) {
    // Nothing of a removed chip may reach the grids again, not even in the refill's extra step.
    if (IsDead) return;
    TGameState& s = *world_.State;
    const TPointer pointer = PointerOf(world_);
    if (s.ScreenState == TScreen::Play) {
        KeepGrid();
        if (Growth < 1) {
            Grow();
        } else if (!s.TickLock) {
            RunPhase(pointer.x, pointer.y);
            // A chip killed by its phase (super bonus, shuffle, clearing) skips Hover.
            if (!IsDead) Hover(pointer.x, pointer.y);
        }
    }
    if (s.ScreenState != TScreen::Play || s.UnderlayCleared) StillStopped();
    if (s.UnderlayCleared || s.LevelDone) Dead();
    // A chip still below full size keeps animating.
    if (ScaleX < 1) DoAnimate = true;
    TAnimatedSprite::Move(Delta);
    // The badge turns by PulseCounter × 0.01 each tick.
    if (BonusIcon) BonusIcon->Angle += float(s.PulseCounter * 0.01);
}

// The +5 counts a chip that stops up to 5 px short of a cell as being in that cell. For example, X
// = OriginX + 123 gives trunc(128 / 64) + 1 = column 3. trunc rounds toward zero, so any X down to
// 69 px left of the origin still gives column 1.
TCell TFishka::Cell() const {
    return {int(std::trunc((X - OriginX + 5) / kCell)) + 1,
            int(std::trunc((Y - OriginY + 5) / kCell)) + 1};
}

// A chip off the board writes nothing. A chip of colour 0 takes the grid's colour and pictures
// from its cell; any other chip writes its colour. The bonus grid always takes the badge's kind.
void TFishka::KeepGrid() {
    TGameState& s = *world_.State;
    const TCell cell = Cell();
    if (!OnBoard(cell)) return;
    if (Colour == 0) {
        Colour = s.ColourGrid[cell.c][cell.r];
        still_ = StillImage(s.LevelNumber, Colour);
        moving_ = MovingImage(s.LevelNumber, Colour);
        SetImageName(still_);
    } else {
        s.ColourGrid[cell.c][cell.r] = uint16_t(Colour);
    }
    s.BonusGrid[cell.c][cell.r] = uint16_t(BonusIcon ? BonusIcon->BonusKind : 0);
}

void TFishka::Grow() {
    TGameState& s = *world_.State;
    // Grows by SpeedFactor × 0.01 per tick: 100 ticks at SpeedFactor 1, 50 ticks at 2.
    Growth += float(s.SpeedFactor * 0.01);
    if (Growth >= 1) {
        Growth = 1;
        StillStopped();
        --s.GrowingCount;
    }
    ScaleX = ScaleY = Growth;
    if (BonusIcon) BonusIcon->ScaleX = BonusIcon->ScaleY = Growth;
}

void TFishka::RunPhase(float px, float py) {
    switch (world_.State->BoardPhase) {
    case PhaseWaiting:
        SelectionPhase(px, py);
        break;
    case PhaseSuperBonus:
        SuperBonusPhase();
        break;
    case PhaseMoving:
        MovementPhase();
        break;
    case PhaseClearing:
        ClearingPhase();
        break;
    case PhaseFallTargets:
        FallTargetPhase();
        break;
    case PhaseShuffle:
        // Every grown chip advances the shuffle once per tick and then removes itself.
        ChipShuffleTick(*world_.State);
        Dead();
        break;
    default:
        break;
    }
}

// While the board waits, the chip under the pointer animates and the others stop. The chip at the
// first selection keeps its state, except that it freezes once FirstSelected is cleared.
void TFishka::Hover(float px, float py) {
    const TGameState& s = *world_.State;
    const bool waiting = s.BoardPhase == PhaseWaiting;
    if (Inside(px, py) && waiting) {
        Animate(still_, kAnimSpeed);
        return;
    }
    const bool atSelection = X == s.SelX1 && Y == s.SelY1;
    if (waiting && !atSelection) StillStopped();
    // Stops a chip still shown above full size once nothing is selected and it is not moving.
    if (!s.FirstSelected && !atSelection && ScaleX > 1 && s.BoardPhase != PhaseMoving && !Moving)
        StillStopped();
    if (!s.FirstSelected && atSelection) DoAnimate = false;
}

void TFishka::SelectionPhase(float px, float py) {
    TGameState& s = *world_.State;
    TCursor* cursor = world_.Cursor;
    // Chips react to a press only when the cursor shows the plain pointer or there is no cursor;
    // carrying an item takes the second half instead.
    if (!cursor || cursor->ShowsPointer()) {
        if (Inside(px, py) && s.MouseHeld) {
            switch (PressChip(s, X, Y)) {
            case TPress::SwapPartner:
                // The partner chip walks to the first selection. StartSwapMove below sends the
                // first chip the other way, to SelX2/SelY2.
                Moving = 1;
                TargetX = s.SelX1;
                TargetY = s.SelY1;
                break;
            case TPress::Reselected:
                Animate(still_, kAnimSpeed);
                break;
            case TPress::Selected:
                world_.PlayEffect("selfishka");
                break;
            }
        }
        if (StartSwapMove(s, X, Y, Moving)) {
            Moving = 1;
            TargetX = s.SelX2;
            TargetY = s.SelY2;
        }
    }
    if (!cursor || !s.MouseHeld || s.RightButtonHeld || !Inside(px, py)) return;
    for (int item = 1; item <= 8; ++item) {
        // A carried super-bonus item is recognised by the cursor's picture name, which UpdateItems
        // in tkombobar sets to "itemz" + n.
        if (!SameText(cursor->ImageName, "itemz" + std::to_string(item))) continue;
        s.SwapLocked = 1;
        cursor->SetImageName("cursor");
        cursor->ScaleX = cursor->ScaleY = 1;
        s.ActiveSuperBonus = item;
        world_.hooks().CreateSuperBonus(item, X, Y);
        // Uses up the press, so later checks in this tick see the mouse as released.
        s.MouseHeld = 0;
        break;
    }
}

void TFishka::SuperBonusPhase() {
    TGameState& s = *world_.State;
    // Only chips on cells that the super bonus cleared react.
    if (!IsCleared(s, Cell())) return;
    if (world_.Particles)
        if (const char* effect = SuperBonusEffect(s.ActiveSuperBonus)) {
            // +32 puts the effect at the middle of the 64 px chip. Item 3 gets a second effect 10
            // px higher.
            world_.Particles->Spawn(effect, X + 32, Y + 32);
            if (s.ActiveSuperBonus == 3) world_.Particles->Spawn("llllll2.pss", X + 32, Y + 22);
        }
    const int kind = BonusIcon ? BonusIcon->BonusKind : 0;
    // Bonus kinds 1..7 leave a bonus object where the chip was; kind 2 leaves none here.
    if (kind >= 1 && kind <= 7 && kind != 2) world_.hooks().CreateBonusObject(kind, X, Y);
    Dead();
}

void TFishka::MovementPhase() {
    TGameState& s = *world_.State;
    // Dispatches on the MovePhase code: 2 is the swap, -2 the falls and then the refill, -3 the
    // start of a swap back, and -5/-6 its steps.
    switch (s.MovePhase) {
    case 2:
        if (Moving) SwapStep(false);
        break;
    case -2:
        // Chips fall while any chip is still moving. Once none is, RefillDue decides whether this
        // chip triggers the refill.
        if (s.MovingCount > 0)
            FallStep();
        else if (RefillDue(s))
            Refill();
        break;
    case -3: {
        if (Moving) break;
        // Each of the two swapped chips heads back to where the other stands now.
        const bool horizontal = s.SelY1 == s.SelY2;
        const bool atFirst = X == s.SelX1 && Y == s.SelY1;
        const bool atSecond = X == s.SelX2 && Y == s.SelY2;
        if (!atFirst && !atSecond) break;
        const float toX = atFirst ? s.SelX2 : s.SelX1, toY = atFirst ? s.SelY2 : s.SelY1;
        // On a horizontal swap both chips share a row, so only the column target changes; on a
        // vertical swap only the row target changes.
        if (horizontal)
            TargetX = toX;
        else
            TargetY = toY;
        Moving = 1;
        SwapBackTargetTaken(s);
        break;
    }
    case -5:
    case -6:
        if (Moving) SwapStep(true);
        break;
    default:
        break;
    }
}

void TFishka::SwapStep(bool back) {
    TGameState& s = *world_.State;
    // Moves 2 × SpeedFactor px per axis per tick; at SpeedFactor 2 a 64 px swap takes 16 ticks. A
    // swap back also animates SpeedFactor times faster.
    const float step = float(2 * s.SpeedFactor);
    Animate(moving_, back ? float(kAnimSpeed * s.SpeedFactor) : kAnimSpeed);
    const float dx = X < TargetX ? step : X > TargetX ? -step : 0;
    const float dy = Y < TargetY ? step : Y > TargetY ? -step : 0;
    MoveBy(dx, dy);
    // Within one step counts as there, whichever side of the target the step ended on: a
    // step that lands exactly must arrive too, or the chip would wait there for ever.
    if (std::fabs(TargetX - X) > step || std::fabs(TargetY - Y) > step) return;
    // Snaps exactly onto the target, so the chip and its badge sit on the grid again.
    SnapTo(TargetX, TargetY);
    StillStopped();
    Moving = 0;
    if (back)
        SwapBackChipArrived(s);
    else
        SwapChipArrived(s);
}

void TFishka::FallStep() {
    TGameState& s = *world_.State;
    // Chips with no lower target do nothing; a falling chip drops 4 × SpeedFactor px per tick.
    if (Y >= TargetY) return;
    MoveBy(0, float(4 * s.SpeedFactor));
    Animate(moving_, float(kAnimSpeed * s.SpeedFactor));
    if (Y < TargetY) return;
    // A step that overshoots the target row is pulled back onto it.
    SnapTo(X, TargetY);
    StillStopped();
    TargetX = X;
    FallChipLanded(s);
}

void TFishka::Refill() {
    TGameState& s = *world_.State;
    // BeginRefill sets TickLock, so during the extra step the other chips skip their phase logic
    // and Hover, while KeepGrid still writes their cells.
    BeginRefill(s);
    // One more step for every sprite, so each chip that just landed writes its colour into
    // its new cell before the colours for the gaps are chosen.
    Engine->Move(0.001f);
    CreateChips(world_, FinishRefill(s, *world_.Rng, ShuffleButtonsShown(world_)));
}

void TFishka::ClearingPhase() {
    TGameState& s = *world_.State;
    // Every chip advances the clearing; until it reports Settled, chips on cleared cells remove
    // themselves.
    if (ClearingTick(s) != TClearing::Settled && IsCleared(s, Cell())) Dead();
}

void TFishka::FallTargetPhase() {
    TGameState& s = *world_.State;
    if (std::optional<int> row = FallTargetTick(s, Cell()))
        TargetY = float(OriginY + (*row - 1) * kCell);
}

bool TFishka::Inside(float px, float py) const {
    // The bounds are strict, so a pointer exactly on the border between two chips hits neither.
    return X < px && px < X + kCell && Y < py && py < Y + kCell;
}

void TFishka::StillStopped() {
    SetImageName(still_);
    DoAnimate = false;
    AnimPos = kStopPattern;
    PatternIndex = kStopPattern;
}

void TFishka::Animate(const std::string& image, float speed) {
    SetImageName(image);
    DoAnimate = true;
    AnimLooped = true;
    AnimSpeed = speed;
    // Loops over the chip picture's 8 patterns at the given speed.
    AnimCount = kChipPatterns;
}

void TFishka::MoveBy(float dx, float dy) {
    X += dx;
    Y += dy;
    if (BonusIcon) {
        BonusIcon->X += dx;
        BonusIcon->Y += dy;
    }
}

void TFishka::SnapTo(float x, float y) {
    X = x;
    Y = y;
    if (BonusIcon) {
        // Keeps the badge at a fixed offset from the chip's corner.
        BonusIcon->X = x + kBadgeOffset;
        BonusIcon->Y = y + kBadgeOffset;
    }
}
