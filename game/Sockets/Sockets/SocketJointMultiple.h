#pragma once
// A joint socket with several attach points, one socketable on each: every socketable moves in to its own point
// and is jointed there (fixed, or fully locked at the point). It neither detects nor breaks by itself:
// socketables come through ForceAttach and leave through ForceUnattach or its disabling; with every point taken
// it refuses. Built from scene data; main thread only.

#include "Sockets/Sockets/SocketBase.h"

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Joint;
class Rigidbody;
} // namespace Engine

class Pickup;

class SocketJointMultiple final : public SocketBase
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    int MaxAttachedCount() const override { return static_cast<int>(_attachPoints.size()); }
    // A taken socket refuses; otherwise as the base.
    void ForceAttach(Socketable& socketable) override;

    // The first attach point no held socketable occupies, or null.
    Engine::Transform* GetAttachTransform() const;
    Engine::Transform* AttachPointOf(const Socketable& socketable) const;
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
        Engine::Ref<Engine::Transform> Point;
        // The pose the pickup's root takes for that point: the pickup's own spawn point while it is held.
        Engine::Ref<Engine::Transform> Pose;
        Engine::Ref<Engine::Joint> Joint;
    };

    Held* Find(const Socketable& socketable);
    const Held* Find(const Socketable& socketable) const;
    void OnMoveInEnd(Pickup& pickup);
    void AddJoint(Held& held);
    void RemoveJoint(Held& held);

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    bool _isFixedJoint = false;
    Engine::Ref<Engine::Transform> _breakForward;
    float _breakAngle = 0.0f;
    std::vector<Engine::Ref<Engine::Transform>> _attachPoints;
    // One pose transform per attach point, made at creation.
    std::vector<Engine::Ref<Engine::Transform>> _poses;
    std::vector<Held> _held;
};
