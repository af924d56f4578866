#pragma once
// What world interactables of any floor need of the HUD's hover relay: report what the paw aims at (icon and
// text) and that it no longer aims there. InteractionHoverService implements it; its installer binds both.
// Main thread only.

#include "engine/serialization/Archive.h"

#include <string>

// What the HUD shows of a hovered interactable: its icon (may be empty) and a label (may be empty).
struct HoverContext
{
    Engine::AssetPath sprite;
    std::string text;
};

class IInteractionHoverService
{
public:
    virtual ~IInteractionHoverService() = default;
    virtual void Hover(const HoverContext& context) = 0;
    virtual void DeHover() = 0;
};
