#pragma once
// Marks the transform under which a socket's attached socketables are parented (a hand, a cart). On the
// socket's object or an ancestor; Socketable looks it up on attach. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SocketableParent final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive&) override {}
    // Its own transform unless another was set.
    Engine::Transform& ParentTransform();
    void SetParentTransform(Engine::Transform* transform) { _transform = transform; }

private:
    Engine::Ref<Engine::Transform> _transform;
};
