// Scene hierarchy, layers and asset paths.
#include "GeneralTools/Utilities/UtilitiesHierarchy.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"

#include <bit>

namespace VLM
{

namespace
{
// Calls `visit` with each component of exactly the referenced class in the loaded scenes, in scene, root
// and depth-first order; stops when it returns false.
template <typename Visit>
void VisitComponentsOfType(Engine::SceneManager& scenes, const Engine::ComponentType& type, bool includeInactive,
                           Visit&& visit)
{
    // The lambda's false goes to VisitSubtree, which knows only the current root. This flag
    // carries the stop out to the scene and root loops.
    bool going = true;
    for (Engine::Scene* scene : scenes.LoadedScenes())
        for (Engine::GameObject* root : scene->RootObjects())
        {
            if (!going)
                return;
            root->VisitSubtree(includeInactive,
                               [&](const Engine::GameObject& go)
                               {
                                   // `visit` stands last in the condition, so it runs only for
                                   // components of the right type that are not waiting for
                                   // destruction. Moving it forward would report wrong matches.
                                   for (const auto& component : go.Components())
                                       if (!component->IsPendingDestroy() &&
                                           component->GetComponentType().Type == type.Type && !visit(*component))
                                       {
                                           going = false;
                                           return false;
                                       }
                                   return true;
                               });
        }
}

// Logs the failure here so that callers only have to handle the null.
const Engine::ComponentType* ResolveOrLog(const TypeReference& reference)
{
    const Engine::ComponentType* type = reference.Resolve();
    if (type == nullptr)
        Engine::Log::Error("[Utilities] No component class is registered as '{}'", reference.TypeName);
    return type;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
} // namespace

Engine::GameObject* Utilities::FindObjectByTag(Engine::SceneManager& scenes, const TypeReference& type,
                                               bool includeInactive)
{
    const Engine::ComponentType* resolved = ResolveOrLog(type);
    if (resolved == nullptr)
        return nullptr;
    // The first match ends the search, so among several tagged objects the visiting order decides
    // which one is returned.
    Engine::GameObject* found = nullptr;
    VisitComponentsOfType(scenes, *resolved, includeInactive,
                          [&](Engine::Component& component)
                          {
                              found = &component.GetGameObject();
                              return false;
                          });
    return found;
}

std::vector<Engine::GameObject*> Utilities::FindObjectsByTag(Engine::SceneManager& scenes,
                                                             std::span<const TypeReference> types, bool includeInactive)
{
    std::vector<Engine::GameObject*> result;
    for (const TypeReference& reference : types)
    {
        const Engine::ComponentType* resolved = ResolveOrLog(reference);
        // An unregistered class loses only its own matches; the other types are still searched.
        if (resolved == nullptr)
            continue;
        VisitComponentsOfType(scenes, *resolved, includeInactive,
                              [&](Engine::Component& component)
                              {
                                  // A tag marks the object it sits on.
                                  Engine::GameObject* object = &component.GetGameObject();
                                  // An object carrying two of the asked classes is listed once, at
                                  // its first match. Results are therefore grouped by the order of
                                  // `types`, not by scene order. The search is linear, so its cost
                                  // grows with the number of objects found.
                                  if (std::find(result.begin(), result.end(), object) == result.end())
                                      result.push_back(object);
                                  return true;
                              });
    }
    return result;
}

// Searches below `trm` only, never comparing `trm` itself. Each child's whole subtree is searched
// before its next sibling: with children A and X, where A also holds an X, the X under A is
// returned.
Engine::Transform* Utilities::FindRecursive(const Engine::Transform& trm, std::string_view name)
{
    for (int i = 0; i < trm.ChildCount(); ++i)
    {
        Engine::Transform* child = trm.GetChild(i);
        if (child->GetGameObject().GetName() == name)
            return child;
        if (child->ChildCount() > 0)
            if (Engine::Transform* found = FindRecursive(*child, name))
                return found;
    }
    return nullptr;
}

std::string Utilities::GetGameObjectPath(const Engine::GameObject& gameObject)
{
    // Names are collected from the object up to its root, then joined in reverse, so Child under
    // Root becomes "/Root/Child". Pointers avoid copying the names.
    std::vector<const std::string*> names;
    for (const Engine::Transform* t = &gameObject.GetTransform(); t != nullptr; t = t->GetParent())
        names.push_back(&t->GetGameObject().GetName());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += "/" + **it;
    return path;
}

Engine::GameObject* Utilities::GetGameObjectFromScenePath(Engine::SceneManager& scenes, std::string_view path)
{
    // "/Root/Child" splits into "", "Root" and "Child". The part before the first slash is never
    // looked at, and a trailing slash adds an empty last name that must match too.
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true)
    {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    if (parts.size() < 2)
    {
        Engine::Log::Error("[Utilities] '{}' is not a scene path such as /Root/Child", path);
        return nullptr;
    }
    // The first loaded scene whose Find succeeds is the one used; if the rest of the path is
    // missing there, later scenes are not tried.
    Engine::GameObject* current = nullptr;
    for (Engine::Scene* scene : scenes.LoadedScenes())
        if ((current = scene->Find(parts[1])) != nullptr)
            break;
    for (size_t i = 2; current != nullptr && i < parts.size(); ++i)
    {
        const Engine::Transform& t = current->GetTransform();
        Engine::GameObject* next = nullptr;
        // Only direct children are compared and the first of equal names is taken, without going
        // back to try its namesakes. A missing name leaves `current` null, which ends the outer
        // loop.
        for (int c = 0; c < t.ChildCount() && next == nullptr; ++c)
            if (t.GetChild(c)->GetGameObject().GetName() == parts[i])
                next = &t.GetChild(c)->GetGameObject();
        current = next;
    }
    if (current == nullptr)
        Engine::Log::Error("[Utilities] No object at the scene path '{}'", path);
    return current;
}

void Utilities::ParentToCurrentScene(Engine::Transform& transform)
{
    Engine::Scene* active = transform.GetRuntime().Scenes().ActiveScene();
    if (active == nullptr || active->RootObjects().empty())
    {
        Engine::Log::Error("[Utilities] ParentToCurrentScene of '{}': the active scene has no root object",
                           transform.GetGameObject().GetName());
        return;
    }
    // The parent is whichever object comes first among the active scene's roots, so the root order
    // matters.
    transform.SetParent(&active->RootObjects().front()->GetTransform(), true);
}

int Utilities::ToSingleLayer(int mask)
{
    if (mask == 0)
    {
        Engine::Log::Error("[Utilities] ToSingleLayer of an empty layer mask; using layer 0");
        return 0;
    }
    // Several set bits yield the highest layer: mask 10 (binary 1010) has bit width 4, giving
    // layer 3. The unsigned cast is needed by std::bit_width and makes bit 31 give 31. An empty
    // mask would give -1, hence the early return.
    return std::bit_width(static_cast<uint32_t>(mask)) - 1;
}

bool Utilities::Contains(int mask, int layer)
{
    uint32_t bits = static_cast<uint32_t>(mask);
    // Adding the layer's bit changes nothing only if it was already set: for mask 6, layer 2 gives
    // 6 | 4 = 6, true, while layer 0 gives 7, false. The & 31 keeps the shift within the type's
    // width, so layer 33 tests bit 1.
    return (bits | (1u << (static_cast<uint32_t>(layer) & 31u))) == bits;
}

void Utilities::SetAbsoluteLayer(Engine::GameObject& gameObject, int layerMask)
{
    gameObject.VisitSubtree(true,
                            [&](const Engine::GameObject& go)
                            {
                                // The object itself keeps its layer; only its descendants change,
                                // inactive ones included. The value reaches SetLayer unconverted,
                                // just as in SetGameLayerRecursive.
                                if (&go != &gameObject)
                                    const_cast<Engine::GameObject&>(go).SetLayer(layerMask);
                                return true;
                            });
}

// Unlike SetAbsoluteLayer, this also changes the object it is given.
void Utilities::SetGameLayerRecursive(Engine::GameObject& obj, int layer)
{
    obj.VisitSubtree(true,
                     [&](const Engine::GameObject& go)
                     {
                         const_cast<Engine::GameObject&>(go).SetLayer(layer);
                         return true;
                     });
}

int Utilities::GetPhysicsLayerMask(Engine::PhysicsContext context, int currentLayer)
{
    if (currentLayer < 0 || currentLayer >= 32)
    {
        Engine::Log::Error("[Utilities] GetPhysicsLayerMask of layer {}: layers are 0..31", currentLayer);
        // The error result 0 equals the mask of a layer that collides with nothing; only the log
        // tells them apart.
        return 0;
    }
    if (context.GetScene().GetRuntime().GetSubsystem<Engine::PhysicsSystem>() == nullptr)
    {
        Engine::Log::Error("[Utilities] GetPhysicsLayerMask needs a physics system");
        return 0;
    }
    // Starts empty and gains a bit for each layer not ignored: if only layers 0 and 3 collide with
    // `currentLayer`, the result is 1 | 8 = 9. With layer 31 included the returned int is
    // negative, but its bits are still the mask.
    uint32_t mask = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (!Engine::Physics::GetIgnoreLayerCollision(context, currentLayer, layer))
            mask |= 1u << static_cast<uint32_t>(layer);
    return static_cast<int>(mask);
}

void Utilities::IgnoreCollision(std::span<Engine::Collider* const> colliders0,
                                std::span<Engine::Collider* const> colliders1, bool ignore)
{
    // Sets every pair across the two groups, so 3 and 4 colliders make 12 calls. Pairs within one
    // group are left alone and null entries are skipped.
    for (Engine::Collider* a : colliders0)
        for (Engine::Collider* b : colliders1)
            if (a != nullptr && b != nullptr)
                Engine::Physics::IgnoreCollision(*a, *b, ignore);
}

std::optional<std::string> Utilities::GetGlobalAssetPath(std::string_view dataPath, std::string_view localAssetPath)
{
    bool absolute = (!localAssetPath.empty() && IsSeparator(localAssetPath.front())) ||
                    (localAssetPath.size() >= 2 && localAssetPath[1] == ':');
    bool climbs = false;
    size_t start = 0;
    while (start <= localAssetPath.size())
    {
        size_t end = start;
        while (end < localAssetPath.size() && !IsSeparator(localAssetPath[end]))
            ++end;
        // Whole parts are compared, so "a..b" passes while "a/../b" is refused, even though it
        // would stay inside the folder.
        if (localAssetPath.substr(start, end - start) == "..")
            climbs = true;
        start = end + 1;
    }
    if (absolute || climbs || localAssetPath.find('\0') != std::string_view::npos)
    {
        Engine::Log::Error("[Utilities] GetGlobalAssetPath refuses '{}': only relative paths inside the project",
                           std::string(localAssetPath.substr(0, localAssetPath.find('\0'))));
        return std::nullopt;
    }
    // Every separator + "Assets" becomes the separator alone, whichever separator it was written with.
    std::string p;
    for (size_t i = 0; i < dataPath.size();)
    {
        // "D:/Game/Assets" becomes "D:/Game/", to which "Assets/a.png" can be appended without
        // doubling the folder. The 7 skipped characters are the separator and the six letters. For
        // a separator at the very end, substr gets the size as its start and returns an empty
        // view.
        if (IsSeparator(dataPath[i]) && dataPath.substr(i + 1, 6) == "Assets")
        {
            p += '/';
            i += 7;
        }
        else
            p += dataPath[i++];
    }
    // Nothing is inserted between the two, so `dataPath` has to end in "/Assets" or in a
    // separator.
    return p + std::string(localAssetPath);
}

std::string Utilities::GetAssetLocalPath(std::string_view path)
{
    // The last match counts, and + 1 drops its leading slash: "/x/Assets/y/Assets/a.png" gives
    // "Assets/a.png". Only forward slashes are matched; a path without the folder comes back
    // unchanged.
    size_t at = path.rfind("/Assets/");
    if (at == std::string_view::npos)
    {
        Engine::Log::Warning("[Utilities] '{}' has no /Assets/ folder", path);
        return std::string(path);
    }
    return std::string(path.substr(at + 1));
}

} // namespace VLM
