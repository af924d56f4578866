#pragma once
// The spray can: a pickup the bird carries in its paw and uses like a held item. Each Use (a press of
// the hit button) toggles spraying: while it sprays, its spray effect and looping hiss play and its
// paint caster paints the compatible props in front of it every physics step. Letting go of the can
// stops everything. Placed in the spray can's template; the player's attack service calls Use.
// Main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/LerpableTransform/LerpableTransform.h"
#include "Weapons/IUsableItem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

namespace Engine
{
class ParticleSystem;
}
namespace Velmora::Audio
{
class AudioManager;
}
class GenericPaintPhysicCast;
class GripBase;
class Pickup;

class SprayCanLogic final : public Engine::Behaviour, public IUsableItem
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Toggles spraying.
    void Use() override { ArticulateActivatorOnChangeState(true); }
    // `pressed` while idle starts spraying; anything else stops it.
    void ArticulateActivatorOnChangeState(bool pressed);

    bool IsSpraying() const { return _isPlayingEffects; }

private:
    void OnUngrab(GripBase* grip, bool left);
    void StopEffects();
    void SetPainterOn(bool on);

    Engine::Ref<GenericPaintPhysicCast> _painter;
    Engine::Ref<Pickup> _pickup;
    Engine::Ref<Engine::ParticleSystem> _vfx;
    // The nozzle button: 0 released, 1 pressed while spraying.
    LerpableTransform _trigger;
    Velmora::Audio::SoundPtr _psssLoop;
    bool _isPlayingEffects = false;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::ScopedConnection _ungrabConnection;
};
