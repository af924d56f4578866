#pragma once
// A node of a scene: a name, an active flag, a layer (0..31), a tag, a Transform and its
// components, which it owns. Game objects are made by their Scene (CreateGameObject,
// instantiation, scene files) and destroyed through Object::Destroy at the end of the frame.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

class Transform;
class Scene;

class GameObject final : public Object
{
public:
    ~GameObject() override;

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }

    bool ActiveSelf() const { return _activeSelf; }
    // Kept up to date by SetActive and Transform::SetParent, so that asking costs no walk up the hierarchy.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activation reaches the whole subtree: Awake/OnEnable or OnDisable run at once.
    void SetActive(bool active);

    int GetLayer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // Adds a component; on an active object in a running scene its Awake and OnEnable run at once.
    template <typename T> T* AddComponent() { return static_cast<T*>(AddComponent(ComponentRegistry::Get<T>())); }
    Component* AddComponent(const ComponentType& type);

    template <typename T> T* GetComponent() const
    {
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->IsPendingDestroy())
                return typed;
        return nullptr;
    }
    template <typename T> bool TryGetComponent(T*& out) const
    {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        AppendComponents(found);
        return found;
    }
    // Self first, then children depth-first in sibling order.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each parent up to the root.
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Counts changes of the component list (a component added or removed, a behaviour enabled or
    // disabled), so what is worked out from the list can be kept until it changes.
    uint64_t ComponentsVersion() const { return _componentsVersion; }
    // The behaviours whose type has contact or trigger callbacks of its own, in component order, awake
    // or not. Kept until the component list changes: contact delivery asks for every event.
    std::span<Behaviour* const> ContactBehaviours() const;
    // Whether one of those has a trigger callback of its own. Kept the same way.
    bool HearsTriggers() const;

    // Depth-first walk of the subtree, self first, in sibling order; `visit` returns false to stop.
    // Inactive objects and their subtrees are skipped unless includeInactive.
    template <typename F> void VisitSubtree(bool includeInactive, F&& visit) const;

private:
    friend class Scene;
    friend class BehaviourRunner;
    friend class Component;
    friend class Transform;
    friend class Behaviour;

    GameObject(Scene& scene, std::string name);
    void ScheduleDestroy(float delaySeconds) override;
    // Brings _activeInHierarchy of this object and its subtree in line with the hierarchy, after this
    // object's own flag or its parent changed.
    void RefreshActiveInHierarchy();
    void ComponentsChanged() { ++_componentsVersion; }

    template <typename T> void AppendComponents(std::vector<T*>& found) const
    {
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->IsPendingDestroy())
                found.push_back(typed);
    }

    Scene* _scene;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    uint64_t _componentsVersion = 0;
    mutable std::vector<Behaviour*> _contactBehaviours;
    mutable uint64_t _contactBehavioursVersion = ~uint64_t(0);
    mutable bool _hearsTriggers = false;
    bool _activeSelf = true;
    // Whether this and every ancestor are active.
    bool _activeInHierarchy = true;
    int _layer = 0;
    std::string _tag = "Untagged";
};

} // namespace Engine

#include "engine/core/Transform.h"

namespace Engine
{

template <typename F> void GameObject::VisitSubtree(bool includeInactive, F&& visit) const
{
    if (!includeInactive && !ActiveInHierarchy())
        return;
    // The objects still to visit. Most subtrees are small, so the first of them stay in this frame and only
    // a wide subtree's go on the heap: entry k is near[k] below the near count, spilled[k - count] above.
    constexpr size_t nearCount = 32;
    const GameObject* near[nearCount];
    std::vector<const GameObject*> spilled;
    size_t size = 0;
    near[size++] = this;
    while (size > 0)
    {
        --size;
        const GameObject* go;
        if (size < nearCount)
            go = near[size];
        else
        {
            go = spilled.back();
            spilled.pop_back();
        }
        if (!visit(*go))
            return;
        const Transform& t = go->GetTransform();
        for (int i = t.ChildCount() - 1; i >= 0; --i)
        {
            const GameObject& child = t.GetChild(i)->GetGameObject();
            if (!includeInactive && !child.ActiveSelf())
                continue;
            if (size < nearCount)
                near[size] = &child;
            else
                spilled.push_back(&child);
            ++size;
        }
    }
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    T* result = nullptr;
    VisitSubtree(includeInactive,
                 [&](const GameObject& go)
                 {
                     result = go.GetComponent<T>();
                     return result == nullptr;
                 });
    return result;
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    VisitSubtree(includeInactive,
                 [&](const GameObject& go)
                 {
                     go.AppendComponents(found);
                     return true;
                 });
    return found;
}

template <typename T> T* GameObject::GetComponentInParent(bool includeInactive) const
{
    for (const Transform* t = _transform; t != nullptr; t = t->GetParent())
    {
        const GameObject& go = t->GetGameObject();
        if (!includeInactive && !go.ActiveInHierarchy())
            continue;
        if (T* found = go.GetComponent<T>())
            return found;
    }
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const
{
    std::vector<T*> found;
    for (const Transform* t = _transform; t != nullptr; t = t->GetParent())
    {
        const GameObject& go = t->GetGameObject();
        if (includeInactive || go.ActiveInHierarchy())
            go.AppendComponents(found);
    }
    return found;
}

template <typename T> T* Component::GetComponent() const
{
    return _gameObject->GetComponent<T>();
}
template <typename T> T* Component::GetComponentInParent(bool includeInactive) const
{
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <typename T> bool Component::TryGetComponent(T*& out) const
{
    return _gameObject->TryGetComponent(out);
}

} // namespace Engine
