#pragma once
// A socket that holds its socketable with a joint between the socket's body and the pickup's, after the
// pickup's move-in: a fixed joint, or a fully locked configurable joint anchored at the attach point. A pull
// on the joint beyond the socketable's break force, close enough to the break axis, tears everything out.
// Built from scene data; ticks through the tick service while enabled. Main thread only.

#include "Sockets/Sockets/SocketBase.h"

#include "engine/core/Ref.h"

#include <utility>
#include <vector>

namespace Engine
{
class Joint;
class Rigidbody;
} // namespace Engine

class HandsGrabber;
class Pickup;

class SocketJoint final : public SocketBase
{
public:
    void Construct(HandsGrabber* handsGrabber, PersistentUpdateService* persistentUpdateService,
                   OverlapSphereFactory* overlapSphereFactory);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void Tick(float delta) override;

    // The joint holding `socketable`, or null.
    Engine::Joint* JointOf(const Socketable& socketable) const;

    using SocketBase::Attach;
    using SocketBase::Unattach;

protected:
    void Unhover(Socketable& socketable) override;
    void Attach(Socketable& socketable, bool force) override;
    void Unattach(Socketable& socketable, bool force) override;

private:
    struct Held
    {
        Engine::Ref<::Socketable> Item;
        Engine::Ref<Engine::Joint> Joint;
    };

    void OnMoveInEnd(Pickup& pickup);
    void AddJoint(Socketable& socketable);
    void RemoveJoint(Socketable& socketable);

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    bool _isFixedJoint = false;
    Engine::Ref<Engine::Transform> _breakForward;
    float _breakDot = 0.0f;
    std::vector<Held> _joints;
    // Each attached pickup's grabbable flag from before the attach, given back on release.
    std::vector<std::pair<Engine::Ref<Socketable>, bool>> _wasGrabbable;
    HandsGrabber* _handsGrabber = nullptr;
};
