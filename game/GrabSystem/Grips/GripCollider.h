#pragma once
// A grip whose grab point is the point of one collider nearest to the paw, optionally turning the paw to face
// the surface. The crates, bins and cones of the town and the actors' body parts are held by it. Main thread only.

#include "GrabSystem/Grips/GripBase.h"

namespace Engine
{
class Collider;
}

class GripCollider final : public GripBase
{
public:
    void GetGrabPointLeft(Engine::Vector3& position, Engine::Quaternion& rotation,
                          const Engine::Transform& attachPoint) const override;
    void GetGrabPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                           const Engine::Transform& attachPoint) const override;
    void GetGrabLocalPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                const Engine::Transform& attachPoint) const override;
    float GetDistanceSquaredLeft(const Engine::Transform& from) const override;
    float GetDistanceSquaredRight(const Engine::Transform& from) const override;
    // The centre of the collider's world bounds, whatever the point asked for.
    bool GetClosestPointOnCollider(const Engine::Vector3& pointIn, Engine::Vector3& pointOut) const override;

    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Collider* ColliderToGrab() const;
    void GetGrabPoint(Engine::Vector3& position, Engine::Quaternion& rotation,
                      const Engine::Transform& attachPoint) const;

    mutable Engine::Ref<Engine::Collider> _colliderToGrab;
    bool _rotateHandByNormal = false;
};
