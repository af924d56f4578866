#pragma once
// A grip over several colliders (a bin's body and lid): the paw holds the first surface a ray along its side
// axis meets, or the nearest surface point when the ray misses them all; in flight it may hold fixed points
// instead. The grabber is injected to tell flight. Main thread only.

#include "GrabSystem/Grips/GripBase.h"

#include <vector>

namespace Engine
{
class Collider;
}

class GripColliders final : public GripBase
{
public:
    void Construct(HandsGrabber* handsGrabber) { _handsGrabber = handsGrabber; }

    void GetGrabPointLeft(Engine::Vector3& position, Engine::Quaternion& rotation,
                          const Engine::Transform& attachPoint) const override;
    void GetGrabPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                           const Engine::Transform& attachPoint) const override;
    // The right fixed point's local rotation, and its local position times its parent's local scale; zero and
    // identity without it.
    void GetGrabLocalPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                const Engine::Transform& attachPoint) const override;
    float GetDistanceSquaredLeft(const Engine::Transform& from) const override;
    float GetDistanceSquaredRight(const Engine::Transform& from) const override;
    bool GetClosestPointOnCollider(const Engine::Vector3& pointIn, Engine::Vector3& pointOut) const override;

    // Without colliders set, those of the grip's object and its active children are taken.
    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

private:
    // The fixed point of that paw while it is used: in flight, when asked for and set.
    const Engine::Transform* FixedPoint(bool left) const;
    Engine::Vector3 GetClosestPoint(const Engine::Vector3& point, float& distanceSqr,
                                    Engine::Collider*& collider) const;
    Engine::Vector3 GetClosestPoint(const Engine::Vector3& point, const Engine::Vector3& direction,
                                    Engine::Vector3& normal, Engine::Collider*& collider) const;
    void GetGrabPoint(bool left, Engine::Vector3& position, Engine::Quaternion& rotation,
                      const Engine::Transform& attachPoint) const;
    float GetDistanceSquared(bool left, const Engine::Transform& from) const;

    std::vector<Engine::Ref<Engine::Collider>> _collidersToGrab;
    bool _rotateHandByNormal = false;
    bool _fixedGripInFly = false;
    Engine::Ref<Engine::Transform> _grabPointLeft;
    Engine::Ref<Engine::Transform> _grabPointRight;
    HandsGrabber* _handsGrabber = nullptr;
};
