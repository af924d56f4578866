#pragma once
// The town's recurring street picket: counts down a random cycle with two announcements, waits for the
// bird to come close, places the mayor and the general out of the camera's view, sends the protesters to
// the picket and lets the mayor speak and the general patrol, then breaks the picket up (in a fight when
// the bird becomes wanted) and removes the two unseen. Owns the pools of stand points and props the picket
// states draw from. A scene component bound by PicketSystemInstaller; main thread only.

#include "Police/Picket/PicketPool.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <vector>

class IListenerRigSource;
class Socketable;
class WantedSystem;

namespace Engine
{
class Camera;
class Transform;
} // namespace Engine

namespace Velmora::Actors
{
class Actor;
class StateMachineModule;
} // namespace Velmora::Actors

class PicketSystem final : public Engine::Behaviour
{
public:
    // Where the timeline stands, for the debug panel and tests.
    enum class Phase
    {
        Ending,
        CountingDown,
        WaitingForBird,
        Spawning,
        Gathering,
        Speech,
    };

    // The bird may be absent (a scene without it): the picket then never forms.
    void Construct(WantedSystem* wantedSystem, IListenerRigSource* playerRig)
    {
        _wantedSystem = wantedSystem;
        _playerRig = playerRig;
    }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Ends the picket on the next frame (in a fight when `willFight`) and starts the timeline again.
    void EndPicket(bool willFight);
    // Restarts the timeline with every countdown skipped, until it is restarted in normal mode.
    void StartPicketDebug();
    void OnWantedLevelChanged(int previous, int current);

    // Whether a box of the actor's bound size at the transform's pose is in the main camera's view.
    bool CheckFOV(const Engine::Transform& rootTransform);
    // `threshold` is a squared distance.
    bool IsPlayerNearby(const Engine::Transform& actorTransform, float threshold) const;
    bool TrySpawnActor(Velmora::Actors::Actor* actor, int stateID);
    bool TryDespawnActor(Velmora::Actors::Actor* actor);
    // `stateMachineModule` null: the actor's own machine.
    void ChangeState(Velmora::Actors::Actor* actor, int stateID,
                     Velmora::Actors::StateMachineModule* stateMachineModule = nullptr);
    void PostEndPicket();
    void TryReact(Velmora::Actors::Actor* actor);

    PicketPool<Engine::Transform>& Points() { return _points; }
    PicketPool<Socketable>& HandBanners() { return _handBanners; }
    PicketPool<Socketable>& Megaphone() { return _megaphone; }
    Phase CurrentPhase() const { return _phase; }
    Velmora::Actors::Actor* Mayor() const { return _mayor.Get(); }
    Velmora::Actors::Actor* General() const { return _general.Get(); }
    const std::vector<Engine::Ref<Velmora::Actors::Actor>>& Actors() const { return _actors; }

    Engine::Event<> OnSoonPicket;
    Engine::Event<> OnIn30SecPicket;
    Engine::Event<> OnPicketStart;

private:
    Engine::Routine StartUp();
    Engine::Routine PicketRoutine(bool instant);
    Engine::Routine WaitOutStars();
    void RestartRoutine(bool instant);
    int Stars() const;
    static void DeactivateItems(PicketPool<Socketable>& pool);

    std::vector<Engine::Ref<Velmora::Actors::Actor>> _actors;
    Engine::Ref<Velmora::Actors::Actor> _mayor;
    Engine::Ref<Velmora::Actors::Actor> _general;
    PicketPool<Engine::Transform> _points;
    PicketPool<Socketable> _handBanners;
    PicketPool<Socketable> _megaphone;
    // Seconds between the announcements, and from the last one to the start.
    float _picketAttentionPeriod = 30.0f;
    // Range of the cycle length in seconds.
    Engine::Vector2 _picketPeriod{200.0f, 300.0f};
    // Seconds the protesters get to walk to the picket, then seconds of speech and patrol.
    float _picketPreparingDuration = 10.0f;
    float _picketDuration = 300.0f;
    Engine::Vector3 _actorBoundSize{0.0f};
    // Metres; squared at creation.
    float _playerDistanceThreshold = 20.0f;
    float _despawnPlayerDistanceThreshold = 10.0f;
    float _despawnPlayerWantedDistanceThreshold = 10.0f;

    float _playerDistanceThresholdSq = 0.0f;
    float _despawnPlayerDistanceThresholdSq = 0.0f;
    float _despawnPlayerWantedDistanceThresholdSq = 0.0f;
    Engine::Ref<Engine::Camera> _mainCamera;
    WantedSystem* _wantedSystem = nullptr;
    IListenerRigSource* _playerRig = nullptr;
    Engine::ScopedConnection _wantedConnection;
    Engine::RoutineHandle _routine;
    bool _willFight = false;
    bool _waitForEnd = false;
    Phase _phase = Phase::Ending;
};
