/*
 * Keeps the cached active state of a scene hierarchy, owns the components of an object and reports
 * changes to the world's behaviour runner. Fields are settled before the runner is called, so
 * callbacks started from there read the new state. Adding a component or toggling a behaviour
 * raises a version number, and the contact list is rebuilt at the next query that finds it out of
 * date. Destruction is marked and queued here, while the scene holds the queue.
 */
#include "engine/core/GameObject.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine
{

GameObject::GameObject(Scene& scene, std::string name) : Object(std::move(name)), _scene(&scene) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy()
{
    // An object without a transform or parent counts as a root, so its own flag alone decides.
    const Transform* parent = _transform != nullptr ? _transform->GetParent() : nullptr;
    const bool active = _activeSelf && (parent == nullptr || parent->GetGameObject()._activeInHierarchy);
    if (active == _activeInHierarchy)
        return; // the subtree below follows this object alone: it is in line already
    // Raised once per refresh that changes something, however many objects below follow.
    Behaviour::_activity.fetch_add(1, std::memory_order_relaxed);
    _activeInHierarchy = active;
    if (_transform == nullptr)
        return;
    // Below a changed object every object follows it, except under an inactive one, which stays out.
    std::vector<Transform*> stack(_transform->_children.begin(), _transform->_children.end());
    while (!stack.empty())
    {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->GetGameObject();
        const bool now = go._activeSelf && active;
        // Example: A is activated, and its child B has its own flag off. B computes false, which
        // it already was, so B's children are never pushed and stay inactive.
        if (now == go._activeInHierarchy)
            continue;
        go._activeInHierarchy = now;
        stack.insert(stack.end(), t->_children.begin(), t->_children.end());
    }
}

void GameObject::SetActive(bool active)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (_activeSelf == active)
        return;
    // Read before the flag flips: under an inactive parent the result stays false either way, and
    // then the runner is not called.
    bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    RefreshActiveInHierarchy();
    if (ActiveInHierarchy() != wasActive)
        _scene->GetWorld().Behaviours().OnActiveInHierarchyChanged(*this);
}

void GameObject::SetLayer(int layer)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (layer < 0 || layer > 31)
    {
        Log::Error("[GameObject] Layer {} of '{}' is outside 0..31", layer, GetName());
        return;
    }
    if (layer != _layer)
        _scene->GetWorld().CountLayerChange();
    _layer = layer;
}

Component* GameObject::AddComponent(const ComponentType& type)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // A second request for a unique type logs an error but still returns the existing component,
    // not nullptr.
    if (type.Unique)
        for (const auto& existing : _components)
            if (existing->GetComponentType().Type == type.Type)
            {
                Log::Error("[GameObject] '{}' already has a {}", GetName(), type.Name);
                return existing.get();
            }
    if (type.Create == nullptr)
    {
        Log::Error("[GameObject] Component type {} cannot be created", type.Name);
        return nullptr;
    }
    std::unique_ptr<Component> component = type.Create();
    if (component == nullptr)
    {
        Log::Error("[GameObject] Component type {} is abstract", type.Name);
        return nullptr;
    }
    // The owner must be set before the runner hears of the component, because GetTransform,
    // GetScene and GetWorld all go through _gameObject.
    component->_gameObject = this;
    component->_type = &type;
    component->SetName(GetName());
    // Taken before the move empties the unique_ptr; the component keeps its heap address when the
    // vector grows.
    Component& added = *component;
    _components.push_back(std::move(component));
    ComponentsChanged();
    _scene->GetWorld().Behaviours().OnComponentAdded(added);
    return &added;
}

std::span<Behaviour* const> GameObject::ContactBehaviours() const
{
    // The cached version starts at the largest uint64_t and the list's at 0, so the first call
    // builds even without components. The returned span views the cached vector, so a later
    // rebuild can invalidate it.
    if (_contactBehavioursVersion != _componentsVersion)
    {
        _contactBehaviours.clear();
        _hearsTriggers = false;
        for (const auto& component : _components)
            if (const ComponentType& type = component->GetComponentType(); type.IsBehaviour && type.HearsContacts)
            {
                _contactBehaviours.push_back(static_cast<Behaviour*>(component.get()));
                _hearsTriggers = _hearsTriggers || type.HearsTriggers;
            }
        _contactBehavioursVersion = _componentsVersion;
    }
    return _contactBehaviours;
}

bool GameObject::HearsTriggers() const
{
    // Called only to refresh _hearsTriggers; the span is ignored.
    if (_contactBehavioursVersion != _componentsVersion)
        ContactBehaviours();
    return _hearsTriggers;
}

void GameObject::ScheduleDestroy(float delaySeconds)
{
    // A repeated immediate request is dropped, while a delayed one is still queued.
    if (IsPendingDestroy() && delaySeconds <= 0.0f)
        return;
    if (delaySeconds <= 0.0f)
        MarkPendingDestroy();
    _scene->QueueDestroy(*this, delaySeconds);
}

Component::~Component() = default;

Transform& Component::GetTransform() const
{
    return _gameObject->GetTransform();
}

Scene& Component::GetScene() const
{
    return _gameObject->GetScene();
}

World& Component::GetWorld() const
{
    return _gameObject->GetScene().GetWorld();
}

Runtime& Component::GetRuntime() const
{
    return _gameObject->GetScene().GetRuntime();
}

void Component::Serialize(Archive&) {}

void Component::ScheduleDestroy(float delaySeconds)
{
    if (GetComponentType().Unique)
    {
        Log::Error("[Component] A {} cannot be destroyed on its own; destroy '{}'", GetComponentType().Name,
                   _gameObject->GetName());
        return;
    }
    // From this mark on GetComponent skips the component, even while it is still in _components.
    if (delaySeconds <= 0.0f)
        MarkPendingDestroy();
    GetScene().QueueDestroy(*this, delaySeconds);
}

void Behaviour::SetEnabled(bool enabled)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (_enabled == enabled)
        return;
    _activity.fetch_add(1, std::memory_order_relaxed);
    _enabled = enabled;
    // The list itself is unchanged, but its version also covers enabled flags.
    GetGameObject().ComponentsChanged();
    GetWorld().Behaviours().OnEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const
{
    // Setting the flag is not enough: _enabledDelivered and the whole parent chain must agree.
    return _enabled && _enabledDelivered && GetGameObject().ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine)
{
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle)
{
    GetWorld().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines()
{
    GetWorld().Routines().StopAll(*this);
}

} // namespace Engine
