#pragma once
// A speed meter that measures its own object in its own frame callback, without SpeedometerSystem: world and
// parent-space linear and angular speeds and movement directions. Small movements add up until they pass
// the movement test; texts that are set show the four speeds each frame, for tuning on a device. Lives on the
// measured object; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace Engine
{
class Text;
}

class SpeedometerLocal final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Update() override;

    // World units per second.
    float WorldLinearSpeed = 0.0f;
    // Parent-space units per second.
    float LocalLinearSpeed = 0.0f;
    // Degrees per second.
    float WorldAngularSpeed = 0.0f;
    float LocalAngularSpeed = 0.0f;
    Engine::Vector3 DirectionGlobal{0.0f};
    Engine::Vector3 DirectionLocal{0.0f};

    // Game time (s) of the last rotation change.
    float PreviousTime = 0.0f;
    Engine::Vector3 PreviousWorldPosition{0.0f};
    Engine::Vector3 PreviousLocalPosition{0.0f};
    Engine::Quaternion PreviousWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Quaternion PreviousLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};

private:
    void LinearCheck(float time);
    void AngularCheck(float time);
    void ShowDebugTexts();

    // Optional readouts; the first usually floats in the world beside the object, the others sit in a canvas.
    Engine::Ref<Engine::Text> _worldLinearSpeedDebug;
    Engine::Ref<Engine::Text> _localLinearSpeedDebug;
    Engine::Ref<Engine::Text> _worldAngularSpeedDebug;
    Engine::Ref<Engine::Text> _localAngularSpeedDebug;

    // Game time (s) when the previous positions were taken; the linear speeds divide by the time since.
    float _previousPositionTime = 0.0f;
};
