#pragma once
// A food cart held in place by the block in its support socket: once that block is taken out the cart is set
// free to roll under physics, for good. Scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class GameObject;
class MeshCollider;
class Rigidbody;
} // namespace Engine
class SocketBase;
class Socketable;

class FoodCartLogic final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsFree() const { return _isFree; }

private:
    void Unattached(Socketable* obj);

    bool _pushable = false;
    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Ref<SocketBase> _supportSocket;
    Engine::Ref<Engine::MeshCollider> _meshCollider;
    std::vector<Engine::Ref<Engine::GameObject>> _objectsToEnable;
    bool _isFree = false;
    Engine::ScopedConnection _unattachConnection;
};
