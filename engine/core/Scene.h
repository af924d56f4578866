#pragma once
// A loaded scene: owns its game objects, keeps the order of its root objects, and destroys
// objects at the end of the frame when asked. Scenes are made and unloaded by the SceneManager
// and take part in their World's frames. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{

class DiContainer;

class Scene
{
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return _name; }
    World& GetWorld() const { return _world; }
    Runtime& GetRuntime() const { return _world.GetRuntime(); }

    // New object at the origin, under `parent` (keeping local values) or as a root.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }

    // First active object with that name, searched depth-first from the roots.
    GameObject* Find(std::string_view name) const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const
    {
        for (GameObject* root : _roots)
            if (T* found = root->GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> found;
        for (GameObject* root : _roots)
        {
            std::vector<T*> part = root->GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), part.begin(), part.end());
        }
        return found;
    }

    // The container of this scene's context, once the context has installed.
    DiContainer* GetContainer() const { return _container; }
    void SetContainer(DiContainer* container) { _container = container; }

    // Destroys `object` (a game object or component of this scene) at the end of the frame,
    // or at the first frame end `delaySeconds` of game time from now.
    void QueueDestroy(Object& object, float delaySeconds);
    // Runs the due destructions; called by the frame loop at the end of each frame.
    void FlushDestroys(double gameTime);
    // Destroys everything at once (scene unload).
    void DestroyAll();

    // Moves a root object with its subtree into `target` (objects that outlive scene loads).
    void MoveRootTo(GameObject& root, Scene& target);

    void AddRoot(GameObject& root);
    void RemoveRoot(GameObject& root);
    int RootIndexOf(const GameObject& root) const;
    void SetRootIndex(GameObject& root, int index);

private:
    friend class BehaviourRunner;
    // Removes the subtree from the scene's storage and hands ownership to the caller.
    std::vector<std::unique_ptr<GameObject>> Extract(GameObject& root);

    struct PendingDestroy
    {
        Object* Target;
        std::weak_ptr<void> Life;
        double DueTime;
    };

    World& _world;
    std::string _name;
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<PendingDestroy> _pendingDestroys;
    DiContainer* _container = nullptr;
    bool _flushing = false;
};

} // namespace Engine
