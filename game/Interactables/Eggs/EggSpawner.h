#pragma once
// The hatching egg: a carried object with a breakable that only a grab arms. When it breaks, what it hides is
// switched on where the egg was and a dropping message goes out there for nearby receivers. Scene component on
// the egg; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine
{
class GameObject;
class Rigidbody;
} // namespace Engine
namespace Velmora::QES
{
class QueriedEventSystem;
}
class Breakable;
class GripBase;
class Pickup;

class EggSpawner final : public Engine::Behaviour
{
public:
    void Construct(Velmora::QES::QueriedEventSystem* eventSystem);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    Engine::Ref<::Breakable> Breakable;
    Engine::Ref<Engine::GameObject> Spawnable;
    // Metres above the egg at which what hatches appears.
    float VerticalOffset = 0.1f;
    Engine::Event<> Spawned;

private:
    void OnGrab(GripBase* grip, bool left);
    void OnEggBreak();

    Engine::Ref<::Pickup> _pickup;
    Velmora::QES::QueriedEventSystem* _eventSystem = nullptr;
    std::vector<Engine::ScopedConnection> _connections;
};
