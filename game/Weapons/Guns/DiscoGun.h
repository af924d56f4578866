#pragma once
// The disco gun: each shot launches the projectile pool's next disco ball from the muzzle along the camera's
// forward; the ball bursts where it strikes and sets dancers and drones around it dancing. Placed in the disco
// gun's template; main thread only.

#include "Weapons/Guns/ProjectileLauncher.h"

class DiscoGun final : public ProjectileLauncher
{
protected:
    void HandleHitting(const Engine::Vector3& shootVector) override;
};
