#pragma once
// One subscriber of the distance-check system's pattern events: a callable (agent, area) that can be
// compared, so that it can be removed again by the value it was added with. A bound method equals every
// other binding of the same method to the same object; a callback made from a function equals only its own
// copies. Plain value; main thread only, like the events.

#include <functional>
#include <memory>

class DistanceCheckAgent;
class DistanceCheckArea;

class AreaEventCallback
{
public:
    using Function = std::function<void(DistanceCheckAgent&, DistanceCheckArea&)>;

    AreaEventCallback() = default;
    explicit AreaEventCallback(Function function)
        : _thunk(&CallFunction), _function(std::make_shared<const Function>(std::move(function)))
    {
    }

    // `Method` is a member function of T taking (DistanceCheckAgent&, DistanceCheckArea&). The target
    // must outlive the subscription: remove it before the target goes.
    template <auto Method, typename T> static AreaEventCallback Bind(T& target)
    {
        AreaEventCallback callback;
        callback._target = &target;
        callback._thunk = [](void* self, const Function*, DistanceCheckAgent& agent, DistanceCheckArea& area)
        { (static_cast<T*>(self)->*Method)(agent, area); };
        return callback;
    }

    explicit operator bool() const { return _thunk != nullptr; }
    void operator()(DistanceCheckAgent& agent, DistanceCheckArea& area) const
    {
        if (_thunk != nullptr)
            _thunk(_target, _function.get(), agent, area);
    }

    friend bool operator==(const AreaEventCallback& a, const AreaEventCallback& b)
    {
        return a._target == b._target && a._thunk == b._thunk && a._function == b._function;
    }

private:
    using Thunk = void (*)(void*, const Function*, DistanceCheckAgent&, DistanceCheckArea&);
    static void CallFunction(void*, const Function* function, DistanceCheckAgent& agent, DistanceCheckArea& area)
    {
        (*function)(agent, area);
    }

    void* _target = nullptr;
    Thunk _thunk = nullptr;
    std::shared_ptr<const Function> _function;
};
