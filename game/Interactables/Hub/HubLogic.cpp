/*
 * Area events steer two flags and one tween. The hub zone events only record whether the player is
 * inside; the activation zone events read that record to choose between waking, sleeping and
 * closing the curtains. _isActive tells whether the hub is awake and _isCurtainOpened which way
 * the curtains last set off, and both change when a move starts, not when it ends. Opening and
 * closing share _curtainsTween, so starting one kills the other, and work that must wait for shut
 * curtains is kept in _onClosed.
 */
#include "Interactables/Hub/HubLogic.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/IWantedLevelSource.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(HubLogic)

void HubLogic::Construct(DistanceCheckSystem* distanceCheckSystem, Velmora::Audio::AudioManager* audioManager,
                         IWantedLevelSource* wantedSystem)
{
    // Has to run before Awake, which registers the area events only if the distance-check system
    // is already set.
    _distanceCheckSystem = distanceCheckSystem;
    _audioManager = audioManager;
    _wantedSystem = wantedSystem;
}

void HubLogic::Awake()
{
    // Registered once the distance-check system has woken: it starts its pattern lists afresh when it does.
    if (_distanceCheckSystem == nullptr)
        return;
    // The callbacks are kept as members because OnDestroy has to hand the same ones back to remove
    // them.
    _inHub = AreaEventCallback::Bind<&HubLogic::OnAgentInHubZone>(*this);
    _leaveHub = AreaEventCallback::Bind<&HubLogic::OnAgentLeaveHubZone>(*this);
    _inActivation = AreaEventCallback::Bind<&HubLogic::OnAgentInActivationZone>(*this);
    _leaveActivation = AreaEventCallback::Bind<&HubLogic::OnAgentLeaveActivationZone>(*this);
    _distanceCheckSystem->RegisterEventOnInArea(_playerAgentType, _hubZone, AreaFunction::Any, _inHub);
    _distanceCheckSystem->RegisterEventOnLeaveArea(_playerAgentType, _hubZone, AreaFunction::Any, _leaveHub);
    _distanceCheckSystem->RegisterEventOnInArea(_playerAgentType, _hubActivationZone, AreaFunction::Any, _inActivation);
    _distanceCheckSystem->RegisterEventOnLeaveArea(_playerAgentType, _hubActivationZone, AreaFunction::Any,
                                                   _leaveActivation);
}

void HubLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_isActive", _isActive);
    archive.Field("_hubActivationZone", _hubActivationZone);
    archive.Field("_hubZone", _hubZone);
    archive.Field("_playerAgentType", _playerAgentType);
    archive.Field("_hubObjects", _hubObjects);
    archive.Field("_curtainsSkinned", _curtainsSkinned);
    archive.Field("_curtainsClosed", _curtainsClosed);
    archive.Field("_curtainsAnimDuration", _curtainsAnimDuration);
    archive.Field("_curtainsCollider", _curtainsCollider);
    archive.Field("_curtainsOpenSFX", _curtainsOpenSFX);
    archive.Field("_curtainsCloseSFX", _curtainsCloseSFX);
}

void HubLogic::Start()
{
    // Wakes the hub wherever the player is. If the scene data already sets _isActive, Wake returns
    // at once and leaves objects and curtains as they are.
    Wake();
}

void HubLogic::OnDestroy()
{
    // _inHub is bound only when Awake got as far as registering, so it marks that there is
    // something to remove.
    if (_distanceCheckSystem != nullptr && _inHub)
    {
        // Agent type, zone, area function and callback must match the registrations in Awake, so a
        // change there needs the same change here.
        _distanceCheckSystem->RemoveEventOnInArea(_playerAgentType, _hubZone, AreaFunction::Any, _inHub);
        _distanceCheckSystem->RemoveEventOnLeaveArea(_playerAgentType, _hubZone, AreaFunction::Any, _leaveHub);
        _distanceCheckSystem->RemoveEventOnInArea(_playerAgentType, _hubActivationZone, AreaFunction::Any,
                                                  _inActivation);
        _distanceCheckSystem->RemoveEventOnLeaveArea(_playerAgentType, _hubActivationZone, AreaFunction::Any,
                                                     _leaveActivation);
    }
    _curtainsTween.Kill();
}

void HubLogic::OnAgentInHubZone(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    // Only the flag changes here; the curtains react when an activation zone event reads it.
    _isInsideHub = true;
}

void HubLogic::OnAgentLeaveHubZone(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    _isInsideHub = false;
}

void HubLogic::OnAgentInActivationZone(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    // A sleeping hub opens its curtains inside Wake, which makes the next check false. That check
    // serves a hub still awake whose curtains were closed on a wanted player: Wake returns early
    // and the curtains open here.
    Wake();
    if (_isInsideHub && !_isCurtainOpened)
        OpenCurtains();
}

void HubLogic::OnAgentLeaveActivationZone(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    // Outside the hub zone the whole hub goes to sleep. Inside it, one star or more shuts the
    // curtains but leaves the hub awake with its objects on, and zero stars changes nothing.
    if (!_isInsideHub)
        Sleep();
    else if (_wantedSystem != nullptr && _wantedSystem->CurrentStars() >= 1)
        CloseCurtains();
}

void HubLogic::SetObjectsActive(bool active)
{
    for (const Engine::Ref<Engine::GameObject>& object : _hubObjects)
        if (Engine::GameObject* o = object.Get())
            o->SetActive(active);
}

void HubLogic::Wake()
{
    if (_isActive)
        return;
    _isActive = true;
    // The objects come on before the curtains move, so they are present when the opening shows
    // them. OpenCurtains also drops a pending switch-off left by a Sleep whose closing has not
    // finished.
    SetObjectsActive(true);
    OpenCurtains();
}

void HubLogic::Sleep()
{
    if (!_isActive)
        return;
    // Cleared at once although the objects stay on until the curtains are shut. A Wake during the
    // closing therefore gets past its guard and can call the closing off.
    _isActive = false;
    // The callback may run later than this call, so it holds a Ref and checks it instead of
    // capturing this.
    Engine::Ref<HubLogic> self = this;
    CloseCurtains(
        [self]
        {
            if (self)
                self->SetObjectsActive(false);
        });
}

void HubLogic::SetCurtainWeight(float weight)
{
    _curtainWeight = weight;
    if (Engine::SkinnedMeshRenderer* curtains = _curtainsSkinned.Get())
        curtains->SetBlendShapeWeight(0, weight);
}

void HubLogic::OpenCurtains()
{
    if (_isCurtainOpened)
        return;
    // A closing broken off never completes: what waited for it is dropped.
    _curtainsTween.Kill();
    _onClosed = {};
    // Set as the opening starts: a second call during the movement returns early, and a
    // CloseCurtains during it takes the full closing path.
    _isCurtainOpened = true;
    // A completed closing disables the skinned curtains and shows the still, closed object in
    // their place. Opening swaps them back before the blend shape moves.
    if (Engine::SkinnedMeshRenderer* curtains = _curtainsSkinned.Get())
        curtains->SetEnabled(true);
    if (Engine::GameObject* closed = _curtainsClosed.Get())
    {
        closed->SetActive(false);
        if (_curtainsOpenSFX && _audioManager != nullptr)
            _audioManager->PlaySound(_curtainsOpenSFX, closed->GetTransform().GetPosition());
    }
    // The collider goes off as the opening starts and comes back only when a closing completes, so
    // moving curtains do not block the way.
    if (Engine::Collider* collider = _curtainsCollider.Get())
        collider->SetEnabled(false);
    Engine::Ref<HubLogic> self = this;
    _curtainsTween = GetRuntime().Tweens().Value(0.0f, 100.0f, _curtainsAnimDuration,
                                                 [self](float weight)
                                                 {
                                                     if (self)
                                                         self->SetCurtainWeight(weight);
                                                 });
}

void HubLogic::CloseCurtains(std::function<void()> onClosed)
{
    // Already shut (or shutting): what waits for the shutting happens then, or now, so a hub put to sleep behind
    // curtains a wanted player had closed still switches its objects off.
    if (!_isCurtainOpened)
    {
        if (!onClosed)
            return;
        // With _isCurtainOpened false, an active tween can only be a closing, since OpenCurtains
        // raises the flag before it starts its own.
        if (_curtainsTween.IsActive())
        {
            // Chains the new callback behind the one already waiting, so both run, in the order
            // they came. After a closing for a wanted player nothing waits yet, so before is empty
            // and only the new one runs.
            std::function<void()> before = std::move(_onClosed);
            _onClosed = [before = std::move(before), onClosed = std::move(onClosed)]
            {
                if (before)
                    before();
                onClosed();
            };
        }
        else
            onClosed();
        return;
    }
    // Stops an opening still under way, which would otherwise go on writing its own weight against
    // the closing.
    _curtainsTween.Kill();
    _isCurtainOpened = false;
    _onClosed = std::move(onClosed);
    if (Engine::GameObject* closed = _curtainsClosed.Get(); closed != nullptr && _curtainsCloseSFX && _audioManager)
        _audioManager->PlaySound(_curtainsCloseSFX, closed->GetTransform().GetPosition());
    Engine::Ref<HubLogic> self = this;
    _curtainsTween = GetRuntime().Tweens().Value(100.0f, 0.0f, _curtainsAnimDuration,
                                                 [self](float weight)
                                                 {
                                                     if (self)
                                                         self->SetCurtainWeight(weight);
                                                 });
    _curtainsTween.OnComplete(
        [self]
        {
            if (!self)
                return;
            // Moved out of the member before the call, so a callback that sets _onClosed again
            // does not overwrite the function being run.
            if (std::function<void()> done = std::move(self->_onClosed))
                done();
            // At weight 0 the still object takes over from the skinned mesh, and only now does the
            // collider bar the way.
            if (Engine::SkinnedMeshRenderer* curtains = self->_curtainsSkinned.Get())
                curtains->SetEnabled(false);
            if (Engine::GameObject* closed = self->_curtainsClosed.Get())
                closed->SetActive(true);
            if (Engine::Collider* collider = self->_curtainsCollider.Get())
                collider->SetEnabled(true);
        });
}
