#pragma once
// The prompt the paw's attractor shows over what it would take: the action and the target it follows, then hidden
// when the aim leaves. The HUD's InfoButtonService implements it and its installer binds it; main thread only.

#include "GrabSystem/ActionType.h"

namespace Engine
{
class Transform;
}

class IActionPrompt
{
public:
    virtual ~IActionPrompt() = default;

    virtual void Show(ActionType actionType, Engine::Transform& target) = 0;
    virtual void Hide() = 0;
};
