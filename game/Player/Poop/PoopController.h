#pragma once
// Turns each poop press of the input facade into one dropping from the pool, at most one per shot interval,
// launched along the shooting point's forward axis and faster while boosting. Switched off, it ignores the
// button (the tutorial locks droppings that way). On the bird; main thread only.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}
namespace Velmora::Audio
{
class AudioManager;
}
class FlyingController;
class IPlayerInputFacade;
class ObjectPoolMaster;
class PoopObjectPool;

class PoopController final : public Engine::Behaviour
{
public:
    void Construct(IPlayerInputFacade* input, ObjectPoolMaster* objectPoolMaster,
                   Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPoopPressed();
    // One dropping, without the interval check.
    void Shoot();

private:
    Engine::Ref<FlyingController> _flyingController;
    Engine::Ref<PoopObjectPool> _objectPool;
    Engine::Ref<Engine::Transform> _shootingPoint;
    float _shootInterval = 0.5f;
    float _force = 10.0f;
    float _boostForceMult = 5.0f;
    Velmora::Audio::SoundPtr _poopSound;
    float _lastShootTime = -1.0f;
    IPlayerInputFacade* _input = nullptr;
    ObjectPoolMaster* _objectPoolMaster = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::ScopedConnection _pressed;
};
