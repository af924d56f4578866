#pragma once
// The relay between world interactables and the HUD: an interactable the paw aims at reports its icon and text,
// and later that it is no longer aimed at; HUD views listen. Events without listeners are dropped. A plain
// object the container creates once and shares game-wide; main thread only.

#include "engine/core/Event.h"
#include "engine/serialization/Archive.h"

#include <string>

// What the HUD shows of a hovered interactable: its icon (may be empty) and a label (may be empty).
struct HoverContext
{
    Engine::AssetPath sprite;
    std::string text;
};

class InteractionHoverService
{
public:
    void Hover(const HoverContext& context) { OnInteractionHover.Invoke(context); }
    void DeHover() { OnInteractionDeHover.Invoke(); }

    Engine::Event<const HoverContext&> OnInteractionHover;
    Engine::Event<> OnInteractionDeHover;
};
