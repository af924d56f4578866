#pragma once
// A stick of dynamite: arming lights its fuse, the flame runs along the fuse points while the fuse burns away, and
// it goes off when the fuse has burnt, wherever it is (dropped first if still in the paw). Sits beside the stick's
// Pickup; main thread only.

#include "Weapons/Explosives/Explosive.h"

#include "engine/tween/Sequence.h"

#include <memory>
#include <vector>

namespace Engine
{
class Material;
class Renderer;
class Transform;
} // namespace Engine

class Dynamite final : public Explosive
{
public:
    Dynamite() : Explosive(::WeaponType::Dynamite) {}
    void Serialize(Engine::Archive& archive) override;
    void Activate() override;
    void Deactivate() override;
    void OnDestroy() override;

    float Duration() const { return _duration; }

protected:
    void Initialize() override;

private:
    float _duration = 3.0f; // seconds the fuse burns
    Engine::Ref<Engine::Renderer> _fuseRenderer;
    Engine::Ref<Engine::Transform> _flameFx;
    std::vector<Engine::Ref<Engine::Transform>> _startEndFlamePoints;
    std::vector<Engine::Vector3> _startEndFlamePositions;
    std::shared_ptr<Engine::Material> _defaultFuseMaterial;
    Engine::Sequence _explosionSequence;
};
