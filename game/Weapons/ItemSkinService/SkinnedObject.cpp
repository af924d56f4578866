/*
 * Puts a skin's mesh and material on a set of renderers, by two routes that meet in ApplySkin: the
 * saved choice read on enable, and the service's change event while subscribed. Construct has to
 * run before OnEnable, which does nothing without the service. Awake keeps the model's first mesh
 * and material as the fallback for skins that give none. The last applied id survives disabling,
 * so a repeated request for the same skin stops early.
 */
#include "Weapons/ItemSkinService/SkinnedObject.h"

#include "Weapons/Repositories/ItemSkinRepository/ItemIdRecord.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"

BIRDTOWN_REGISTER_COMPONENT(SkinnedObject)

void SkinnedObject::Construct(ItemSkinService* skinService, ItemSkinRepository* skinRepository,
                              RecordService* recordService)
{
    _skinService = skinService;
    _skinRepository = skinRepository;
    _recordService = recordService;
}

void SkinnedObject::Serialize(Engine::Archive& archive)
{
    archive.Field("idRecord", idRecord);
    archive.Field("meshFilters", meshFilters);
    archive.Field("meshRenderers", meshRenderers);
    archive.Field("skinnedMeshRenderers", skinnedMeshRenderers);
}

void SkinnedObject::Awake()
{
    // An empty path is only logged: the defaults are still taken, but Item() then yields nothing,
    // so neither the saved skin nor a change event alters this model.
    if (idRecord.Path.empty())
        Engine::Log::Error("[SkinnedObject] Id record was not assigned on '{}'", GetGameObject().GetName());
    // Only the first entry counts: if it is live it supplies both defaults, and the mesh filter
    // and mesh renderer lists are not consulted. After either error return below, both defaults
    // stay null.
    if (!skinnedMeshRenderers.empty() && skinnedMeshRenderers.front().Get() != nullptr)
    {
        _defaultMesh = skinnedMeshRenderers.front().Get()->SharedMesh();
        _defaultMaterial = skinnedMeshRenderers.front().Get()->SharedMaterial();
        return;
    }
    if (meshFilters.empty() || meshFilters.front().Get() == nullptr)
    {
        Engine::Log::Error("[SkinnedObject] No skinned mesh renderers or mesh filters were assigned on '{}'",
                           GetGameObject().GetName());
        return;
    }
    if (meshRenderers.empty() || meshRenderers.front().Get() == nullptr)
    {
        Engine::Log::Error("[SkinnedObject] No skinned mesh renderers or mesh renderers were assigned on '{}'",
                           GetGameObject().GetName());
        return;
    }
    _defaultMesh = meshFilters.front().Get()->SharedMesh();
    _defaultMaterial = meshRenderers.front().Get()->SharedMaterial();
}

std::optional<ItemId> SkinnedObject::Item() const
{
    if (_recordService == nullptr || idRecord.Path.empty())
        return std::nullopt;
    // Scanned afresh on each call; the paths must be equal, and the first matching record wins.
    for (const ItemIdRecord* record : _recordService->GetAllRecords<ItemIdRecord>())
        if (record->SourcePath() == idRecord.Path)
            return record->ToItemId();
    return std::nullopt;
}

void SkinnedObject::OnEnable()
{
    if (_skinService == nullptr)
        return;
    _changed = _skinService->OnSkinChanged.Subscribe([this](const ItemId& item, const ItemSkinId& skin)
                                                     { OnSkinChanged(item, skin); });
    ItemSkinId saved;
    if (std::optional<ItemId> item = Item(); item && _skinService->TryGetItemSkinId(*item, saved))
        ApplySkin(saved);
}

void SkinnedObject::OnDisable()
{
    // Assigning an empty connection ends the subscription, whose callback holds this object's
    // pointer.
    _changed = {};
}

void SkinnedObject::OnSkinChanged(const ItemId& itemId, const ItemSkinId& skinId)
{
    if (std::optional<ItemId> item = Item(); item && *item == itemId)
        ApplySkin(skinId);
}

void SkinnedObject::ApplySkin(const ItemSkinId& skinId)
{
    if (_appliedSkin && *_appliedSkin == skinId)
        return;
    const ItemSkinEntity* entity = _skinRepository != nullptr ? _skinRepository->Get(skinId) : nullptr;
    if (entity == nullptr)
        return;
    // Recorded only once the entity is found, so an unknown id leaves the current look alone and
    // can be tried again later.
    _appliedSkin = skinId;
    Engine::RenderAssets& assets = Engine::RenderWorld::Of(GetRuntime()).Assets();
    std::shared_ptr<Engine::Mesh> mesh = entity->Mesh.empty() ? nullptr : assets.LoadMesh(entity->Mesh);
    std::shared_ptr<Engine::Material> material =
        entity->Material.empty() ? nullptr : assets.LoadMaterial(entity->Material);
    // Mesh and material fall back separately: a skin with a material path but no mesh path shows
    // its own material on the default mesh. A load that returns null falls back the same way.
    ApplyMesh(mesh ? mesh : _defaultMesh);
    ApplyMaterial(material ? material : _defaultMaterial);
}

// Every live filter and skinned renderer gets the same mesh. _appliedSkin is not touched here, so
// after a direct call ApplySkin still treats the last skin as shown.
void SkinnedObject::ApplyMesh(const std::shared_ptr<Engine::Mesh>& mesh)
{
    for (const Engine::Ref<Engine::MeshFilter>& filter : meshFilters)
        if (Engine::MeshFilter* f = filter.Get())
            f->SetSharedMesh(mesh);
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer : skinnedMeshRenderers)
        if (Engine::SkinnedMeshRenderer* r = renderer.Get())
            r->SetSharedMesh(mesh);
}

void SkinnedObject::ApplyMaterial(const std::shared_ptr<Engine::Material>& material)
{
    for (const Engine::Ref<Engine::MeshRenderer>& renderer : meshRenderers)
        if (Engine::MeshRenderer* r = renderer.Get())
            r->SetSharedMaterial(material);
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer : skinnedMeshRenderers)
        if (Engine::SkinnedMeshRenderer* r = renderer.Get())
            r->SetSharedMaterial(material);
}

void SkinnedObject::FindRenderers()
{
    meshFilters.clear();
    meshRenderers.clear();
    skinnedMeshRenderers.clear();
    for (Engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<Engine::Renderer>(true))
        if (auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(renderer))
            skinnedMeshRenderers.emplace_back(skinned);
        else if (auto* mesh = dynamic_cast<Engine::MeshRenderer*>(renderer))
        {
            meshRenderers.emplace_back(mesh);
            // Added without checking for a filter, because leaving an entry out would shift every
            // later pair out of step.
            meshFilters.emplace_back(mesh->GetGameObject().GetComponent<Engine::MeshFilter>());
        }
}
