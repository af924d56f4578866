#pragma once
// A grip whose grab point slides along a segment per paw (a bar, a pole, the body of a cone): the paw holds
// the segment where it comes nearest to it, turned as the segment's From end or by its own heading. Main
// thread only.

#include "GrabSystem/Grips/GripBase.h"

class GripLinear final : public GripBase
{
public:
    void GetGrabPointLeft(Engine::Vector3& position, Engine::Quaternion& rotation,
                          const Engine::Transform& attachPoint) const override;
    void GetGrabPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                           const Engine::Transform& attachPoint) const override;
    // The right segment's To end: its local rotation, and its local position times its parent's local scale.
    void GetGrabLocalPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                const Engine::Transform& attachPoint) const override;
    // The plain squared distance to the segment: Weight does not apply to a linear grip.
    float GetDistanceSquaredLeft(const Engine::Transform& from) const override;
    float GetDistanceSquaredRight(const Engine::Transform& from) const override;

    void Serialize(Engine::Archive& archive) override;

private:
    // A missing end stands at the grip's own transform.
    const Engine::Transform& End(const Engine::Ref<Engine::Transform>& end) const;
    Engine::Vector3 ClosestPoint(bool left, const Engine::Vector3& point) const;
    void GetGrabPoint(bool left, Engine::Vector3& position, Engine::Quaternion& rotation,
                      const Engine::Transform& attachPoint) const;

    Engine::Ref<Engine::Transform> _grabPointLeftFrom;
    Engine::Ref<Engine::Transform> _grabPointLeftTo;
    Engine::Ref<Engine::Transform> _grabPointRightFrom;
    Engine::Ref<Engine::Transform> _grabPointRightTo;
    bool _fixedRotation = true;
    bool _allowUpsideDownGrab = true;
};
