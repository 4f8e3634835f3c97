/*
 * Connects game events to the window's objects. Explosions go to the sprite engine when it exists,
 * molecule parts and level objects go into the shared world, and game over passes through the
 * state machine.
 */
#include "shell/ShellHooks.h"
#include "objects/Flask.h"
#include "objects/LevelClock.h"
#include "objects/MoleculePart.h"
#include "objects/texplosion.h"
#include "shell/Unit1.h"

void TShellHooks::CreateExplosion(float x, float y) {
    if (form_.SpriteEngine) new texplosion(form_.SpriteEngine.get(), x, y);
}

void TShellHooks::EnterGameOver() { form_.States.EnterState(TScreen::GameOver); }

void TShellHooks::CreateMoleculePart(float x, float y) { ::CreateMoleculePart(form_.World, x, y); }

void TShellHooks::CreateLevelObjects() {
    TLevelObjects::CreateLevelObjects();
    // These are added after the shared level objects, at fixed positions.
    new tclocks(form_.World, 15, 15);
    new tcolba(form_.World, 40, 225);
}
