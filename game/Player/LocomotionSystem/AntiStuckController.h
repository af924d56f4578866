#pragma once
// Owns the stuck test of a hand of the tracked-controller body: a hand is stuck when a line from the body
// to it is blocked and its tracked pose has moved too far from it. While the body is not flying it keeps a
// tick registered with the tick service; the tick does nothing, so the test runs only when called, and the
// game never calls it. On the body; main thread.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class PersistentUpdateService;
namespace Velmora::VR::Locomotion::States
{
class ScrambleState;
}

namespace Velmora::VR::Locomotion
{

class Locomotion;
class LocomotionHand;

class AntiStuckController final : public Engine::Behaviour
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    void Register();
    void Unregister();
    void OnFlyStateChangedHandler(bool enable);
    void Tick(float delta);
    void CheckHandStuck(LocomotionHand& hand);

    bool IsUpdateRegistered() const { return _isUpdateRegistered; }

private:
    Engine::Ref<Locomotion> locomotion;
    float stuckedMaxSpeed = 0.025f;
    float stuckedMaxDistance = 0.9f; // metres
    int collisionMask = 0;
    Engine::Ref<States::ScrambleState> _scrambleState;
    bool _isUpdateRegistered = false;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    UpdateHandle _updateHandle{this};
    Engine::ScopedConnection _flyStateConnection;
};

} // namespace Velmora::VR::Locomotion
