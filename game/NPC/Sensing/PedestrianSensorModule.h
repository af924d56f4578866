#pragma once
// The player sensing of pedestrians, police, SWAT and the mayor, with the one rule by which they react to
// the bird's misdeeds: shots, knocked-out neighbours, broken things and droppings nearby, droppings on the
// body, the bird seen at two stars or more, police meeting the bird while it is wanted. Unless the bird
// hides or the actor is busy (blocking states, fights), the actor flees in a panic run or fights, by its
// character. Raises the hub's triggered, pooped and shot events the wanted level and quests count.
// Main thread only.

#include "Actors/Modules/Effects/IReactionSensor.h"
#include "Actors/Scripts/Voicelines/VoicelineType.h"
#include "GameSystems/EventSystem/PoopableType.h"
#include "NPC/Sensing/SensorModuleBase.h"

#include "engine/core/Event.h"

#include <unordered_set>
#include <vector>

class GameplayEventSystem;
class ActorVoicelineManager;
class MouthOpener;
class RagdollModule;
struct HitParams;

namespace Velmora::QES
{
class QESReceiver;
class QESEventMessage;
} // namespace Velmora::QES

namespace Velmora::Actors
{
class AttentionModule;
class BodyReferencesModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{
class ActorPersonality;
}

class PedestrianSensorModule final : public SensorModuleBase, public IReactionSensor
{
public:
    using ActorPersonality = Velmora::Zoo::Actors::ActorPersonality;
    using Interfaces = Engine::TypeList<SensorModuleBase, Velmora::Zoo::Actors::IPlayerAreaSensor, IReactionSensor>;

    ~PedestrianSensorModule() override;

    void Construct(Actor& actor, DistanceCheckSystem& distanceCheckSystem, IListenerRigSource* playerRig,
                   StateMachineModule& stateMachineModule, IWantedLevel* wantedSystem, IPoliceSpawner* policeSpawner,
                   ActorPersonality& actorPersonality, Velmora::Actors::AttentionModule* attentionModule,
                   Velmora::Actors::BodyReferencesModule& bodyReferencesModule, GameplayEventSystem* gameplayEvents,
                   RagdollModule* ragdollModule, ActorVoicelineManager* actorVoicelineManager,
                   MouthOpener* mouthOpener);
    void Bind(Engine::DiContainer& container) override;
    void InitializeModule() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    // Null: the default blocking set. `ignoreBlock` is accepted for the street picket and not read.
    void TryToReact(const std::unordered_set<int>* blockingStatesIDs = nullptr, bool ignoreBlock = false) override;
    void DeactivateAggro();

    void OnAgentInArea(DistanceCheckAgent* agent, DistanceCheckArea* area) override;
    void OnAgentLeaveArea(DistanceCheckAgent* agent, DistanceCheckArea* area) override;
    void OnHit(const HitParams& hit);

    const std::unordered_set<int>& DefaultBlockingStates() const override { return _defaultBlockingStates; }
    Engine::Event<>& OnPedestrianDetected() { return _onPedestrianDetected; }
    Engine::Event<>& OnPedestrianLost() { return _onPedestrianLost; }

    // Set by the picket, mayor-speech and general-patrol states; the rule does not read it.
    bool IsReactBlocked = false;

private:
    void Subscribe();
    void Unsubscribe();
    // The pedestrian area is watched for the pedestrian agent type apart from the player's area.
    void RegisterPedestrianArea();
    void RemovePedestrianArea();
    void PedestrianInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void PedestrianLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void PlayLine(VoicelineType prompt);
    void OnShoot(Velmora::QES::QESEventMessage& message);
    void OnKnockOut(Velmora::QES::QESEventMessage& message);
    void OnPoopNearby(Velmora::QES::QESEventMessage& message);
    void OnEnterHandler();
    void OnExitHandler();
    void OnDetectedHandler();
    void OnWantedLevelChange(int previousStars, int newStars);
    bool IsInsideHideZone() const;
    int Stars() const;

    Engine::Ref<Velmora::QES::QESReceiver> _eventReceiver;
    PoopableType _actorPoopableType = PoopableType::Default;
    float _poopDetectionFrequency = 1.0f;
    CheckAgentType _pedestrianAgentType;
    Engine::Ref<DistanceCheckArea> _pedestrianCheckArea;
    Engine::Ref<DistanceCheckAgent> _pedestrianAgent;
    float _lastTimePooped = 0.0f;
    std::unordered_set<int> _defaultBlockingStates;
    Engine::Event<> _onPedestrianDetected;
    Engine::Event<> _onPedestrianLost;
    DistanceCheckSystem* _distanceChecks = nullptr;
    AreaEventCallback _onPedestrianIn;
    AreaEventCallback _onPedestrianLeave;
    // The area and agent type the pedestrian callbacks are registered under.
    bool _pedestrianAreaWatched = false;
    int _pedestrianAreaRegistered = 0;
    int _pedestrianTypeRegistered = 0;

    ActorPersonality* _actorPersonality = nullptr;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    GameplayEventSystem* _gameplayEvents = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    ActorVoicelineManager* _actorVoicelineManager = nullptr;
    MouthOpener* _mouthOpener = nullptr;

    bool _subscribed = false;
    // Made by Subscribe and dropped together by Unsubscribe.
    std::vector<Engine::ScopedConnection> _subscriptions;
    // Held only while the player is in the area.
    Engine::ScopedConnection _detected;
};
