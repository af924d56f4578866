#pragma once
// The relay between world interactables and the HUD: an interactable the paw aims at reports its icon and text,
// and later that it is no longer aimed at; HUD views listen. Events without listeners are dropped. A plain
// object the container creates once and shares game-wide, also as IInteractionHoverService for floors below
// this one; main thread only.

#include "GameSystems/InteractionHover/IInteractionHoverService.h"

#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"

class InteractionHoverService final : public IInteractionHoverService
{
public:
    using Interfaces = Engine::TypeList<IInteractionHoverService>;

    void Hover(const HoverContext& context) override { OnInteractionHover.Invoke(context); }
    void DeHover() override { OnInteractionDeHover.Invoke(); }

    Engine::Event<const HoverContext&> OnInteractionHover;
    Engine::Event<> OnInteractionDeHover;
};
