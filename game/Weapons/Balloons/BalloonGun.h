#pragma once
// The balloon gun: each shot launches a pooled balloon projectile of a colour drawn at random, whose hit makes
// the struck drone (or actor) tie a balloon of that colour to its body. Placed in the balloon gun's template;
// main thread only.

#include "Player/HitReciever/ImpactType.h"
#include "Weapons/Guns/ProjectileLauncher.h"

#include <array>

class BalloonGun final : public ProjectileLauncher
{
public:
    const std::array<::ImpactType, 3>& Balloons() const { return _balloons; }

protected:
    void Init() override;
    void HandleHitting(const Engine::Vector3& shootVector) override;

private:
    // The launch direction from the muzzle to what the camera's ray along `shootVector` meets.
    Engine::Vector3 TowardsSight(const Engine::Vector3& shootVector);

    std::array<::ImpactType, 3> _balloons{ImpactType::BalloonBlue, ImpactType::BalloonGreen, ImpactType::BalloonYellow};
};
