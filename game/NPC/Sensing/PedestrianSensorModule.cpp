/*
 * Turns events around an actor (hits, shots, knockouts, droppings, the player's approach) into
 * voice lines, shifts of attention, flight or fight. Most triggers end in TryToReact, which
 * refuses in hide zones and in certain states and otherwise chooses by the actor's character.
 * Construct has to run before OnEnable, which subscribes to the events and registers a second
 * distance area for other pedestrians; OnDisable undoes both. Player detection is listened to only
 * between the player's entering and leaving the area, through a subscription kept apart from the
 * others.
 */
#include "NPC/Sensing/PedestrianSensorModule.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/QueriedEventSystem/BreakableEventMessage.h"
#include "GameSystems/QueriedEventSystem/KnockOutEventMessage.h"
#include "GameSystems/QueriedEventSystem/PoopedEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GameSystems/QueriedEventSystem/ShootEventMessage.h"
#include "GameSystems/QueriedEventSystem/TestTriggerEventMessage.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "NPC/Sensing/IPoliceSpawner.h"
#include "NPC/Sensing/IWantedLevel.h"
#include "Player/HitReciever/HitParams.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

using Velmora::Actors::ActorStatesBase;
using Velmora::QES::QESEventMessage;
using Velmora::Zoo::Actors::ActorCharacter;
using Velmora::Zoo::Actors::ActorStates;

BIRDTOWN_REGISTER_COMPONENT(PedestrianSensorModule)

PedestrianSensorModule::~PedestrianSensorModule() = default;

// Only addresses are kept, so whatever is passed has to outlive its use here. The wanted system,
// gameplay events, attention module, voiceline manager and mouth opener may be null; the effects
// that need them are then skipped.
void PedestrianSensorModule::Construct(Actor& actor, DistanceCheckSystem& distanceCheckSystem,
                                       IListenerRigSource* playerRig, StateMachineModule& stateMachineModule,
                                       IWantedLevel* wantedSystem, IPoliceSpawner* policeSpawner,
                                       ActorPersonality& actorPersonality,
                                       Velmora::Actors::AttentionModule* attentionModule,
                                       Velmora::Actors::BodyReferencesModule& bodyReferencesModule,
                                       GameplayEventSystem* gameplayEvents, RagdollModule* ragdollModule,
                                       ActorVoicelineManager* actorVoicelineManager, MouthOpener* mouthOpener)
{
    SensorModuleBase::Construct(actor, distanceCheckSystem, playerRig, stateMachineModule, wantedSystem, policeSpawner);
    _distanceChecks = &distanceCheckSystem;
    _actorPersonality = &actorPersonality;
    _attentionModule = attentionModule;
    _bodyReferences = &bodyReferencesModule;
    _gameplayEvents = gameplayEvents;
    _ragdollModule = ragdollModule;
    _actorVoicelineManager = actorVoicelineManager;
    _mouthOpener = mouthOpener;
}

void PedestrianSensorModule::Bind(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<PedestrianSensorModule>().FromInstance(*this).NonLazy();
}

void PedestrianSensorModule::Serialize(Engine::Archive& archive)
{
    SensorModuleBase::Serialize(archive);
    archive.Field("_eventReceiver", _eventReceiver);
    archive.Field("_actorPoopableType", _actorPoopableType);
    archive.Field("_poopDetectionFrequency", _poopDetectionFrequency);
    archive.Field("_pedestrianAgentType", _pedestrianAgentType);
    archive.Field("_pedestrianCheckArea", _pedestrianCheckArea);
    archive.Field("_pedestrianAgent", _pedestrianAgent);
}

void PedestrianSensorModule::InitializeModule()
{
    SensorModuleBase::InitializeModule();
    // States in which TryToReact does nothing unless its caller passes another set; a second shot
    // during a panic run, for example, does not start the run again.
    _defaultBlockingStates = {ActorStatesBase::Knockout, ActorStatesBase::Standup, ActorStates::ActorPanicRun,
                              ActorStates::DiscoDance,   ActorStates::Frozen,      ActorStates::HelicopterHung};
}

void PedestrianSensorModule::OnEnable()
{
    SensorModuleBase::OnEnable();
    Subscribe();
    RegisterPedestrianArea();
}

void PedestrianSensorModule::RegisterPedestrianArea()
{
    DistanceCheckArea* area = _pedestrianCheckArea.Get();
    // The same area and type as the player's are already heard through the base registration.
    if (_distanceChecks == nullptr || area == nullptr || _pedestrianAreaWatched ||
        (area == CheckArea() && _pedestrianAgentType.Value == PlayerAgentType().Value))
        return;
    // The area's id and the agent type are stored as registered, so that removal uses the same
    // keys even if the serialized fields have changed since.
    _pedestrianAreaWatched = true;
    _pedestrianAreaRegistered = area->InstanceID();
    _pedestrianTypeRegistered = _pedestrianAgentType.Value;
    // The callbacks are kept as members because removal has to name the same ones that were
    // registered.
    _onPedestrianIn = AreaEventCallback::Bind<&PedestrianSensorModule::PedestrianInArea>(*this);
    _onPedestrianLeave = AreaEventCallback::Bind<&PedestrianSensorModule::PedestrianLeaveArea>(*this);
    _distanceChecks->RegisterEventOnInAreaId(_pedestrianTypeRegistered, _pedestrianAreaRegistered, _onPedestrianIn);
    _distanceChecks->RegisterEventOnLeaveAreaId(_pedestrianTypeRegistered, _pedestrianAreaRegistered,
                                                _onPedestrianLeave);
}

void PedestrianSensorModule::RemovePedestrianArea()
{
    // The flag is set only after `_distanceChecks` was found non-null, so the calls below need no
    // check of their own.
    if (!_pedestrianAreaWatched)
        return;
    _pedestrianAreaWatched = false;
    _distanceChecks->RemoveEventOnInAreaId(_pedestrianTypeRegistered, _pedestrianAreaRegistered, _onPedestrianIn);
    _distanceChecks->RemoveEventOnLeaveAreaId(_pedestrianTypeRegistered, _pedestrianAreaRegistered, _onPedestrianLeave);
}

void PedestrianSensorModule::PedestrianInArea(DistanceCheckAgent& agent, DistanceCheckArea&)
{
    // The actor's own agent can be inside its own area and must not count as another pedestrian.
    if (&agent != _pedestrianAgent.Get())
        _onPedestrianDetected.Invoke();
}

void PedestrianSensorModule::PedestrianLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea&)
{
    if (&agent != _pedestrianAgent.Get())
        _onPedestrianLost.Invoke();
}

void PedestrianSensorModule::OnDisable()
{
    SensorModuleBase::OnDisable();
    Unsubscribe();
    RemovePedestrianArea();
}

void PedestrianSensorModule::Subscribe()
{
    // The flag keeps a repeated enable from doubling every handler. Without body references
    // nothing is subscribed, not even the events that do not involve the body.
    if (_subscribed || _bodyReferences == nullptr)
        return;
    _subscribed = true;
    // Head, body and imposter share one handler, and each of them may be absent.
    auto onHit = [this](HitParams hit) { OnHit(hit); };
    if (RagdollHitReciever* head = _bodyReferences->HeadHitReciever())
        _subscriptions.push_back(head->OnHit.Subscribe(onHit));
    if (RagdollHitReciever* body = _bodyReferences->BodyHitReciever())
        _subscriptions.push_back(body->OnHit.Subscribe(onHit));
    if (RagdollHitReciever* far = _bodyReferences->ImposterHitReciever())
        _subscriptions.push_back(far->OnHit.Subscribe(onHit));
    if (Velmora::QES::QESReceiver* receiver = _eventReceiver.Get())
    {
        using namespace Velmora::QES;
        _subscriptions.push_back(receiver->Subscribe<ShootEventMessage>([this](QESEventMessage& m) { OnShoot(m); }));
        _subscriptions.push_back(
            receiver->Subscribe<KnockOutEventMessage>([this](QESEventMessage& m) { OnKnockOut(m); }));
        _subscriptions.push_back(
            receiver->Subscribe<TestTriggerEventMessage>([this](QESEventMessage&) { TryToReact(); }));
        _subscriptions.push_back(
            receiver->Subscribe<PoopedEventMessage>([this](QESEventMessage& m) { OnPoopNearby(m); }));
        _subscriptions.push_back(
            receiver->Subscribe<BreakableEventMessage>([this](QESEventMessage&) { TryToReact(); }));
    }
    _subscriptions.push_back(OnPlayerEnterArea().Subscribe([this] { OnEnterHandler(); }));
    _subscriptions.push_back(OnPlayerExitArea().Subscribe([this] { OnExitHandler(); }));
    if (IWantedLevel* wanted = WantedSystem())
        _subscriptions.push_back(wanted->WantedLevelChanged().Subscribe([this](int previous, int current)
                                                                        { OnWantedLevelChange(previous, current); }));
}

void PedestrianSensorModule::Unsubscribe()
{
    if (!_subscribed)
        return;
    _subscribed = false;
    _subscriptions.clear();
    // The detection handle is not in the list, so it is dropped separately; otherwise disabling
    // the module while the player is in the area would leave OnDetectedHandler attached.
    _detected.Reset();
}

bool PedestrianSensorModule::IsInsideHideZone() const
{
    // Without a wanted system nobody counts as hidden, and Stars gives 0, so reactions that need
    // stars do not occur.
    return WantedSystem() != nullptr && WantedSystem()->IsInsideHideZone();
}

int PedestrianSensorModule::Stars() const
{
    return WantedSystem() != nullptr ? WantedSystem()->CurrentStars() : 0;
}

// Any refusal below leaves the state unchanged and raises no event. The unnamed second parameter
// has no effect.
void PedestrianSensorModule::TryToReact(const std::unordered_set<int>* blockingStatesIDs, bool)
{
    if (IsInsideHideZone() || _stateMachineModule == nullptr)
        return;
    // A caller's set replaces the default one rather than adding to it.
    const std::unordered_set<int>& blocking =
        blockingStatesIDs != nullptr ? *blockingStatesIDs : _defaultBlockingStates;
    if (blocking.contains(_stateMachineModule->CurrentStateID()))
        return;
    // Checked apart from the set, so an actor already in an aggro state is not switched to flight
    // even when the caller's set omits that state.
    if (_stateMachineModule->IsInAggroState())
        return;
    if (_gameplayEvents != nullptr)
        _gameplayEvents->InvokeOnActorTriggered(_actorPersonality->ActorType());
    Velmora::Actors::StateBase* fight = _stateMachineModule->FightState();
    // Flight is the default, so a character not named in the switch flees like a coward.
    bool flee = true;
    switch (_actorPersonality->ActorCharacter())
    {
    case ActorCharacter::Brave:
        flee = false;
        break;
    case ActorCharacter::Neutral:
        // A neutral actor draws a number: 0.7 means flight, while 0.3 or exactly 0.5 means fight.
        flee = Engine::Random::Value() > 0.5f;
        break;
    case ActorCharacter::Coward:
        break;
    }
    // Without a fight state the actor flees rather than change to no state.
    if (flee || fight == nullptr)
        _stateMachineModule->ChangeState(ActorStates::ActorPanicRun);
    else
        _stateMachineModule->ChangeState(*fight);
}

void PedestrianSensorModule::DeactivateAggro()
{
    // Only an aggro state is ended; an actor in any other state is left as it is.
    if (_stateMachineModule != nullptr && _stateMachineModule->IsInAggroState())
        _stateMachineModule->ChangeState(ActorStates::ReturnToIdle);
}

void PedestrianSensorModule::PlayLine(VoicelineType prompt)
{
    // The line needs both the manager and this actor's mouth; with either absent the actor stays
    // silent.
    if (_actorVoicelineManager != nullptr && _mouthOpener != nullptr)
        _actorVoicelineManager->PlayOnActor(*_mouthOpener, prompt, false, false);
}

void PedestrianSensorModule::OnShoot(QESEventMessage& message)
{
    // The line is requested and the shot event raised even when TryToReact then refuses, for
    // instance in a hide zone. The cast below relies on this handler being subscribed for
    // ShootEventMessage alone.
    PlayLine(VoicelineType::RireShot);
    if (_gameplayEvents != nullptr)
        _gameplayEvents->InvokeOnActorShotTriggered(static_cast<Velmora::QES::ShootEventMessage&>(message).time);
    TryToReact();
}

void PedestrianSensorModule::OnKnockOut(QESEventMessage&)
{
    PlayLine(VoicelineType::NeighborKnockout);
    TryToReact();
}

void PedestrianSensorModule::OnPoopNearby(QESEventMessage& message)
{
    // A dropping that lands nearby only draws attention; unlike a direct hit in OnHit, it never
    // leads to TryToReact.
    if (_stateMachineModule == nullptr || _attentionModule == nullptr)
        return;
    Velmora::Actors::StateBase* idle = _stateMachineModule->IdleState();
    // The idle state may be missing, in which case only an actor returning to idle looks round.
    // Busy actors keep their current target.
    bool idling = idle != nullptr && _stateMachineModule->IsState(idle->StateID());
    if (idling || _stateMachineModule->IsState(ActorStates::ReturnToIdle))
        _attentionModule->SetTarget(static_cast<Velmora::QES::PoopedEventMessage&>(message).poopedPosition, 2.0f);
}

void PedestrianSensorModule::OnHit(const HitParams& hit)
{
    // Other kinds of impact are ignored here, although all three hit receivers report through this
    // handler.
    if (hit.ImpactType != ImpactType::Poop)
        return;
    // The line comes before the reaction: a pedestrian answers the dropping, and the panic run's own
    // line, refused while it talks, does not drown it.
    PlayLine(VoicelineType::PoopedOn);
    TryToReact();
    float now = GetRuntime().GetTime().GameTime();
    // Only the gameplay event is rate limited; the line and the reaction above are tried on each
    // hit. With an interval of 5 and a last report at 10, a hit at 15 is not reported but one at
    // 15.1 is. Unreported hits leave the stored time alone, so steady hits cannot hold the event
    // back for ever.
    if (now - _lastTimePooped > _poopDetectionFrequency)
    {
        _lastTimePooped = now;
        if (_gameplayEvents != nullptr)
            _gameplayEvents->InvokeOnPooped(_actorPoopableType);
    }
}

void PedestrianSensorModule::OnAgentInArea(DistanceCheckAgent* agent, DistanceCheckArea* area)
{
    // The actor's own agent is dropped before the base class sees it. A null agent still goes to
    // the base and is filtered afterwards.
    if (agent != nullptr && agent == _pedestrianAgent.Get())
        return;
    SensorModuleBase::OnAgentInArea(agent, area);
    if (agent == nullptr || area == nullptr)
        return;
    ::ActorType type = _actorPersonality->ActorType();
    // These types react as soon as the player enters with at least one star, without waiting for
    // detection as OnDetectedHandler does.
    if (area == CheckArea() && agent->agentType == PlayerAgentType() &&
        (type == ::ActorType::Police || type == ::ActorType::SWAT || type == ::ActorType::Mayor) && Stars() >= 1)
        TryToReact();
    // Covers the case in which RegisterPedestrianArea registers nothing because area and type
    // equal the player's. With a registration of its own, PedestrianInArea raises the event
    // instead.
    if (area == _pedestrianCheckArea.Get() && agent->agentType == _pedestrianAgentType)
        _onPedestrianDetected.Invoke();
}

void PedestrianSensorModule::OnAgentLeaveArea(DistanceCheckAgent* agent, DistanceCheckArea* area)
{
    if (agent != nullptr && agent == _pedestrianAgent.Get())
        return;
    SensorModuleBase::OnAgentLeaveArea(agent, area);
    // The counterpart for leaving, so a shared area reports losses as well as detections.
    if (agent != nullptr && area != nullptr && area == _pedestrianCheckArea.Get() &&
        agent->agentType == _pedestrianAgentType)
        _onPedestrianLost.Invoke();
}

void PedestrianSensorModule::OnEnterHandler()
{
    // Detection matters only while the player is in the area, so the handler is attached on entry
    // and dropped by OnExitHandler or Unsubscribe.
    _detected = OnPlayerDetected().Subscribe([this] { OnDetectedHandler(); });
}

void PedestrianSensorModule::OnExitHandler()
{
    _detected.Reset();
}

void PedestrianSensorModule::OnDetectedHandler()
{
    // From two stars, an ordinary pedestrian reacts to some detections only: a draw of 0.85 passes
    // and 0.5 does not. The number is drawn only once stars and type fit.
    if (Stars() >= 2 && _actorPersonality->ActorType() == ::ActorType::Pedestrian && Engine::Random::Value() >= 0.8f)
        TryToReact();
}

void PedestrianSensorModule::OnWantedLevelChange(int, int newStars)
{
    // When the last star goes, only the Police type is sent back here, and only out of an aggro
    // state; a drop from 3 stars to 1 changes nothing.
    if (newStars == 0 && _actorPersonality->ActorType() == ::ActorType::Police && _stateMachineModule != nullptr &&
        _stateMachineModule->IsInAggroState())
        _stateMachineModule->ChangeState(ActorStates::ReturnToIdle);
}
