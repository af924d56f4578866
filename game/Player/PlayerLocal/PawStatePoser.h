#pragma once
// A paw's pose (idle, touching), its claws (hidden, open) and its trigger and grip buttons, with an event
// for each change. The surface detector reports touches here and the surface grabber listens to the claw
// events. One per paw of the rig, on the paw's object; main thread, called from its listeners' callbacks.

#include "Player/PlayerLocal/PawPoseTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine
{
class Animator;
}
namespace Velmora::VR::Locomotion::States
{
class ClimbState;
}
class SurfaceDetector;

class PawStatePoser final : public Engine::Behaviour
{
public:
    PawPose CurrentPawPose = PawPose::Idle;
    ClawState CurrentClawState = ClawState::Hided;
    TriggerAction CurrentTriggerAction = TriggerAction::Unpressed;
    GripAction CurrentGripAction = GripAction::Unpressed;
    Engine::Ref<SurfaceDetector> SurfaceDetectorLink;

    Engine::Event<> OnSetIdle;
    Engine::Event<> OnTouch;
    Engine::Event<> OnTear;
    Engine::Event<> OnClawsOpen;
    Engine::Event<> OnClawsHided;
    Engine::Event<> OnTriggerPressed;
    Engine::Event<> OnTriggerUnpressed;

    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

    void SetPawPoseIdle();
    void SetPawPoseTouch();
    void OpenClaw();
    void CloseClaw();
    void ToggleGrab(bool grab);
    void PlayKnifeAnimation();
    // Reached only through bindings in scene data (controls or animation events).
    void StartTriggerAction();
    void StopTriggerAction();
    void StartGripAction() { CurrentGripAction = GripAction::Pressed; }
    void StopGripAction() { CurrentGripAction = GripAction::Unpressed; }
    void ClimbClawState();

    const std::string& IdleStateName() const { return _idleCurrent; }

private:
    void FetchAnimatorUnlessAnimating();
    void ReapplyPose();

    bool _isPlayingGrabAnim = false;
    bool _isPlayingKnifeAnimation = false;
    bool _isInClimbState = false;
    Engine::Ref<Velmora::VR::Locomotion::States::ClimbState> _climbState;
    Engine::Ref<Engine::Animator> _pawPoseAnimator;
    std::string _idleCurrent = "PawIdle";
    std::string _touchCurrent = "PawTouch";
};
