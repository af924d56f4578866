/*
 * Takes one-time snapshots of the components that take part in waking and sleeping. Each interface
 * pointer from the hierarchy search is paired with its component's life token, so a caller can
 * keep the lists and still skip components destroyed later.
 */
#include "GeneralTools/ActivityController/ActivityParticipants.h"

#include "engine/core/GameObject.h"

#include <algorithm>

std::vector<ActivityParticipant<IActivationHandler>>
ActivityParticipants::CollectHandlers(const Engine::GameObject& root,
                                      const std::vector<Engine::Ref<Engine::Component>>& associatedHandlers)
{
    std::vector<IActivationHandler*> found = root.GetComponentsInChildren<IActivationHandler>(false);
    // The cast drops empty entries and components that are no handler. The search in `found` keeps
    // a handler from being called twice per wake: with A and B found and B, C, C associated, the
    // result is A, B, C.
    for (const Engine::Ref<Engine::Component>& component : associatedHandlers)
        if (auto* handler = dynamic_cast<IActivationHandler*>(component.Get()))
            if (std::find(found.begin(), found.end(), handler) == found.end())
                found.push_back(handler);
    std::vector<ActivityParticipant<IActivationHandler>> handlers;
    for (IActivationHandler* handler : found)
        handlers.push_back(ActivityParticipant<IActivationHandler>::From(handler));
    return handlers;
}

std::vector<ActivityParticipant<IDeactivationBlocker>>
ActivityParticipants::CollectBlockers(const Engine::GameObject& root)
{
    std::vector<ActivityParticipant<IDeactivationBlocker>> blockers;
    for (IDeactivationBlocker* blocker : root.GetComponentsInChildren<IDeactivationBlocker>(false))
        blockers.push_back(ActivityParticipant<IDeactivationBlocker>::From(blocker));
    return blockers;
}
