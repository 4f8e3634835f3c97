#pragma once
#include "board/GameWorld.h"
#include "engine/GfxSprite.h"

// A coin paid in the shop, flying from the coin pile to the item bought, where it bursts. Its
// flight and its life both follow SpeedFactor: 20 units of life to the item, one more there.
class tcoinfly : public TAnimatedSprite {
public:
    tcoinfly(TGameWorld& world, double targetX, double targetY);
    void Move(float Delta) override;

    double TargetX, TargetY;
    double StepX, StepY; // per unit of life
    double Lifetime = 0;

private:
    TGameWorld& world_;
};
