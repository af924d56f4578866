#pragma once
// The shell egg, cracked open by the paw piece by piece: after a start delay one marked piece becomes breakable
// and a hint shows; once it is off every other piece becomes breakable, and when enough of them are off the
// whole shell bursts outwards and its glow fades. Nothing restores a burst egg. Scene component; main thread.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Engine
{
class GameObject;
class ParticleSystem;
class Renderer;
class Transform;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class EggBreakPart;
class OutlineRenderer;

class EggBreakLogic final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    // The shell bursts: every piece flies out from the egg's centre.
    void Break();
    // Whether this many further pieces knocked off burst a shell needing `minNumToBreak`: at or past the
    // threshold, so a threshold of 0 or below bursts on the first piece after the opening one.
    static bool ReachesBurst(int brokenParts, int minNumToBreak) { return brokenParts >= minNumToBreak; }

    bool IsBroken() const { return _isBroken; }
    bool IsCrackable() const { return _isCrackable; }
    int BrokenParts() const { return _brokenParts; }

private:
    void Init();
    void OnFirstPartBroken(const Engine::Vector3& pos);
    void OnEggPartBroken(const Engine::Vector3& pos);
    void PlayHit(const Engine::Vector3& pos);

    bool _isBroken = false;
    Engine::Ref<EggBreakPart> _firstEggPart;
    Engine::Ref<OutlineRenderer> _outlineRenderer;
    std::vector<Engine::Ref<EggBreakPart>> _eggBreakParts;
    // Seconds of real time after waking.
    float _activationDelay = 2.0f;
    int _minNumToBreak = 5;
    int _brokenParts = 0;
    Engine::Ref<Engine::Transform> _hint;
    Engine::Ref<Engine::ParticleSystem> _hitFx;
    Velmora::Audio::SoundPtr _breakSFX;
    Engine::Ref<Engine::Renderer> _vignette;
    std::vector<Engine::Ref<Engine::GameObject>> _deactivateOnInit;
    std::vector<Engine::Ref<Engine::GameObject>> _deactivateOnFirstPartBroken;
    bool _isCrackable = false;
    Engine::Vector3 _hintScale{1.0f};

    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::Tween _initCall;
    std::vector<Engine::ScopedConnection> _partConnections;
};
