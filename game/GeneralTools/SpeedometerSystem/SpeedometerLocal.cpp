/*
 * Compares the object's pose each frame with the last pose accepted as a change, and derives
 * speeds from the distance or angle and the time between the two. Awake takes the first pose;
 * Update then runs the linear check, the angular check and the readouts in that order. Position
 * and rotation are accepted independently, each with its own timestamp, so a frame that only moves
 * the object leaves the rotation baseline alone.
 */
#include "GeneralTools/SpeedometerSystem/SpeedometerLocal.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/text/Text.h"

#include <fmt/format.h>

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(SpeedometerLocal)

namespace
{
// A squared length, so it stands for about 0.00001 world units of movement.
constexpr float LocalStillSquaredDistance = 9.9999994e-11f;
// The dot product of two unit quaternions is the cosine of half the angle between them, so this is
// a turn of about 0.16 degrees.
constexpr float LocalSameRotationDot = 0.999999f;
} // namespace

void SpeedometerLocal::Serialize(Engine::Archive& archive)
{
    archive.Field("_worldLinearSpeedDebug", _worldLinearSpeedDebug);
    archive.Field("_localLinearSpeedDebug", _localLinearSpeedDebug);
    archive.Field("_worldAngularSpeedDebug", _worldAngularSpeedDebug);
    archive.Field("_localAngularSpeedDebug", _localAngularSpeedDebug);
}

void SpeedometerLocal::Awake()
{
    // Without this baseline the first Update would measure a jump from the world origin.
    const Engine::Transform& transform = GetTransform();
    transform.GetPositionAndRotation(PreviousWorldPosition, PreviousWorldRotation);
    PreviousLocalPosition = transform.GetLocalPosition();
    PreviousLocalRotation = transform.GetLocalRotation();
    PreviousTime = GetWorld().GetTime().GameTime();
    _previousPositionTime = PreviousTime;
}

void SpeedometerLocal::Update()
{
    const float time = GetWorld().GetTime().GameTime();
    LinearCheck(time);
    AngularCheck(time);
    ShowDebugTexts();
}

void SpeedometerLocal::ShowDebugTexts()
{
    // The shortest text that reads back as the same float.
    auto show = [](const Engine::Ref<Engine::Text>& text, float value)
    {
        if (Engine::Text* t = text.Get())
            t->SetText(fmt::format("{}", value));
    };
    show(_worldLinearSpeedDebug, WorldLinearSpeed);
    show(_localLinearSpeedDebug, LocalLinearSpeed);
    show(_worldAngularSpeedDebug, WorldAngularSpeed);
    show(_localAngularSpeedDebug, LocalAngularSpeed);
}

void SpeedometerLocal::LinearCheck(float time)
{
    const Engine::Transform& transform = GetTransform();
    const Engine::Vector3 position = transform.GetPosition();
    const Engine::Vector3 localPosition = transform.GetLocalPosition();
    const Engine::Vector3 worldMove = position - PreviousWorldPosition;
    if (Engine::SqrMagnitude(worldMove) < LocalStillSquaredDistance)
    {
        WorldLinearSpeed = 0.0f;
        LocalLinearSpeed = 0.0f;
        // The previous position and time stay, so slow movement adds up: at 0.000004 units per
        // 0.01 s frame, two frames read 0, and the third sees 0.000012 units over 0.03 s, which
        // gives 0.0004 units per second.
        return;
    }
    const Engine::Vector3 localMove = localPosition - PreviousLocalPosition;
    // The time since the previous positions were taken, not the physics step: a frame is not a step.
    const float dt = time - _previousPositionTime;
    WorldLinearSpeed = dt > 0.0f ? Engine::Magnitude(worldMove) / dt : 0.0f;
    LocalLinearSpeed = dt > 0.0f ? Engine::Magnitude(localMove) / dt : 0.0f;
    DirectionGlobal = Engine::Normalize(worldMove);
    DirectionLocal = Engine::Normalize(localMove);
    PreviousWorldPosition = position;
    PreviousLocalPosition = localPosition;
    _previousPositionTime = time;
}

void SpeedometerLocal::AngularCheck(float time)
{
    const Engine::Transform& transform = GetTransform();
    const Engine::Quaternion rotation = transform.GetRotation();
    const Engine::Quaternion localRotation = transform.GetLocalRotation();
    if (Engine::Dot(rotation, PreviousWorldRotation) > LocalSameRotationDot)
    {
        WorldAngularSpeed = 0.0f;
        LocalAngularSpeed = 0.0f;
        return;
    }
    float worldAngle = 0.0f;
    float localAngle = 0.0f;
    // Both calls below need an axis to write to; its value is not used afterwards.
    Engine::Vector3 axis{0.0f};
    Engine::ToAngleAxis(rotation * Engine::Inverse(PreviousWorldRotation), worldAngle, axis);
    Engine::ToAngleAxis(localRotation * Engine::Inverse(PreviousLocalRotation), localAngle, axis);
    // Counted from the last accepted turn, so angle and time cover the same span; a zero span
    // gives speed 0 instead of a division by zero.
    const float dt = time - PreviousTime;
    WorldAngularSpeed = dt > 0.0f ? std::fabs(worldAngle / dt) : 0.0f;
    LocalAngularSpeed = dt > 0.0f ? std::fabs(localAngle / dt) : 0.0f;
    PreviousWorldRotation = rotation;
    PreviousLocalRotation = localRotation;
    PreviousTime = time;
}
