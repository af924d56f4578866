/*
 * Holds a paw's pose, claw and button states and announces changes through events, while the
 * animator is driven directly only by the grab and knife calls. Opening or closing the claws also
 * swaps the idle and touch state names, and the idle name is what a finished grab fades back to.
 * ClimbClawState ties the claws to climbing: during a climb they follow the pose, and after it
 * they close once the grip is released. Awake must run first, as it finds the climb state.
 */
#include "Player/PlayerLocal/PawStatePoser.h"

#include "Player/LocomotionSystem/States/ClimbState.h"
#include "Player/PlayerLocal/SurfaceDetector.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PawStatePoser)

namespace
{
constexpr int KnifeAnimHash = Engine::Animator::StringToHash("KnifeSpin");
constexpr int GrabAnimHash = Engine::Animator::StringToHash("PawGrab");
constexpr float GrabTransition = 0.1f;
} // namespace

void PawStatePoser::Awake()
{
    _climbState = GetScene().FindObjectOfType<Velmora::VR::Locomotion::States::ClimbState>();
    _pawPoseAnimator = GetComponent<Engine::Animator>();
    _idleCurrent = "PawIdle";
    _touchCurrent = "PawTouch";
}

void PawStatePoser::Serialize(Engine::Archive& archive)
{
    archive.Field("_isPlayingGrabAnim", _isPlayingGrabAnim);
    archive.Field("_isPlayingKnifeAnimation", _isPlayingKnifeAnimation);
    archive.Field("SurfaceDetector", SurfaceDetectorLink);
}

void PawStatePoser::FetchAnimatorUnlessAnimating()
{
    // Looks again only when no animator is held, which covers one added to the object after Awake.
    if (!_isPlayingGrabAnim && !_isPlayingKnifeAnimation && _pawPoseAnimator.Get() == nullptr)
        _pawPoseAnimator = GetComponent<Engine::Animator>();
}

void PawStatePoser::SetPawPoseIdle()
{
    // There is no repeat check here, so listeners hear OnSetIdle on every call, including the one
    // ReapplyPose makes when the claws change during idle.
    CurrentPawPose = PawPose::Idle;
    OnSetIdle.Invoke();
    FetchAnimatorUnlessAnimating();
}

void PawStatePoser::SetPawPoseTouch()
{
    if (CurrentPawPose == PawPose::Touch)
        return;
    CurrentPawPose = PawPose::Touch;
    OnTouch.Invoke();
    FetchAnimatorUnlessAnimating();
}

void PawStatePoser::ReapplyPose()
{
    if (CurrentPawPose == PawPose::Touch)
        SetPawPoseTouch();
    else if (CurrentPawPose == PawPose::Idle)
        SetPawPoseIdle();
}

void PawStatePoser::OpenClaw()
{
    // Set before the event, so a listener that reads CurrentClawState already sees the new value.
    CurrentClawState = ClawState::Open;
    OnClawsOpen.Invoke();
    _idleCurrent = "ClawOpen";
    _touchCurrent = "PawTear";
    ReapplyPose();
}

void PawStatePoser::CloseClaw()
{
    CurrentClawState = ClawState::Hided;
    OnClawsHided.Invoke();
    _idleCurrent = "PawIdle";
    _touchCurrent = "PawTouch";
    ReapplyPose();
}

void PawStatePoser::ToggleGrab(bool grab)
{
    _isPlayingGrabAnim = grab;
    Engine::Animator* animator = _pawPoseAnimator.Get();
    if (animator == nullptr)
    {
        // The flag still changes: the pose events above do not depend on the animator.
        Engine::Log::Warning("[PawStatePoser] '{}' has no pose animator to cross-fade", GetGameObject().GetName());
        return;
    }
    // Letting go fades to the idle state of the moment: ClawOpen with the claws out, PawIdle with
    // them hidden.
    if (grab)
        animator->CrossFade(GrabAnimHash, GrabTransition);
    else
        animator->CrossFade(_idleCurrent, GrabTransition);
}

void PawStatePoser::PlayKnifeAnimation()
{
    if (Engine::Animator* animator = _pawPoseAnimator.Get())
        animator->Play(KnifeAnimHash);
    else
        Engine::Log::Warning("[PawStatePoser] '{}' has no pose animator to play", GetGameObject().GetName());
}

void PawStatePoser::StartTriggerAction()
{
    // The event comes before the field here, so a listener that reads CurrentTriggerAction still
    // sees the previous action.
    OnTriggerPressed.Invoke();
    CurrentTriggerAction = TriggerAction::Pressed;
}

void PawStatePoser::StopTriggerAction()
{
    OnTriggerUnpressed.Invoke();
    CurrentTriggerAction = TriggerAction::Unpressed;
}

void PawStatePoser::ClimbClawState()
{
    const Velmora::VR::Locomotion::States::ClimbState* climb = _climbState.Get();
    if (climb != nullptr && climb->ClimbingWasActive)
    {
        // Remembers that a climb had charge of the claws, so the branch below closes them once
        // after it. If the grip is still pressed then, the flag stays set and a later call does
        // the closing.
        _isInClimbState = true;
        // Testing the claw state along with the pose keeps the claw events from firing again on
        // each call while nothing changes.
        if (CurrentPawPose == PawPose::Touch && CurrentClawState == ClawState::Hided)
            OpenClaw();
        else if (CurrentPawPose == PawPose::Idle && CurrentClawState == ClawState::Open)
            CloseClaw();
    }
    else if (_isInClimbState && CurrentGripAction == GripAction::Unpressed)
    {
        _isInClimbState = false;
        CloseClaw();
    }
}
