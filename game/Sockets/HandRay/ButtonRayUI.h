#pragma once
// A world button that is pointed at rather than touched: the pointers whose rays rest on it hover it, the last
// one to leave unhovers it, and a pointer's click raises OnClick and plays the press sound at the button. On an
// object with a collider; main thread, called by HandRayUI in the physics step and on the hit press.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Velmora::Audio
{
class AudioManager;
}

namespace Velmora::VR
{

class HandRayUI;

class ButtonRayUI final : public Engine::Behaviour
{
public:
    Engine::Event<> OnClick;
    Engine::Event<> OnHover;
    Engine::Event<> OnUnhover;
    // A plain flag for whoever wants it; the button itself never sets it.
    bool IsHover = false;

    void Construct(Velmora::Audio::AudioManager* audioManager) { _audioManager = audioManager; }

    // Raises OnHover on every call, also for a pointer that already hovers.
    void Hover(HandRayUI& hand);
    void Unhover(HandRayUI& hand);
    void Click();
    int HoveringHands() const { return static_cast<int>(_hands.size()); }

    void Serialize(Engine::Archive& archive) override;

private:
    Velmora::Audio::SoundPtr _pressSound;
    // An inactive button ignores hover, unhover and click.
    bool _isActive = true;
    std::vector<Engine::Ref<HandRayUI>> _hands;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};

} // namespace Velmora::VR
