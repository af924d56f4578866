#pragma once
// Shows the active skin of its item on a weapon's model: swaps the mesh and material of its renderers to the
// skin's (the model's own where the skin gives none), follows skin changes while enabled and catches up with
// the saved choice on every enable. A component on the weapon; main thread only.

#include "Weapons/ItemSkinService/ItemSkinService.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinId.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRepository.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine
{
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class SkinnedMeshRenderer;
} // namespace Engine

class SkinnedObject final : public Engine::Behaviour
{
public:
    void Construct(ItemSkinService* skinService, ItemSkinRepository* skinRepository, RecordService* recordService);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ApplySkin(const ItemSkinId& skinId);
    void ApplyMesh(const std::shared_ptr<Engine::Mesh>& mesh);
    void ApplyMaterial(const std::shared_ptr<Engine::Material>& material);
    void OnSkinChanged(const ItemId& itemId, const ItemSkinId& skinId);
    // Authoring: refills the three lists from the renderers on this object and below, in hierarchy order; a mesh
    // renderer brings the mesh filter of its own object, so the two lists stay index-aligned.
    void FindRenderers();

    // The content path of the item record this model shows.
    Engine::AssetPath idRecord;
    std::vector<Engine::Ref<Engine::MeshFilter>> meshFilters;
    // Index-aligned with meshFilters.
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> skinnedMeshRenderers;

private:
    std::optional<ItemId> Item() const;

    ItemSkinService* _skinService = nullptr;
    ItemSkinRepository* _skinRepository = nullptr;
    RecordService* _recordService = nullptr;
    std::optional<ItemSkinId> _appliedSkin;
    std::shared_ptr<Engine::Mesh> _defaultMesh;
    std::shared_ptr<Engine::Material> _defaultMaterial;
    Engine::ScopedConnection _changed;
};
