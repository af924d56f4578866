#pragma once
// Outline materials shared by every component whose settings give the same key, for the whole process.
// A component that lets go of a material never destroys it: others may still draw with it. The cache
// does not keep a material alive by itself, so materials of a finished runtime (and its GPU context)
// are never handed out again. Main thread.

#include <map>
#include <memory>
#include <string>

namespace Engine
{
class Material;
}

class MaterialsCache
{
public:
    static bool TryGetMaterial(const std::string& key, std::shared_ptr<Engine::Material>& material);
    static void AddMaterialToCache(const std::string& key, std::shared_ptr<Engine::Material> material);
    static size_t Count();

private:
    static std::map<std::string, std::weak_ptr<Engine::Material>>& Materials();
};
