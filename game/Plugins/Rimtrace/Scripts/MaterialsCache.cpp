/*
 * Looks materials up in one process-wide map of weak references. An entry whose material has died
 * counts as a miss, and the next add under its key replaces it.
 */
#include "Plugins/Rimtrace/Scripts/MaterialsCache.h"

#include "engine/render/assets/Material.h"

std::map<std::string, std::weak_ptr<Engine::Material>>& MaterialsCache::Materials()
{
    static std::map<std::string, std::weak_ptr<Engine::Material>> materials;
    return materials;
}

bool MaterialsCache::TryGetMaterial(const std::string& key, std::shared_ptr<Engine::Material>& material)
{
    auto it = Materials().find(key);
    // A miss also sets the caller's pointer to null.
    material = it == Materials().end() ? nullptr : it->second.lock();
    return material != nullptr;
}

void MaterialsCache::AddMaterialToCache(const std::string& key, std::shared_ptr<Engine::Material> material)
{
    Materials()[key] = std::move(material);
}

size_t MaterialsCache::Count()
{
    return Materials().size();
}
