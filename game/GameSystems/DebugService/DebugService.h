#pragma once
// The bird's movement, flight and camera tunables and the ads switch. Its defaults are the values the game
// plays with (the flight speeds from FlightTuningRecord); the debug panel changes them while the game runs, and
// nothing is saved, so each start begins with the defaults. A game-wide single instance bound by
// DebugServiceInstaller; main thread only.

#include "GameSystems/DebugService/FlightTuningRecord.h"

#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"

namespace Engine
{
class Runtime;
}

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

    // Takes the flight speeds from their record asset.
    void Construct(Engine::Runtime& runtime);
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
    float DebugBoostFlySpeed() const { return _flight.BoostFlySpeed; }
    void SetDebugBoostFlySpeed(float value) { _flight.BoostFlySpeed = value; }
    // Flying speed at full input, metres per second.
    float DebugFlySpeed() const { return _flight.FlySpeed; }
    void SetDebugFlySpeed(float value) { _flight.FlySpeed = value; }
    // Forward input from which flight boosts.
    float DebugFlyBoostMargin() const { return _flight.BoostMargin; }
    void SetDebugFlyBoostMargin(float value) { _flight.BoostMargin = value; }

private:
    float _debugRotationSpeedInScope = 4.65f;
    float _debugRotationSpeed = 10.0f;
    float _debugMovementSpeed = 2.33f;
    FlightTuningRecord _flight;
};
