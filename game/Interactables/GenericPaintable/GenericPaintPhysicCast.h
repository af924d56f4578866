#pragma once
// Paints the compatible props in reach every physics step while enabled: along a ray from its position
// (the brush at the hit point) or within a sphere around it (the brush at the nearest point of each
// prop's surface to the caster). Up to 10 props a step. Ticks in the tick service's physics-step pass
// at low priority, so under load it may skip steps. Main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Interactables/GenericPaintable/GenericPaintableType.h"

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/serialization/Archive.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine
{
class Collider;
}
class PersistentUpdateService;

enum class PaintType : int32_t
{
    Raycast = 0,
    OverlapSphere = 1,
};
std::span<const std::pair<PaintType, const char*>> EnumNames(PaintType);

class GenericPaintPhysicCast final : public Engine::Behaviour
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetDrawSize(float size) { _size = size; }
    // One physics-step turn (public so tests drive it).
    void Tick(float delta);

private:
    bool IsCompatible(GenericPaintableType type) const;

    PaintType _paintType = PaintType::OverlapSphere;
    std::vector<GenericPaintableType> _compatibleTypes;
    float _distance = 10.0f; // ray length or sphere radius, metres
    float _size = 1.0f;
    float _hardness = 0.05f;
    int _layerMask = 0;

    std::array<Engine::Collider*, 10> _colliders{};
    std::array<Engine::RaycastHit, 10> _hits{};
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    bool _isUpdateRegistered = false;
};
