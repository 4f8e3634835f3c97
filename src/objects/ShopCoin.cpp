#include "objects/ShopCoin.h"
#include "objects/ObjectSupport.h"

#include <algorithm>

namespace {
constexpr double kStartX = 423, kStartY = 523;
constexpr double kFlight = 20; // life units from the pile to the item
} // namespace

tcoinfly::tcoinfly(TGameWorld& world, double targetX, double targetY)
    : TAnimatedSprite(world.Engine), TargetX(targetX), TargetY(targetY),
      StepX((kStartX - targetX) / kFlight), StepY((kStartY - targetY) / kFlight), world_(world) {
    SetAnim("moneta_bonus", 0, 12, 400, true, false, true, 0);
    SetZ(10);
    X = float(kStartX);
    Y = float(kStartY);
}

void tcoinfly::Move(float Delta) {
    if (IsDead) return;
    TAnimatedSprite::Move(Delta);
    // The flight follows the life, so the coin lands on its item at every frame rate (with
    // fixed steps per tick it flew off the top of the screen at 100 frames a second) and
    // waits there for its burst.
    Lifetime += world_.State->SpeedFactor;
    const double flown = std::min(Lifetime, kFlight);
    X = float(kStartX - StepX * flown);
    Y = float(kStartY - StepY * flown);
    if (Lifetime >= kFlight + 1) {
        StartEffect(world_, "bonus_dead.pss", X, Y - 32);
        world_.PlayEffect("ok");
        Dead();
    }
}
