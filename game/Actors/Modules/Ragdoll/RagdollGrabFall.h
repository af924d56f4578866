#pragma once
// Knocks the actor out when the bird's paw pulls one of its held body parts too far from the paw, or flies off
// with it. Checks each physics step while the actor is in its near form. A component on the actor; main thread.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <optional>

class HandsGrabber;
class ImposterModule;
class PersistentUpdateService;

namespace Velmora::Actors
{

class BodyReferencesModule;
class HealthModule;
class StateMachineModule;

class RagdollGrabFall final : public Engine::Behaviour
{
public:
    void Construct(HandsGrabber* handsGrabber, StateMachineModule& stateMachine, BodyReferencesModule& bodyReferences,
                   ImposterModule& imposterModule, PersistentUpdateService* persistentUpdateService,
                   HealthModule& healthModule);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    // One check; the physics-step pass calls it while the actor is near.
    void Tick();

private:
    void StartTicking();
    void StopTicking();

    float _ragdollTriggerDistance = 0.5f;
    float _ragdollTriggerDistanceSqr = 0.25f;
    HandsGrabber* _handsGrabber = nullptr;
    StateMachineModule* _stateMachine = nullptr;
    BodyReferencesModule* _bodyReferences = nullptr;
    ImposterModule* _imposterModule = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    HealthModule* _healthModule = nullptr;
    std::optional<UpdateHandle> _updateHandle;
    bool _ticking = false;
    Engine::ScopedConnection _nearConnection;
    Engine::ScopedConnection _farConnection;
};

} // namespace Velmora::Actors
