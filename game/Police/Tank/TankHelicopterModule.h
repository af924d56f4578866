#pragma once
// The tank helicopter's cargo hook: AttachTank hangs the tank's body from the helicopter's body on a spring
// joint added at run time, DeattachTank lets it go (raising OnEnd), and every frame the rope line runs from
// the connection point to the tank, or reels in after a release. On the tank helicopter template; main
// thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <array>

namespace Engine
{
class LineRenderer;
class Rigidbody;
class SpringJoint;
class Transform;
} // namespace Engine
class DroneReferences;

class TankHelicopterModule final : public Velmora::Actors::ActorModuleOf<TankHelicopterModule>
{
public:
    void Construct(DroneReferences& droneReferences);
    void InitializeModule() override {}
    void Serialize(Engine::Archive& archive) override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Hangs `tankBody` under the helicopter; a tank already hanging is let go first, without OnEnd.
    void AttachTank(Engine::Rigidbody& tankBody);
    // Lets the hanging tank go and raises OnEnd; nothing when none hangs.
    void DeattachTank();
    bool IsCarrying() const { return _joint.Get() != nullptr; }
    Engine::SpringJoint* Joint() const { return _joint.Get(); }
    // The rope's two ends as last drawn: start at the connection point, end at the tank or reeling in.
    const std::array<Engine::Vector3, 2>& RopePoints() const { return _point; }

    Engine::Event<> OnEnd;

private:
    void DestroyJoint();

    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    Engine::Ref<Engine::Transform> _connectionPoint;
    Engine::Ref<Engine::SpringJoint> _joint;
    std::array<Engine::Vector3, 2> _point{Engine::Vector3(0.0f), Engine::Vector3(0.0f)};
    DroneReferences* _droneReferences = nullptr;
};
