#pragma once
// The rate-us button of the store panel: a press (one at a time) is reported and opens the game's page in
// this platform's store after a short beat. Main thread only.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace Engine
{
class Runtime;
}
namespace Velmora::Audio
{
class AudioManager;
}
class ArticulateActivator;

class RateUsVoter final : public Engine::Behaviour
{
public:
    // The store's page activity that the intent starts on this platform.
    static constexpr const char* StoreActivity = "com.skyvarn.store.ProductPage";

    void Construct(Velmora::Audio::AudioManager* audioManager) { _audioManager = audioManager; }
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // Opens the page of app `appid` in the store through an explicit intent.
    static void OpenOculusStorePdpAndroid(Engine::Runtime& runtime, uint64_t appid);

    Engine::Event<> OnPressed;

private:
    void OnButtonPressed();
    Engine::Routine OpenStore();

    Engine::Ref<ArticulateActivator> _rateUsButton;
    uint64_t _selfAppId = 0;
    Velmora::Audio::SoundPtr _clickSound;
    bool _rateUsButtonWasPressed = false;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::EventConnection _press;
};
