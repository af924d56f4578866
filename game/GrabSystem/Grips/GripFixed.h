#pragma once
// A grip with one fixed grab point per paw (its own transform when none is set): the paw takes the point's
// orientation, or keeps its own heading about the point's up axis. Main thread only.

#include "GrabSystem/Grips/GripBase.h"

class GripFixed final : public GripBase
{
public:
    void GetGrabPointLeft(Engine::Vector3& position, Engine::Quaternion& rotation,
                          const Engine::Transform& attachPoint) const override;
    void GetGrabPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                           const Engine::Transform& attachPoint) const override;
    // The right point's local rotation, and its local position times its parent's local scale.
    void GetGrabLocalPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                const Engine::Transform& attachPoint) const override;
    float GetDistanceSquaredLeft(const Engine::Transform& from) const override;
    float GetDistanceSquaredRight(const Engine::Transform& from) const override;

    void Start() override;
    void Serialize(Engine::Archive& archive) override;

private:
    const Engine::Transform& Point(bool left) const;
    void GetGrabPoint(const Engine::Transform& point, Engine::Vector3& position, Engine::Quaternion& rotation,
                      const Engine::Transform& attachPoint) const;

    Engine::Ref<Engine::Transform> _grabPointLeft;
    Engine::Ref<Engine::Transform> _grabPointRight;
    bool _fixedRotation = true;
    bool _allowUpsideDownGrab = false;
};
