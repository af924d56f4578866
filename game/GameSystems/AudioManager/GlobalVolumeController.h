#pragma once
// The whole game's listener volume around scene changes and death: faded in when a scene's
// context starts, out when the player dies (and in again at a revive), cut at once when a scene load begins. A new fade
// or the cut replaces any fade still running, so a late fade-in cannot undo the mute of a load. Fades run in real time
// (the game may be paused). One per scene context, created by the container; main thread only.

#include "GameSystems/AudioManager/IPlayerDeathSource.h"
#include "GameSystems/AudioManager/ISceneLoadStartSource.h"
#include "engine/core/InterfaceRef.h"

#include "engine/di/Lifecycle.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class Runtime;
}

namespace Velmora::Audio
{

class GlobalVolumeController final : public Engine::IInitializable, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable>;

    static constexpr float FadeSeconds = 3.0f;
    static constexpr float FadeInDelaySeconds = 3.0f;

    // The player's health may be absent (scenes without the bird).
    void Construct(Engine::Runtime& runtime, ISceneLoadStartSource& sceneLoading, IPlayerDeathSource* playerHealth);
    ~GlobalVolumeController() override;

    void Initialize() override;
    void Dispose() override;

    void DisableAudio();
    void EnableAudioSmooth();
    void DisableAudioSmooth();

private:
    void FadeTo(float volume, float delay);

    Engine::Runtime* _runtime = nullptr;
    ISceneLoadStartSource* _sceneLoading = nullptr;
    Engine::InterfaceRef<IPlayerDeathSource> _playerHealth; // a scene object that may be torn down first
    Engine::ScopedConnection _loadStarted;
    Engine::ScopedConnection _died;
    Engine::ScopedConnection _revived;
    Engine::Tween _fade;
};

} // namespace Velmora::Audio
