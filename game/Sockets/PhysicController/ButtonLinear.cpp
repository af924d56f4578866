/*
 * Watches how far a sliding cap has moved along its Y axis and reports a press or release when it
 * crosses a threshold depth. Inward travel is negative, so the joint runs from minus the full
 * depth up to 0. Pulling the upper limit down to the lower one holds the cap in, and setting it
 * back to 0 frees it. Code can press the button too: a tween lowers the upper limit and carries
 * the cap along, and the movement is then seen by the same polling in Update.
 */
#include "Sockets/PhysicController/ButtonLinear.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(ButtonLinear)

namespace
{
constexpr int SlideAxis = 1;
constexpr float PressDuration = 0.1f;
// Slightly longer than the press animation, 0.11 s against 0.1 s, so the cap can reach full depth
// before the automatic release.
constexpr float MustUnpressDelay = 0.11f;
} // namespace

void ButtonLinear::Serialize(Engine::Archive& archive)
{
    PhysicController::Serialize(archive);
    archive.Field("IsSleeping", IsSleeping);
    archive.Field("IsNeedAwaitUnpress", IsNeedAwaitUnpress);
    archive.Field("IsMustBeUnpressed", IsMustBeUnpressed);
    archive.Field("_controllersChain", _controllersChain);
    archive.Field("_fullPressDepth", _fullPressDepth);
    archive.Field("_pressSpringForce", _pressSpringForce);
    archive.Field("_releaseSpringForce", _releaseSpringForce);
}

void ButtonLinear::Awake()
{
    PhysicController::Awake();
    Engine::ArticulationBody* body = _articulationBody.Get();
    if (body == nullptr || body->IsRoot())
        return;
    Engine::ArticulationDrive drive = Drive(*body, SlideAxis);
    drive.lowerLimit = -_fullPressDepth;
    drive.stiffness = _pressSpringForce;
    SetDrive(*body, SlideAxis, drive);
    body->SetUseGravity(false);
    // The threshold starts at half the travel: a full depth of 0.01 gives 0.005.
    // ReducePressDepthBy later replaces it.
    _stepPressDepth = _fullPressDepth * 0.5f;
    body->SetAnchorRotation(Engine::Quaternions::Identity);
    body->SetJointType(Engine::ArticulationJointType::PrismaticJoint);
    // X and Z are locked and only Y slides, the same axis that SlideAxis and the press tween's Y
    // drive address.
    body->SetLinearLock(0, Engine::ArticulationDofLock::LockedMotion);
    body->SetLinearLock(1, Engine::ArticulationDofLock::LimitedMotion);
    body->SetLinearLock(2, Engine::ArticulationDofLock::LockedMotion);
}

void ButtonLinear::Update()
{
    // A sleeping button is still polled when IsNeedAwaitUnpress is set, because its held cap must
    // be able to report its release.
    if (IsSleeping && !IsNeedAwaitUnpress)
        return;
    const Engine::ArticulationBody* body = _articulationBody.Get();
    if (body == nullptr || !body->IsActiveAndEnabled())
        return;
    const Engine::ArticulationReducedSpace position = body->GetJointPosition();
    // Without a degree of freedom there is no position[0] to read.
    if (position.dofCount == 0)
        return;
    // In is negative.
    const float depth = position[0];
    // With a threshold of 0.005, a depth of -0.006 presses and -0.004 releases; exactly -0.005
    // keeps the current state.
    if (IsPressed && depth > -_stepPressDepth)
    {
        IsPressed = false;
        ResetStateController();
        _timeSinceButtonStateChanged = LevelTime();
    }
    else if (!IsPressed && depth < -_stepPressDepth)
    {
        // The flag is set before the call, so code run from the state change already reads the new
        // value.
        IsPressed = true;
        ChangeStateController(1);
        _timeSinceButtonStateChanged = LevelTime();
    }
}

void ButtonLinear::OnDestroy()
{
    // The press animation writes through this button.
    _pressTween.Kill();
}

void ButtonLinear::ChangeStateController(int stateIndex)
{
    if (Engine::ArticulationBody* body = _articulationBody.Get())
    {
        Engine::ArticulationDrive drive = Drive(*body, SlideAxis);
        if (!_controllersChain.empty() || IsNeedAwaitUnpress)
        {
            // The upper limit now equals the lower limit set in Awake, which leaves no travel, and
            // stiffness 0 takes the spring out. A lone button that need not wait keeps its limits
            // and only switches to the release spring.
            drive.upperLimit = -_fullPressDepth;
            drive.stiffness = 0.0f;
        }
        else
            drive.stiffness = _releaseSpringForce;
        SetDrive(*body, SlideAxis, drive);
    }
    // The others are reset before this button reports its own state. It skips itself, since a
    // reset would reopen the limit just closed.
    for (Engine::Ref<PhysicController>& other : _controllersChain)
        if (PhysicController* controller = other.Get(); controller != nullptr && controller != this)
            controller->ResetStateController();
    PhysicController::ChangeStateController(stateIndex);
}

void ButtonLinear::ResetStateController()
{
    if (Engine::ArticulationBody* body = _articulationBody.Get())
    {
        Engine::ArticulationDrive drive = Drive(*body, SlideAxis);
        drive.upperLimit = 0.0f;
        drive.stiffness = _pressSpringForce;
        SetDrive(*body, SlideAxis, drive);
    }
    // Stamped here as well as in Update, because a reset can come directly from another button of
    // the chain.
    _timeSinceButtonStateChanged = LevelTime();
    // Calling the base version avoids this class's override, which would apply the pressed drive
    // again.
    PhysicController::ChangeStateController(0);
}

void ButtonLinear::SetButtonPress()
{
    Engine::ArticulationBody* body = _articulationBody.Get();
    if (body == nullptr)
        return;
    Engine::ArticulationDrive drive = Drive(*body, SlideAxis);
    drive.stiffness = _pressSpringForce;
    SetDrive(*body, SlideAxis, drive);
    // An earlier press animation is stopped so that two tweens do not write the same limit.
    _pressTween.Kill();
    // The callbacks hold a reference rather than a raw pointer, so a body destroyed during the
    // animation is noticed as null and skipped.
    Engine::Ref<Engine::ArticulationBody> bodyRef(body);
    _pressTween = GetRuntime().Tweens().To(
        [bodyRef] { return bodyRef.Get() != nullptr ? bodyRef.Get()->GetYDrive().upperLimit : 0.0f; },
        [bodyRef](float upper)
        {
            Engine::ArticulationBody* target = bodyRef.Get();
            if (target == nullptr)
                return;
            // The drive is read afresh at each step and only its upper limit changed, so a
            // stiffness set meanwhile by a state change survives.
            Engine::ArticulationDrive step = target->GetYDrive();
            step.upperLimit = upper;
            target->SetYDrive(step);
            // The solver only stops a link from moving further past a limit; it never brings a resting one back
            // inside. So the cap is carried in with the limit.
            Engine::ArticulationReducedSpace position = target->GetJointPosition();
            // With the limit at -0.004, a cap at -0.002 is moved to -0.004, while one already at
            // -0.006 is left alone.
            if (position.dofCount > 0 && position[0] > upper)
            {
                position[0] = upper;
                target->SetJointPosition(position);
                target->WakeUp();
            }
        },
        -_fullPressDepth, PressDuration);
    if (IsMustBeUnpressed)
    {
        // A second press within the delay cancels the first one's release, so the wait starts
        // again from the latest press.
        if (_pendingRelease)
            StopRoutine(*_pendingRelease);
        Engine::Routine routine = ReleaseAfterPress();
        _pendingRelease = StartRoutine(std::move(routine));
    }
}

Engine::Routine ButtonLinear::ReleaseAfterPress()
{
    Engine::WaitForSeconds wait(MustUnpressDelay);
    co_await wait;
    // The handle is cleared before the routine ends, so a later press does not try to stop a
    // finished routine.
    _pendingRelease.reset();
    SetButtonRelease();
}

void ButtonLinear::SetButtonRelease()
{
    // The tween must stop before Release sets the limit to 0, or its next step would pull the
    // limit down again.
    _pressTween.Kill();
    Release();
}

void ButtonLinear::SetButtonReleaseWithCompletion()
{
    _pressTween.Kill(true);
    Release();
}

void ButtonLinear::Release()
{
    if (Engine::ArticulationBody* body = _articulationBody.Get())
    {
        Engine::ArticulationDrive drive = Drive(*body, SlideAxis);
        drive.upperLimit = 0.0f;
        drive.stiffness = _releaseSpringForce;
        SetDrive(*body, SlideAxis, drive);
    }
}

void ButtonLinear::ReducePressDepthBy(float times)
{
    Engine::ArticulationBody* body = _articulationBody.Get();
    if (body == nullptr)
        return;
    Engine::ArticulationDrive drive = Drive(*body, SlideAxis);
    // With a full depth of 0.01, an upper limit of 0 and times = 0.6, the limit drops by 0.004 to
    // -0.004. The cut is taken from the current limit, so repeated calls add up.
    drive.upperLimit -= _fullPressDepth * (1.0f - times);
    SetDrive(*body, SlideAxis, drive);
    // The threshold becomes nine tenths of the depth at the middle of the remaining travel. Limits
    // of -0.01 and -0.004 have their middle at 0.007, which gives 0.0063.
    _stepPressDepth = 0.9f * (_fullPressDepth - 0.5f * (drive.upperLimit - drive.lowerLimit));
}

bool ButtonLinear::IsCanBeDeactivated() const
{
    return LevelTime() - _timeSinceButtonStateChanged > 3.0f;
}
