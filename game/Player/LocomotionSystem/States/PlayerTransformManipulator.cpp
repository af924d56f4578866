/*
 * Moves the player's tracking spaces to a target in a sequence spread over several frames: wait,
 * optional fade to black, locomotion off, move, locomotion on. TeleportTo starts the sequence, and
 * TeleportTransformLogic does the move and starts PostTeleport, which runs as a second routine.
 * Both handles are kept so that StopTeleport can end either one. Awake fills missing references
 * from the scene's locomotion, so it has to run before a teleport.
 */
#include "Player/LocomotionSystem/States/PlayerTransformManipulator.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Vignette/Vignette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

namespace Velmora::VR::Locomotion::States
{

BIRDTOWN_REGISTER_COMPONENT(PlayerTransformManipulator)

void PlayerTransformManipulator::Serialize(Engine::Archive& archive)
{
    archive.Field("PlayerCenter", _playerCenter);
    archive.Field("TrackingSpaces", _trackingSpaces);
    archive.Field("_playerBody", _playerBody);
    archive.Field("_playerBodyColliders", _playerBodyColliders);
    archive.Field("ResetOnStart", ResetOnStart);
    archive.Field("_startPoint", _startPoint);
}

void PlayerTransformManipulator::Awake()
{
    // The first locomotion found is used. The lookup comes before the fallbacks below, since they
    // all take their parts from it.
    std::vector<Locomotion*> found = GetScene().FindObjectsOfType<Locomotion>(true);
    if (!found.empty())
        _locomotion = found.front();
    if (!_playerBody && _locomotion)
        _playerBody = _locomotion->Rigidbody();
    // A scene that cannot reference the bird's parts (the bird comes from its template) moves the bird's root.
    if (_trackingSpaces.empty() && _locomotion)
        _trackingSpaces.emplace_back(&_locomotion->GetTransform());
    if (!_playerCenter && _locomotion)
        _playerCenter = &_locomotion->GetTransform();
}

void PlayerTransformManipulator::Start()
{
    // A zero delay still waits one frame, so the move happens after Start has returned.
    if (ResetOnStart)
        TeleportTo(_startPoint.Get(), 0.0f, false, false, 0.5f);
}

void PlayerTransformManipulator::StopTeleport()
{
    if (_teleportRoutine)
        StopRoutine(_teleportRoutine);
    if (_postTeleportRoutine)
        StopRoutine(_postTeleportRoutine);
    _teleportRoutine = {};
    _postTeleportRoutine = {};
    _fade.Kill();
}

void PlayerTransformManipulator::TeleportTo(Engine::Transform* target, float delay, bool isFreeze, bool isFade,
                                            float fadeDuration)
{
    // One teleport at a time: the body must not be switched on by an older one in the middle of this one.
    StopTeleport();
    _teleportRoutine = StartRoutine(TeleportRoutine(target, delay, isFreeze, isFade, fadeDuration));
}

Engine::Routine PlayerTransformManipulator::TeleportRoutine(Engine::Ref<Engine::Transform> target, float delay,
                                                            bool isFreeze, bool isFade, float fadeDuration)
{
    Engine::Routine inner = TeleportToCoroutine(target, delay, isFreeze, isFade, fadeDuration);
    co_await inner;
    // Clears the handle once the sequence is through, so StopTeleport does not act on a finished
    // routine.
    _teleportRoutine = {};
}

Engine::Routine PlayerTransformManipulator::TeleportToCoroutine(Engine::Ref<Engine::Transform> target, float delay,
                                                                bool isFreeze, bool isFade, float fadeDuration)
{
    if (delay > 0.0f)
    {
        Engine::WaitForSeconds wait{delay};
        co_await wait;
    }
    else
    {
        // Even without a delay the routine yields once, so TeleportTo never moves the player
        // within its own call. A negative delay is treated the same way.
        Engine::WaitForNextFrame frame;
        co_await frame;
    }
    if (isFade && _vignette != nullptr)
    {
        // Held until after the move, so that the dark view is not released early and the jump
        // stays hidden.
        _vignette->SetCanFadeOut(false);
        _vignette->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        Vignette* vignette = _vignette;
        _fade =
            GetRuntime().Tweens().Value(0.0f, 1.0f, fadeDuration, [vignette](float v) { vignette->SetVisibility(v); });
        // The wait holds its own copy of the handle. It ends when the tween is no longer active,
        // whether it ran out or was killed.
        Engine::Tween fade = _fade;
        auto faded = Engine::WaitUntil{[fade] { return !fade.IsActive(); }};
        co_await faded;
    }
    // Locomotion goes off a frame before the move, so that it does not work against the new
    // position.
    if (_locomotion)
        _locomotion->SetLocomotionActivity(false, true);
    _bodySwitchedOff = true;
    Engine::WaitForNextFrame frame;
    co_await frame;
    // TeleportTransformLogic takes no arguments and reads these fields, so they must be set before
    // it is called.
    _teleportationTarget = target;
    _isFreeze = isFreeze;
    _isFade = isFade;
    _fadeDuration = fadeDuration;
    Engine::WaitForEndOfFrame endOfFrame;
    co_await endOfFrame;
    TeleportTransformLogic();
    if (isFade && _vignette != nullptr)
        _vignette->SetCanFadeOut(true);
}

void PlayerTransformManipulator::TeleportTransformLogic()
{
    Engine::Transform* target = _teleportationTarget.Get();
    // Without a target the spaces keep their place, but the resets and the switch back on still
    // run.
    if (target != nullptr)
        for (const Engine::Ref<Engine::Transform>& space : _trackingSpaces)
            if (space)
            {
                space->SetPosition(target->GetPosition());
                space->SetRotation(target->GetRotation());
            }
    // Position must come first. The rotation turns the spaces about the player's centre and so
    // shifts the front space; measuring the offset after that would carry the centre away from the
    // target.
    ResetPosition();
    ResetRotation();
    if (_postTeleportRoutine)
        StopRoutine(_postTeleportRoutine);
    _postTeleportRoutine = StartRoutine(PostTeleport(_isFreeze));
    Engine::Log::Info("TeleportTransformLogic");
}

Engine::Routine PlayerTransformManipulator::PostTeleport(bool isFreeze)
{
    Engine::WaitForNextFrame frame;
    co_await frame;
    // Runs a frame after the move, so locomotion resumes from the new place. The freeze follows it
    // and leaves the body kinematic when the routine ends.
    if (_locomotion)
        _locomotion->SetLocomotionActivity(true, true);
    _bodySwitchedOff = false;
    if (isFreeze && _playerBody)
        _playerBody->SetIsKinematic(true);
    _postTeleportRoutine = {};
}

void PlayerTransformManipulator::ResetPosition()
{
    if (_trackingSpaces.empty() || !_trackingSpaces.front() || !_playerCenter)
        return;
    // The rig has no tracked controllers, so the tracker's offset is zero here.
    const Engine::Vector3 offset = _trackingSpaces.front()->GetPosition() - _playerCenter->GetPosition();
    for (const Engine::Ref<Engine::Transform>& space : _trackingSpaces)
        if (space)
            space->SetPosition(space->GetPosition() + offset);
}

void PlayerTransformManipulator::ResetRotation()
{
    if (_trackingSpaces.empty() || !_trackingSpaces.front() || !_playerCenter)
        return;
    // Only the yaw is matched, so the spaces get no extra tilt. With the space at 90 degrees and
    // the centre at 110, the turn is -20.
    AddRotation(_trackingSpaces.front()->GetEulerAngles().y - _playerCenter->GetEulerAngles().y);
}

void PlayerTransformManipulator::ResetPositionAndRotation()
{
    ResetPosition();
    ResetRotation();
}

void PlayerTransformManipulator::AddRotation(float angle)
{
    if (!_playerCenter)
        return;
    // Read once before the loop, because turning a space can move the centre if it hangs below
    // that space, and all spaces must turn about the same point.
    const Engine::Vector3 pivot = _playerCenter->GetPosition();
    for (const Engine::Ref<Engine::Transform>& space : _trackingSpaces)
        if (space)
            space->RotateAround(pivot, Engine::Vector3(0.0f, 1.0f, 0.0f), angle);
}

} // namespace Velmora::VR::Locomotion::States
