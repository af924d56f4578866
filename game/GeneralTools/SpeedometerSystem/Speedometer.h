#pragma once
// Put on an object to know how fast it moves and turns, in world space and relative to its parent.
// The values come from SpeedometerSystem, which measures every registered meter in one job per frame; a
// meter registers while it is enabled. Reads give the last completed measurement. Main thread only.

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/StaticList/StaticListElement.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

class SpeedometerSystem;

class Speedometer final : public Engine::Behaviour, public StaticListElement
{
public:
    // One meter's sample as the system's job keeps it. Speeds are per second of game time.
    struct SpeedometerData
    {
        // True once the job has measured this slot at least once.
        bool IsValid = false;
        // Game time (s) of the previous measurement.
        float PreviousTime = 0.0f;
        Engine::Vector3 PreviousWorldPosition{0.0f};
        Engine::Vector3 PreviousLocalPosition{0.0f};
        Engine::Quaternion PreviousWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Quaternion PreviousLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // World units per second.
        float WorldLinearSpeed = 0.0f;
        // Parent-space units per second.
        float LocalLinearSpeed = 0.0f;
        // Degrees per second, never negative.
        float WorldAngularSpeed = 0.0f;
        float LocalAngularSpeed = 0.0f;
        // Degrees per second of the last rotation change; kept while the body does not turn.
        float OriginAngularSpeed = 0.0f;
        // Unit direction of the last movement, or zero.
        Engine::Vector3 WorldDirection{0.0f};
        Engine::Vector3 LocalDirection{0.0f};
        // Unit axis of the last world rotation change; kept while the body does not turn.
        Engine::Vector3 AxisAngularSpeed{0.0f};
    };

    void Construct(SpeedometerSystem& speedometerSystem, PersistentUpdateService* persistentUpdateService);

    void OnEnable() override;
    void OnDisable() override;

    // 0 (or the zero vector) unless the system is ready, the meter registered and measured at least once.
    float WorldLinearSpeed() const;
    float LocalLinearSpeed() const;
    float WorldAngularSpeed() const;
    float LocalAngularSpeed() const;
    float OriginAngularSpeed() const;
    Engine::Vector3 DirectionGlobal() const;
    Engine::Vector3 DirectionLocal() const;
    Engine::Vector3 AxisAngularSpeed() const;

private:
    SpeedometerData Sample() const;

    Engine::Ref<SpeedometerSystem> _speedometerSystem;
};
