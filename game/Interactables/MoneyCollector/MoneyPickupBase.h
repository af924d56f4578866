#pragma once
// The contract of a pooled coin, and what every coin shares: the money pool hands coins out, breakables and
// knocked-out actors activate them at a point with an amount and a launch, and the coin grants its amount when
// collected; while it lies it bobs and spins and listens for the bird entering its area. Scene components owned
// by the pool's scene; main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine
class DistanceCheckArea;
class DistanceCheckSystem;
class GameplayEventSystem;
class PlayerLocalDataManager;

class MoneyPickupBase : public Engine::Behaviour
{
public:
    // Puts the coin at `startPoint` (world) holding `amount`, with `initialForce` as a change of velocity (m/s).
    virtual void Activate(int amount, const Engine::Vector3& startPoint, const Engine::Vector3& initialForce) = 0;
    virtual void Collect() = 0;
    // Whether the coin lies in the world, activated and not yet collected.
    virtual bool IsLying() const = 0;

    Engine::Rigidbody* Rigidbody() const { return _rb.Get(); }
    Engine::Transform* VisualRoot() const { return _visualRoot.Get(); }

protected:
    void ConstructCoin(DistanceCheckSystem* distanceCheckSystem, PlayerLocalDataManager* playerLocalDataManager,
                       GameplayEventSystem* gameplayEventSystem);
    // The fields every coin reads from the scene.
    void SerializeCoin(Engine::Archive& archive);
    // Wakes the coin at `startPoint` under physics with `initialForce` as its velocity, whatever it did before.
    void Launch(const Engine::Vector3& startPoint, const Engine::Vector3& initialForce);
    // Adds `amount` to the player's money.
    void PayOut(int amount);
    // The endless bob and spin of the visual root while the coin is enabled; stopping puts the root back.
    void StartRotationAnimation();
    void StopRotationAnimation();

    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Ref<Engine::Transform> _visualRoot;
    Engine::Ref<DistanceCheckArea> _checkArea;
    CheckAgentType _playerAgentType{1};
    float _yOffset = 0.1f;          // local height the visual root rises to
    float _yOffsetDuration = 1.0f;  // seconds, one stroke of the bob
    float _rotationDuration = 1.0f; // seconds, one turn of the spin

    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    AreaEventCallback _onIn;
    int _areaInstanceId = 0;

private:
    // Two tweens, as a sequence plays an endless tween only once.
    Engine::Tween _bobTween;
    Engine::Tween _spinTween;
};
