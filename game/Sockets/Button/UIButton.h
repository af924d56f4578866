#pragma once
// A button cap pressed by a marked collider (a UICollider: the bird's paw) moving into its trigger from the front.
// The cap follows the collider along its press direction, springs back when left, and raises Press once each
// time it passes its activation threshold; OnPress (and the objects it switches, such as street lights) follows.
// On the cap's object with a trigger collider; main thread, frame pass and trigger callbacks.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Velmora::Audio
{
class AudioManager;
}

namespace Velmora::VR
{

class UIButton final : public Engine::Behaviour
{
public:
    // Code listeners of a press; the button's own bridge to OnPress comes first.
    Engine::Event<UIButton&> Press;
    // Scene listeners of a press.
    Engine::Event<> OnPress;

    void Construct(Velmora::Audio::AudioManager* audioManager);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void Serialize(Engine::Archive& archive) override;

    float TravelDistance() const { return _travelDistance; }
    void SetTravelDistance(float value) { _travelDistance = value; }
    float AnimationSpeed() const { return _animationSpeed; }
    void SetAnimationSpeed(float value) { _animationSpeed = value; }
    bool ForcePressed() const { return _forcePressed; }
    void SetForcePressed(bool value) { _forcePressed = value; }
    bool Inactive() const { return _inactive; }
    void SetInactive(bool value) { _inactive = value; }
    // Press progress, 0 (up) to 1 (fully pressed).
    float Value() const { return _touchProgress; }
    void SetValue(float value) { _touchProgress = value; }
    float Inactivity() const { return _inactiveProgress; }
    bool IsDown() const { return _isDown; }
    bool IsTouching() const { return _isTouchingFront; }

    // World rest and fully pressed positions of the cap.
    void GetPositions(Engine::Vector3& from, Engine::Vector3& to) const;
    Engine::Vector3 GetPositionFrom() const;
    void RecalculatePositions();

private:
    // The press direction in the cap's local space; its length scales the travel.
    Engine::Vector3 LocalDirection() const;
    Engine::Vector3 WorldDirection() const;
    void RaisePress();

    Velmora::Audio::SoundPtr _pressSound;
    Engine::Vector3 _touchDirection{0.0f, 0.0f, 1.0f};
    // Metres; a negative travel reverses the press direction.
    float _travelDistance = 0.01f;
    float _animationSpeed = 5.0f;
    float _activationThreshold = 0.75f;
    float _deactivationThreshold = 0.5f;
    bool _forcePressed = false;
    bool _inactive = false;
    // Switched on or off by each press, as OnPress's scene listeners.
    std::vector<Engine::Ref<Engine::GameObject>> _pressToggles;

    Engine::Ref<Engine::Transform> _touchColliderTransform;
    bool _isTouchingFront = false;
    float _touchOffset = 0.0f;
    float _touchProgress = 0.0f;
    float _inactiveProgress = 0.0f;
    bool _isDown = false;
    // Parent's space, or world space without a parent.
    Engine::Vector3 _localPositionFrom{0.0f};
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::ScopedConnection _pressBridge;
    Engine::ScopedConnection _toggleConnection;
};

} // namespace Velmora::VR
