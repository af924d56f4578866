#pragma once
// Switches the tutorial's video screens as the bird advances: only the screen of the furthest step reached plays
// (its clip, its title, a sound and its screen effect ramping up over two seconds); lower steps are ignored, and the
// same step again restarts its screen. Scene component; main thread only.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string_view>
#include <vector>

class TutorialDroneLogic;

namespace Velmora::Audio
{
class AudioManager;
}
namespace Engine
{
class Material;
}

class TutorialVideoController final : public Engine::Behaviour
{
public:
    static constexpr std::string_view UseScreenKeyword = "_USE_SCREEN_EFFECT";
    static constexpr std::string_view EnablingPowerName = "_EnablingPower";

    void Construct(Velmora::Audio::AudioManager* audioManager) { _audioManager = audioManager; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;

    void SetActiveScreen(int index);
    int ActiveScreen() const { return _previousScreen; }
    // The screen's own material (each screen animates by itself); null for an index out of range.
    Engine::Material* ScreenMaterial(int index) const;

private:
    Engine::Routine AnimateScreen(int previousScreen, float power);

    std::vector<Engine::Ref<TutorialDroneLogic>> _drones;
    std::vector<std::shared_ptr<Engine::Material>> _materials;
    int _previousScreen = -1;
    Velmora::Audio::SoundPtr _tvActivatedSound;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    std::vector<Engine::RoutineHandle> _ramps;
};
