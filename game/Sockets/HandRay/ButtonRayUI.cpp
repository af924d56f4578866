/*
 * Keeps a list of the pointers resting on the button and derives its hover events from it. Hover
 * adds a pointer, Unhover removes it, and Click passes straight to the event and the sound without
 * consulting the list.
 */
#include "Sockets/HandRay/ButtonRayUI.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Sockets/HandRay/HandRayUI.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(ButtonRayUI)

void ButtonRayUI::Serialize(Engine::Archive& archive)
{
    archive.Field("_pressSound", _pressSound);
    archive.Field("_isActive", _isActive);
}

void ButtonRayUI::Hover(HandRayUI& hand)
{
    if (!_isActive)
        return;
    if (std::none_of(_hands.begin(), _hands.end(), [&](const Engine::Ref<HandRayUI>& h) { return h.Get() == &hand; }))
        _hands.emplace_back(&hand);
    OnHover.Invoke();
}

// With two pointers listed, the first to leave brings the count from 2 to 1 and raises nothing;
// the second empties the list and raises OnUnhover.
void ButtonRayUI::Unhover(HandRayUI& hand)
{
    if (!_isActive)
        return;
    // A pointer destroyed while it hovered no longer holds the button lit.
    std::erase_if(_hands, [&](const Engine::Ref<HandRayUI>& h) { return h.Get() == nullptr || h.Get() == &hand; });
    if (_hands.empty())
        OnUnhover.Invoke();
}

void ButtonRayUI::Click()
{
    if (!_isActive)
        return;
    OnClick.Invoke();
    if (_pressSound && _audioManager != nullptr)
        _audioManager->PlaySound(_pressSound, GetTransform().GetPosition());
}

} // namespace Velmora::VR
