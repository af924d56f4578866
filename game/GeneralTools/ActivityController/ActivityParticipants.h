#pragma once
// Finds the activation handlers and deactivation blockers of an activity controller: the components of
// its object and active descendants that implement them, in hierarchy order, then the associated
// components that implement a handler and are not found already. Main thread only.

#include "GeneralTools/ActivityController/ActivityParticipant.h"
#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/ActivityController/IDeactivationBlocker.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class GameObject;
}

class ActivityParticipants
{
public:
    static std::vector<ActivityParticipant<IActivationHandler>>
    CollectHandlers(const Engine::GameObject& root,
                    const std::vector<Engine::Ref<Engine::Component>>& associatedHandlers);
    static std::vector<ActivityParticipant<IDeactivationBlocker>> CollectBlockers(const Engine::GameObject& root);
};
