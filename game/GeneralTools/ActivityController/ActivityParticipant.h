#pragma once
// A handler or blocker found on a component, held with that component's life token so that a destroyed
// participant is skipped rather than called. Plain value; main thread only.

#include "engine/core/Object.h"

#include <memory>

template <typename TInterface> struct ActivityParticipant
{
    TInterface* Interface = nullptr;
    std::weak_ptr<void> Life;

    // Null once the component is gone.
    TInterface* Get() const { return Life.expired() ? nullptr : Interface; }

    static ActivityParticipant From(TInterface* participant)
    {
        auto* object = dynamic_cast<Engine::Object*>(participant);
        return {participant, object != nullptr ? object->LifeToken() : std::weak_ptr<void>()};
    }
};
