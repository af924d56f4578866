/*
 * Turns three inputs into the actor's two switches: area enter and leave events choose the near or
 * far form, culling events cull or wake it, and state changes correct both. Each switch is a flag
 * that its methods test first, so repeated requests do nothing and listeners hear only real
 * changes. A knock-out or a near hold blocks the area events, but the player's presence is still
 * recorded, and the form is settled from it afterwards. InitializeModule makes the subscriptions
 * and OnDestroy removes them.
 */
#include "Actors/Modules/ImposterModule.h"

#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

using Velmora::Actors::ActorStatesBase;

BIRDTOWN_REGISTER_COMPONENT(ImposterModule)

void ImposterModule::Construct(Velmora::Actors::AnimatorModule* animatorModule, Velmora::Actors::BodyReferencesModule*,
                               Velmora::Actors::StateMachineModule& stateMachineModule, RagdollModule* ragdollModule,
                               DistanceCheckSystem* distanceCheckSystem)
{
    _animatorModule = animatorModule;
    _stateMachineModule = &stateMachineModule;
    _ragdollModule = ragdollModule;
    _distanceCheckSystem = distanceCheckSystem;
}

void ImposterModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_isImposter", _isImposter);
    archive.Field("_imposterArea", _imposterArea);
    archive.Field("_playerType", _playerType);
    archive.Field("_isCulled", _isCulled);
    archive.Field("_cullingGroupElement", _cullingGroupElement);
    archive.Field("_culledComponents", _culledComponents);
    archive.Field("_culledObjects", _culledObjects);
    archive.Field("_IKModules", _IKModules);
    archive.Field("_distanceToDeactivateIKModules", _distanceToDeactivateIKModules);
    archive.Field("_farFormRoot", _farFormRoot);
    archive.Field("_farHiddenRenderers", _farHiddenRenderers);
    archive.Field("_farScreenSizeScale", _farScreenSizeScale);
}

int ImposterModule::LODDistance() const
{
    // Without an occludee the actor counts as being in the nearest band.
    return _cullingGroupElement ? _cullingGroupElement->LODDistance() : 0;
}

void ImposterModule::InitializeModule()
{
    // A second call would register the area callbacks again.
    if (_initialized)
        return;
    _initialized = true;
    // Every actor starts far (unless a state already holds it near); it becomes near when the player enters its area.
    if (!_heldNear)
        ActivateImposter();
    // ActivateImposter returns early when the flag was already loaded as true, and is skipped for
    // a held actor. This call makes the renderers match the flag in those cases too.
    ApplyFarForm(_isImposter);
    if (_cullingGroupElement)
        _cullingConnection = _cullingGroupElement->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& e)
                                                                                   { OnCullingStateChanged(e); });
    if (_stateMachineModule != nullptr)
        _stateConnection =
            _stateMachineModule->StateChanged.Subscribe([this](int from, int to) { OnStateChanged(from, to); });
    if (_distanceCheckSystem != nullptr && _imposterArea)
    {
        // The id is kept so that OnDestroy can unregister under the same key without needing the
        // area object.
        _areaInstanceId = _imposterArea->InstanceID();
        _onIn = AreaEventCallback::Bind<&ImposterModule::OnPlayerEnteredArea>(*this);
        _onLeave = AreaEventCallback::Bind<&ImposterModule::OnPlayerLeftArea>(*this);
        _distanceCheckSystem->RegisterEventOnInAreaId(_playerType.Value, _areaInstanceId, _onIn);
        _distanceCheckSystem->RegisterEventOnLeaveAreaId(_playerType.Value, _areaInstanceId, _onLeave);
    }
}

void ImposterModule::OnDestroy()
{
    _cullingConnection.Reset();
    _stateConnection.Reset();
    // _onIn is bound only where the callbacks are registered, so it also tells whether there is
    // anything to remove.
    if (_distanceCheckSystem != nullptr && _onIn)
    {
        _distanceCheckSystem->RemoveEventOnInAreaId(_playerType.Value, _areaInstanceId, _onIn);
        _distanceCheckSystem->RemoveEventOnLeaveAreaId(_playerType.Value, _areaInstanceId, _onLeave);
    }
}

void ImposterModule::ActivateImposter()
{
    if (_isImposter)
        return;
    // The flag and the renderers change before the event, so listeners see the finished far form.
    _isImposter = true;
    ApplyFarForm(true);
    OnImposterActivated.Invoke();
}

void ImposterModule::DeactivateImposter(const std::function<void()>& callback)
{
    // An actor that is already near returns here, so the callback is not run; callers must not
    // count on it. On a real switch it runs after the renderers are restored and before the
    // listeners hear of it.
    if (!_isImposter)
        return;
    _isImposter = false;
    ApplyFarForm(false);
    if (callback)
        callback();
    OnImposterDeactivated.Invoke();
}

// The hold is a single flag, not a count: one release ends it however many times it was requested.
// Taking the hold switches to near even during a knock-out. A release during a knock-out leaves
// the form alone, since OnStateChanged settles it when the actor gets up, and before
// initialization InitializeModule chooses the form.
void ImposterModule::HoldNear(bool hold)
{
    if (_heldNear == hold)
        return;
    _heldNear = hold;
    if (hold)
        DeactivateImposter();
    else if (_initialized && !IsKnockedOut())
    {
        if (_playerInArea)
            DeactivateImposter();
        else
            ActivateImposter();
    }
}

void ImposterModule::ApplyFarForm(bool far)
{
    if (!_farFormRenderersFound && _farFormRoot)
    {
        // The near scales are read once, on the first call with a root, before this method has
        // changed them. Renderers added under the root later are not picked up.
        _farFormRenderersFound = true;
        for (Engine::Renderer* renderer : _farFormRoot->GetComponentsInChildren<Engine::Renderer>(true))
            _farFormRenderers.emplace_back(renderer, renderer->ScreenSizeScale());
    }
    // A zero, negative or non-finite factor counts as 1, which leaves the far scale equal to the
    // near one.
    const float factor = std::isfinite(_farScreenSizeScale) && _farScreenSizeScale > 0.0f ? _farScreenSizeScale : 1.0f;
    for (const auto& [renderer, nearScale] : _farFormRenderers)
        if (renderer)
            renderer->SetScreenSizeScale(far ? nearScale * factor : nearScale);
    for (const auto& renderer : _farHiddenRenderers)
        if (renderer)
            renderer->SetForceRenderingOff(far);
}

bool ImposterModule::IsKnockedOut() const
{
    return _stateMachineModule != nullptr && _stateMachineModule->CurrentStateID() == ActorStatesBase::Knockout;
}

void ImposterModule::OnPlayerEnteredArea(DistanceCheckAgent&, DistanceCheckArea&)
{
    // Recorded before the early return, because the catch-up in HoldNear and OnStateChanged reads
    // it.
    _playerInArea = true;
    if (IsKnockedOut() || _heldNear)
        return;
    DeactivateImposter();
}

void ImposterModule::OnPlayerLeftArea(DistanceCheckAgent&, DistanceCheckArea&)
{
    _playerInArea = false;
    if (IsKnockedOut() || _heldNear)
        return;
    ActivateImposter();
}

void ImposterModule::OnCullingStateChanged(const ColorCullingEvent& e)
{
    // Runs for visible and hidden actors alike. With the default limit of 2, bands 0 and 1 keep
    // their IK components on and bands 2 and up turn them off.
    bool ikOn = e.currentDistance < _distanceToDeactivateIKModules;
    for (const auto& ik : _IKModules)
        if (ik)
            ik->SetEnabled(ikOn);
    if (e.isVisible)
    {
        Uncull();
        return;
    }
    // A hidden actor in band 0 is not newly culled, though one that is already culled stays so.
    if (e.currentDistance < 1)
        return;
    // Only an idling actor may be culled, since culling stops its animator and listed components.
    // This is tested on culling events alone: an actor that returns to idle while hidden stays
    // awake until the next such event.
    if (_stateMachineModule != nullptr && _stateMachineModule->IdleState() != nullptr &&
        _stateMachineModule->CurrentStateID() == _stateMachineModule->IdleState()->StateID())
        Cull();
}

void ImposterModule::OnStateChanged(int previousStateId, int currentStateId)
{
    // The state machine is not null here, because the subscription is made only when there is one.
    // Without an idle state, every change wakes the actor.
    Velmora::Actors::StateBase* idle = _stateMachineModule->IdleState();
    if (idle == nullptr || currentStateId != idle->StateID())
        Uncull();
    // Enter and leave are not acted on while the actor lies knocked out: catch up once it is up.
    if (previousStateId == ActorStatesBase::Knockout && currentStateId != ActorStatesBase::Knockout && _initialized &&
        !_heldNear)
    {
        if (_playerInArea)
            DeactivateImposter();
        else
            ActivateImposter();
    }
}

void ImposterModule::Cull()
{
    if (_isCulled)
        return;
    // Set first, so a call back into Cull from a component or object being switched off returns at
    // once.
    _isCulled = true;
    for (const auto& component : _culledComponents)
        if (component)
            component->SetEnabled(false);
    for (const auto& object : _culledObjects)
        if (object && object->ActiveSelf())
            object->SetActive(false);
    if (_animatorModule != nullptr)
    {
        _animatorModule->SetAnimatorEnabled(false);
        _animatorModule->SetEnabled(false);
    }
    OnCullingActivated.Invoke();
}

void ImposterModule::Uncull()
{
    if (!_isCulled)
        return;
    _isCulled = false;
    // Everything listed is switched on without regard to its state before Cull, so the lists suit
    // only parts that are meant to be on while the actor is awake.
    for (const auto& component : _culledComponents)
        if (component)
            component->SetEnabled(true);
    for (const auto& object : _culledObjects)
        if (object && !object->ActiveSelf())
            object->SetActive(true);
    // In a ragdoll, physics moves the bones and a running animator would write over them, so the
    // animator is left off. The culled flag is already cleared, so a later Uncull does not turn it
    // on either.
    if (_animatorModule != nullptr && (_ragdollModule == nullptr || !_ragdollModule->IsRagdoll()))
    {
        _animatorModule->SetEnabled(true);
        _animatorModule->SetAnimatorEnabled(true);
    }
    OnCullingDeactivated.Invoke();
}
