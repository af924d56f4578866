#pragma once
// The cross-promotion button of the store panel: a press is reported (the analytics wrapper listens) and
// clicks; it opens no link. Main thread only.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Velmora::Audio
{
class AudioManager;
}
class ArticulateActivator;

class CrossPromoLinker final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager) { _audioManager = audioManager; }
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Event<> OnPressed;

private:
    void OnButtonPressed();

    Engine::Ref<ArticulateActivator> _crossPromoButton;
    Velmora::Audio::SoundPtr _clickSound;
    // Set while its own handlers run, so a press raised from inside them is ignored.
    bool _crossPromoButtonWasPressed = false;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::EventConnection _press;
};
