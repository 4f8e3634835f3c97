/*
 * Drives the title hall's doctor: random sparkles at the lens spots while the main menu shows,
 * blinking, and, on a new-game request, a fade that ends in the song change and the next screen.
 */
#include "objects/TitleDoctor.h"
#include "board/GameWorld.h"
#include "objects/Branches.h"
#include "objects/ObjectSprites.h"
#include "objects/ObjectSupport.h"
#include "sound/SoundSystem.h"

const std::array<Ttitledoctor::TSpot, 7>& Ttitledoctor::SparkleSpots() {
    // The lenses of the tube beside the menu board, and the microscope's eyepiece.
    static constexpr std::array<TSpot, 7> spots = {
        {{516, 227}, {516, 284}, {516, 339}, {516, 394}, {516, 451}, {516, 507}, {358, 156}}};
    return spots;
}

Ttitledoctor::Ttitledoctor(const TGameWorld& world, float x, float y)
    : TSprite(world.Engine), world_(world) {
    X = x;
    Y = y;
    // The body is part of the backdrop; only the face parts move.
    SetImageName("nothing");
    face_.Eyelids = MakePartSprite(Engine, "eyes.image", 128, 183, 1);
    face_.Eyelids->ScaleX = face_.Eyelids->ScaleY = 1.5f;
    face_.Eyelids->Visible = false;
    face_.Eyepiece = MakePartSprite(Engine, "okular", 304, 147, 2);
    face_.Eyepiece->ScaleX = face_.Eyepiece->ScaleY = 1.1f;
    backdrop_ = MakePartSprite(Engine, "entrance", 0, 0, -3);
    branches_ = new tvetki(world, 10, 30);
}

void Ttitledoctor::Move(float Delta) {
    TSprite::Move(Delta);
    TGameState& s = *world_.State;
    // PulseCounter 0 arms one sparkle; setting it to -1 stops the following frames from starting
    // more.
    if (s.ScreenState == TScreen::MainMenu && s.PulseCounter == 0) {
        s.PulseCounter = -1;
        const TSpot p = SparkleSpots()[size_t(RandomInt(world_, 7))];
        StartEffect(world_, "Exampel.pss", p.x, p.y);
    }
    face_.Blink(s.SpeedFactor);

    if (!s.AdvanceRequested) return;
    if (!fading_) {
        fading_ = true;
        // Starting at 256 makes the first alpha 252 at SpeedFactor 1 (256 - 3, then minus 1). The
        // fade ends when fade_ reaches 100, after 52 such frames.
        fade_ = 256;
    }
    fade_ -= 3 * s.SpeedFactor;
    const int alpha = int(fade_ - 1);
    face_.Eyepiece->SetAlpha(alpha);
    SetAlpha(alpha);
    face_.Eyelids->SetAlpha(alpha);
    backdrop_->SetAlpha(alpha);
    if (fade_ > 100) return;

    if (world_.Sound) {
        world_.Sound->StopSong(1);
        world_.Sound->PlaySong(2);
    }
    world_.EnterState(s.ShowStory ? TScreen::Story : TScreen::LevelIntro);
    KillPart(backdrop_);
    face_.Kill();
    s.AdvanceRequested = 0;
    Dead();
}
