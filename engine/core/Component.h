#pragma once
// A piece of behaviour or data attached to a GameObject, which owns it. Components are
// created through GameObject::AddComponent or from scene data, never on their own.
// Serialised fields are declared in Serialize(Archive&). Main thread only.

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine
{

class GameObject;
class Transform;
class Scene;
class Runtime;
class World;
class Archive;

class Component : public Object
{
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    // Time, life cycle and routines of the engine this component runs in.
    World& GetWorld() const;
    // The owning runtime, for code above the runtime layer.
    Runtime& GetRuntime() const;
    const ComponentType& GetComponentType() const { return *_type; }

    // Reads or writes the serialised fields by name; code defaults stay for fields the data omits.
    virtual void Serialize(Archive& archive);

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> bool TryGetComponent(T*& out) const;

protected:
    Component() = default;
    void ScheduleDestroy(float delaySeconds) override;

private:
    friend class GameObject;
    friend class Scene;
    friend class BehaviourRunner;
    GameObject* _gameObject = nullptr;
    const ComponentType* _type = nullptr;
};

} // namespace Engine
