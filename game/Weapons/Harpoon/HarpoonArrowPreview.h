#pragma once
// The held harpoon's arrow: a simulated bullet with the point its rope is tied to and an attach marker. Placed
// on the arrow inside the held harpoon's template and flown by its Harpoon; main thread only.

#include "Weapons/Harpoon/TrajectorySimulatedBullet.h"

class HarpoonArrowPreview final : public TrajectorySimulatedBullet
{
public:
    void Serialize(Engine::Archive& archive) override;

    Engine::Transform* RopeConnectionPoint() const { return _ropeConnectionPoint.Get(); }
    Engine::Transform* AttachPoint() const { return _attachPoint.Get(); }

private:
    Engine::Ref<Engine::Transform> _ropeConnectionPoint;
    Engine::Ref<Engine::Transform> _attachPoint;
};
