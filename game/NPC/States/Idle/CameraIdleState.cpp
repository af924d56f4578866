/*
 * Turns each change in the photographer's situation into a cross-fade between looking, shooting
 * and crying. The start picks the pose from whether the camera sits in its socket, area enter and
 * exit swap the two photo poses while it does, and the attach and detach callbacks handle the
 * camera coming back or going. Animation events arrive through a subscription that lives from
 * OnStartState to OnEndState.
 */
#include "NPC/States/Idle/CameraIdleState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

namespace Fields = Velmora::Actors::ActorAnimatorFields;

BIRDTOWN_REGISTER_COMPONENT(CameraIdleState)

void CameraIdleState::Serialize(Engine::Archive& archive)
{
    archive.Field("_cameraSocket", _cameraSocket);
    archive.Field("_camera", _camera);
    archive.Field("_flashlightFX", _flashlightFX);
}

void CameraIdleState::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    PlaceIdlePoint(_animatorModule->Root());
}

bool CameraIdleState::IsCameraHeld() const
{
    // Both refs are tested before the camera is dereferenced, so an unset socket or camera counts
    // as not held.
    return _cameraSocket && _camera && _cameraSocket->Holds(*_camera);
}

void CameraIdleState::OnStartState()
{
    IdleStateBase::OnStartState();
    if (_emotionsModule != nullptr)
        _emotionsModule->ResetEmotion(1.0f);
    if (IsCameraHeld())
        _animatorModule->CrossFadeInFixedTime(Fields::States::OBSERVE_PHOTO_IDLE, 0.2f);
    else
        _animatorModule->CrossFadeInFixedTime(Fields::States::LIES_CRIES_0, 1.0f);
    // Kept in a member so that OnEndState can drop it; the lambda captures this state.
    _animationEventConnection = _animatorModule->OnAnimationEventAction.Subscribe(
        [this](const std::string& eventName) { OnAnimationEventAction(eventName); });
    WatchBodySockets(*_bodyReferences, true, true);
    _headIKModule->SetBodyWeight(0.75f);
    _headIKModule->SetHeadWeight(0.5f);
}

void CameraIdleState::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
    _animationEventConnection.Reset();
    StopWatchingBodySockets();
}

void CameraIdleState::OnPlayerEnterArea()
{
    IdleStateBase::OnPlayerEnterArea();
    // Without the camera no fade is asked for, so the crying pose is left alone when the bird
    // comes near.
    if (IsCameraHeld())
        _animatorModule->CrossFadeInFixedTime(Fields::States::OBSERVE_PHOTO_SHOOTING, 0.2f);
}

void CameraIdleState::OnPlayerExitArea()
{
    IdleStateBase::OnPlayerExitArea();
    if (IsCameraHeld())
        _animatorModule->CrossFadeInFixedTime(Fields::States::OBSERVE_PHOTO_IDLE, 0.5f);
}

void CameraIdleState::OnAttach(Socketable* socketable, bool forced)
{
    // The null test matters because an unset _camera also yields null and would compare equal.
    if (socketable == nullptr || socketable != _camera.Get())
        return;
    // A forced attach settles quickly into the idle pose; an ordinary one blends over a second
    // into shooting, without asking whether the bird is in the area.
    if (forced)
        _animatorModule->CrossFadeInFixedTime(Fields::States::OBSERVE_PHOTO_IDLE, 0.2f);
    else
        _animatorModule->CrossFadeInFixedTime(Fields::States::OBSERVE_PHOTO_SHOOTING, 1.0f);
}

void CameraIdleState::OnDetach(Socketable* socketable)
{
    if (socketable != nullptr && socketable == _camera.Get())
        ChangeToFight();
}

void CameraIdleState::OnAnimationEventAction(const std::string& eventName)
{
    if (eventName == Fields::Events::PHOTO)
        if (Engine::ParticleSystem* flash = _flashlightFX.Get())
            flash->Play(true);
}

} // namespace Velmora::Zoo::Actors
