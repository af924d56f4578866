#pragma once
// Runs gameplay code where the engine or a system enters it (life-cycle and pass callbacks, routine
// steps, frame steps, posted work, event handlers) and stops what it throws: the exception is logged as
// "[ComponentClass] Update of 'object' threw: what" (or under the owner's name for callbacks that have
// no component) and Run returns false, so the caller goes on with the rest of its pass. A guard goes
// around one callback, never around a whole pass. Main thread only.

#include "engine/core/Component.h"

#include <memory>
#include <string_view>
#include <utility>

namespace Engine
{

class CallbackGuard
{
public:
    // `callback` names the call, e.g. "Update". The object is named only if it outlived the call.
    template <typename F> static bool Run(const Component& component, std::string_view callback, F&& call)
    {
        const ComponentType& type = component.GetComponentType();
        const std::weak_ptr<void> life = component.LifeToken();
        try
        {
            std::forward<F>(call)();
            return true;
        }
        catch (...)
        {
            LogCaught(type, life.expired() ? nullptr : &component, callback);
            return false;
        }
    }

    // For callbacks held by an engine facility or a system: "[owner] what threw: ...".
    template <typename F> static bool Run(std::string_view owner, std::string_view what, F&& call)
    {
        try
        {
            std::forward<F>(call)();
            return true;
        }
        catch (...)
        {
            LogCaught(owner, what);
            return false;
        }
    }

    // Log the exception being handled; only inside a catch block. `component` is null once it is gone.
    static void LogCaught(const ComponentType& type, const Component* component, std::string_view callback);
    static void LogCaught(std::string_view owner, std::string_view what);
};

} // namespace Engine
