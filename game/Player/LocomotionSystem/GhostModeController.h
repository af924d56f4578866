#pragma once
// A free-flight mode: its button action toggles ghost mode, in which the body's colliders are off, its
// rigid bodies kinematic and the body's locomotion disabled, and the thumbstick actions move the body
// straight through space, oriented by the rig, at a normal or a boosted speed. Toggling back gives every
// collider and body the state it had before. The actions come from an input asset named in scene data. On
// the body; main thread, physics step and input callbacks.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Collider;
class InputAction;
class InputActionAsset;
struct InputActionContext;
class Rigidbody;
} // namespace Engine

namespace Velmora::VR::Locomotion
{

class Locomotion;

class GhostModeController final : public Engine::Behaviour
{
public:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void SwitchMode(const Engine::InputActionContext& context);

    bool IsGhostModeEnabled() const { return _ghostModeEnabled; }
    bool IsThumbstickPressed() const { return _thumbstickPressed; }

private:
    Engine::InputAction* FindAction(const std::string& path) const;
    void SetGhost(bool ghost);

    Engine::Ref<Locomotion> locomotion;
    float normalSpeed = 15.0f;  // m/s
    float boostedSpeed = 30.0f; // m/s
    float snapTurningAngle = 30.0f;
    // The input asset and its actions by "Map/Action".
    Engine::AssetPath _inputActions;
    std::string rightThumbstickInput;
    std::string leftThumbstickInput;
    std::string ghostModeButtonInput;
    std::string boostButtonInput;

    bool _ghostModeEnabled = false;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    std::vector<Engine::Ref<Engine::Rigidbody>> _rigidbodies;
    // Each collider's enabled flag and each body's kinematic flag when ghost mode came on, in list order.
    std::vector<bool> _collidersEnabled;
    std::vector<bool> _bodiesKinematic;
    bool _thumbstickPressed = false;

    std::unique_ptr<Engine::InputActionAsset> _asset;
    Engine::InputAction* _rightThumbstick = nullptr;
    Engine::InputAction* _leftThumbstick = nullptr;
    Engine::InputAction* _ghostButton = nullptr;
    Engine::InputAction* _boostButton = nullptr;
    Engine::ScopedConnection _ghostConnection;
};

} // namespace Velmora::VR::Locomotion
