#pragma once
// Scene hierarchy, layer and asset path helpers of the toolbox. The scene helpers are main thread only;
// the asset path helpers are plain text work for any thread, and only for paths the game itself chose.

#include "GeneralTools/Utilities/TypeReference.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsContext.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Collider;
class SceneManager;
} // namespace Engine

namespace VLM
{

namespace Utilities
{

// Scene hierarchy

// The scene object of the first component of the referenced class in the loaded scenes (inactive
// objects too when asked), or null when there is none.
Engine::GameObject* FindObjectByTag(Engine::SceneManager& scenes, const TypeReference& type,
                                    bool includeInactive = false);
// The distinct scene objects of the components of each referenced class, in order of first discovery.
std::vector<Engine::GameObject*> FindObjectsByTag(Engine::SceneManager& scenes, std::span<const TypeReference> types,
                                                  bool includeInactive = false);
// Depth-first below `trm` (not `trm` itself): each child is compared before its own children are searched.
Engine::Transform* FindRecursive(const Engine::Transform& trm, std::string_view name);
// The T highest up the hierarchy of `child`, else `child`'s own, else null.
template <typename T> T* FindRootParent(const Engine::Transform& child);
// "/Root/Mid/Leaf".
std::string GetGameObjectPath(const Engine::GameObject& gameObject);
// The object a GetGameObjectPath path names (its first name found among the active objects of the
// loaded scenes, then child by child); null (logged) when a name is not found.
Engine::GameObject* GetGameObjectFromScenePath(Engine::SceneManager& scenes, std::string_view path);
// Re-parents `transform` under the first root object of the active scene, keeping its world pose.
void ParentToCurrentScene(Engine::Transform& transform);

// Layers (0..31) and layer masks (bit i = layer i)

// The index of the highest set bit, so a one-bit mask gives its layer. An empty mask has no layer: it
// gives 0 (logged).
int ToSingleLayer(int mask);
inline int LayerMaskToSingleLayer(int mask)
{
    return ToSingleLayer(mask);
}
// Whether the bit of `layer` (taken modulo 32) is set.
bool Contains(int mask, int layer);
// Writes the value of `layerMask` as the layer of every descendant of `gameObject`, not of itself.
void SetAbsoluteLayer(Engine::GameObject& gameObject, int layerMask);
// `obj` and its whole subtree, pre-order.
void SetGameLayerRecursive(Engine::GameObject& obj, int layer);
// Bit i set when the physics layer matrix of `context`'s runtime lets `currentLayer` collide with layer i.
// 0 (logged) for a layer outside 0..31 or without a physics system.
int GetPhysicsLayerMask(Engine::PhysicsContext context, int currentLayer);
// Ignores (or stops ignoring) collisions between every collider of `colliders0` and every one of
// `colliders1`; pairs within one list are left alone, null entries skipped.
void IgnoreCollision(std::span<Engine::Collider* const> colliders0, std::span<Engine::Collider* const> colliders1,
                     bool ignore);

// Asset paths. Only for paths the game itself chose: the join refuses absolute paths and "..".

// `dataPath` without its folders named Assets (either separator), followed by `localAssetPath`; nullopt
// (logged) for an absolute local path or one with a ".." part.
std::optional<std::string> GetGlobalAssetPath(std::string_view dataPath, std::string_view localAssetPath);
// The part of `path` from its last "/Assets/" on, without the leading slash ("Assets/..."); the whole
// path (logged) when it has none.
std::string GetAssetLocalPath(std::string_view path);

} // namespace Utilities

template <typename T> T* Utilities::FindRootParent(const Engine::Transform& child)
{
    T* found = nullptr;
    for (const Engine::Transform* t = child.GetParent(); t != nullptr; t = t->GetParent())
        if (T* component = t->GetGameObject().template GetComponent<T>())
            found = component;
    return found != nullptr ? found : child.GetGameObject().template GetComponent<T>();
}

} // namespace VLM
