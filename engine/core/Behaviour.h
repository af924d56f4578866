#pragma once
// A component with an enabled flag and the engine's life-cycle callbacks.
// Order of calls: Awake (once, when its object is first active), OnEnable, Start (once, before
// its first frame), then FixedUpdate per physics step, Update per frame, LateUpdate per frame;
// OnDisable when disabled or deactivated; OnDestroy when destroyed after Awake.
// Within each call kind, lower ExecutionOrder runs first (declare `static constexpr int
// ExecutionOrder = N;` in the class). Declare overrides of the per-frame callbacks public:
// the engine reads which ones a class overrides and calls only those. Main thread only.

#include "engine/core/Component.h"

#include <atomic>
#include <cstdint>

namespace Engine
{

class Collision;
class Collider;
class Routine;
struct RoutineHandle;

class Behaviour : public Component
{
public:
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // Moves on with every change of a behaviour's enabled flag or of an object's activity, and with every
    // OnEnable or OnDisable delivered, so whenever any behaviour's IsActiveAndEnabled changes: while it stays
    // the same (and no life ended), an answer read from IsActiveAndEnabled still holds.
    static uint64_t ActivityVersion() { return _activity.load(std::memory_order_relaxed); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Routines run with this behaviour as host: they stop when its object is deactivated or
    // destroyed (disabling the behaviour alone does not stop them). The first step runs inside
    // this call.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

protected:
    Behaviour() = default;

private:
    friend class BehaviourRunner;
    friend class GameObject;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    // OnEnable delivered and OnDisable not yet.
    bool _enabledDelivered = false;
    bool _startQueued = false;
    bool _destroyed = false;
    static std::atomic<uint64_t> _activity;
};

namespace Detail
{
template <typename T> constexpr uint32_t DetectPasses()
{
    uint32_t passes = PassNone;
    if constexpr (std::is_base_of_v<Behaviour, T>)
    {
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>)
            passes |= PassUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Behaviour::FixedUpdate)>)
            passes |= PassFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Behaviour::LateUpdate)>)
            passes |= PassLateUpdate;
    }
    return passes;
}
template <typename T> constexpr bool DetectTriggerCallbacks()
{
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return !std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Behaviour::OnTriggerEnter)> ||
               !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Behaviour::OnTriggerStay)> ||
               !std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Behaviour::OnTriggerExit)>;
    else
        return false;
}
template <typename T> constexpr bool DetectContactCallbacks()
{
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return !std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Behaviour::OnCollisionEnter)> ||
               !std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Behaviour::OnCollisionStay)> ||
               !std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Behaviour::OnCollisionExit)> ||
               DetectTriggerCallbacks<T>();
    else
        return false;
}
} // namespace Detail

template <typename T> const ComponentType& ComponentRegistry::Get()
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
    static const ComponentType& type = Add(
        []
        {
            ComponentType t;
            t.Name = UnqualifiedTypeName(typeid(T));
            t.Type = typeid(T);
            if constexpr (Detail::HasExecutionOrder<T>)
                t.ExecutionOrder = T::ExecutionOrder;
            t.Passes = Detail::DetectPasses<T>();
            t.IsBehaviour = std::is_base_of_v<Behaviour, T>;
            t.HearsContacts = Detail::DetectContactCallbacks<T>();
            t.HearsTriggers = Detail::DetectTriggerCallbacks<T>();
            t.Unique = Detail::IsUniqueComponent<T>;
            t.Create = &Detail::CreateComponent<T>;
            t.Inject = &Detail::InjectComponent<T>;
            return t;
        }());
    return type;
}

// Registers a component class for scene files at start-up. Use once in the class's .cpp.
#define BIRDTOWN_REGISTER_COMPONENT(T)                                                                                 \
    namespace                                                                                                          \
    {                                                                                                                  \
    [[maybe_unused]] const ::Engine::ComponentType& registered_##T = ::Engine::ComponentRegistry::Get<T>();            \
    }

} // namespace Engine
