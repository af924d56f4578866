#pragma once
// Switches collisions between the colliders of one object hierarchy off (or back on) once, at
// start. The colliders are gathered when the component is created, from its object and its
// descendants on active objects; colliders added later are not covered. Main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

#include <vector>

class SelfCollisionDeactivator : public Engine::Behaviour
{
public:
    void Awake() override;
    void Start() override;
    void Serialize(Engine::Archive& archive) override;

    // true: the hierarchy's colliders ignore each other; false: they collide again.
    bool deactivate = true;

private:
    std::vector<Engine::Ref<Engine::Collider>> _selfColliders;
};
