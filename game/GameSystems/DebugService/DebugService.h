#pragma once
// The bird's movement, flight and camera tunables and the ads switch. Its defaults are the values the game
// plays with; the debug panel changes them while the game runs, and nothing is saved, so each start begins
// with the defaults. A game-wide single instance bound by DebugServiceInstaller; main thread only.

#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"

class DebugService final : public Engine::IInitializable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable>;

    // False: no interstitials, and world rewarded-ad buttons grant at once.
    bool AdsToggle = true;
    // Whether the debug panel may open; taken from the remote configuration at initialisation.
    bool DebugOn = false;

    // Raised by the panel to switch the town's actors between ragdoll and animation.
    Engine::Event<> OnRagdollToggle;

    // Takes DebugOn from the remote configuration once; later changes of the remote flag are not seen.
    void Initialize() override;

    // Camera drag multiplier while aiming through the scope.
    float DebugRotationSpeedInScope() const { return _debugRotationSpeedInScope; }
    void SetDebugRotationSpeedInScope(float value) { _debugRotationSpeedInScope = value; }
    // Camera drag multiplier otherwise.
    float DebugRotationSpeed() const { return _debugRotationSpeed; }
    void SetDebugRotationSpeed(float value) { _debugRotationSpeed = value; }
    // Walking speed at full input, metres per second.
    float DebugMovementSpeed() const { return _debugMovementSpeed; }
    void SetDebugMovementSpeed(float value) { _debugMovementSpeed = value; }
    // Flying speed while boosting, metres per second.
    float DebugBoostFlySpeed() const { return _debugBoostFlySpeed; }
    void SetDebugBoostFlySpeed(float value) { _debugBoostFlySpeed = value; }
    // Flying speed at full input, metres per second.
    float DebugFlySpeed() const { return _debugFlySpeed; }
    void SetDebugFlySpeed(float value) { _debugFlySpeed = value; }
    // Forward input from which flight boosts.
    float DebugFlyBoostMargin() const { return _flyBoostMargin; }
    void SetDebugFlyBoostMargin(float value) { _flyBoostMargin = value; }

private:
    float _debugRotationSpeedInScope = 4.65f;
    float _debugRotationSpeed = 10.0f;
    float _debugMovementSpeed = 2.33f;
    float _debugBoostFlySpeed = 10.0f;
    float _debugFlySpeed = 5.0f;
    float _flyBoostMargin = 2.5f;
};
