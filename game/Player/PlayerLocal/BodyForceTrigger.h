#pragma once
// A trigger volume that pushes the rigid and articulation bodies inside it outwards, harder the deeper they
// have moved in since they entered: each frame, horizontally away from the volume's centre and a little up,
// up to 5 m/s of velocity change per frame at 0.4 m past the entry depth. Works wherever the scene places
// it; nothing calls it. Bodies destroyed inside are forgotten. Main thread (trigger callbacks, frame pass).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace Engine
{
class ArticulationBody;
class Collider;
class Rigidbody;
} // namespace Engine

class BodyForceTrigger final : public Engine::Behaviour
{
public:
    static constexpr float MaxForce = 10.0f;
    // Metres of penetration past the entry distance for the full push.
    static constexpr float ForceDistance = 0.4f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // Forgets the body and each articulation body, with their entry distances, where they are inside.
    void EraseSelected(Engine::Rigidbody* rigidbody, std::span<Engine::ArticulationBody* const> articulationBodies);

    int RigidbodiesInside() const { return static_cast<int>(_dynamicRigidbodiesInTrigger.size()); }
    int ArticulationBodiesInside() const { return static_cast<int>(_dynamicArticulationBodiesInTrigger.size()); }
    // The point entry and current distances are measured to: the centre of the trigger's world bounds.
    Engine::Vector3 ReferencePoint() const;

private:
    void ForgetDestroyed();
    Engine::Vector3 PushDirection(const Engine::Vector3& position) const;

    // The two lists of each kind run in step: a body and its entry distance share one index.
    std::vector<Engine::Ref<Engine::Rigidbody>> _dynamicRigidbodiesInTrigger;
    std::vector<Engine::Ref<Engine::ArticulationBody>> _dynamicArticulationBodiesInTrigger;
    std::vector<float> _collisionDistancesRigidbodies;
    std::vector<float> _collisionDistancesArticulationBodies;
    Engine::Ref<Engine::Collider> _collider;
};
