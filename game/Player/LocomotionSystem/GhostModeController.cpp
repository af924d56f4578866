/*
 * Lets the player fly through the scene with the thumbsticks while normal locomotion and
 * collisions are off. Start collects the colliders and rigid bodies, loads the input asset and
 * subscribes SwitchMode to the ghost button. Each press goes through SwitchMode to SetGhost, which
 * saves or restores the physics state, and FixedUpdate moves the body only while the mode is on.
 * OnDestroy undoes the subscription and the input registration.
 */
#include "Player/LocomotionSystem/GhostModeController.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/NonVrLocomotionRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"

using Velmora::VR::Locomotion::GhostModeController;
BIRDTOWN_REGISTER_COMPONENT(GhostModeController)

namespace Velmora::VR::Locomotion
{

void GhostModeController::Serialize(Engine::Archive& archive)
{
    archive.Field("locomotion", locomotion);
    archive.Field("normalSpeed", normalSpeed);
    archive.Field("boostedSpeed", boostedSpeed);
    archive.Field("snapTurningAngle", snapTurningAngle);
    archive.Field("_inputActions", _inputActions);
    archive.Field("rightThumbstickInput", rightThumbstickInput);
    archive.Field("leftThumbstickInput", leftThumbstickInput);
    archive.Field("ghostModeButtonInput", ghostModeButtonInput);
    archive.Field("boostButtonInput", boostButtonInput);
}

// An empty path returns null without a warning, so an unassigned action is silent, while a name
// the asset lacks is logged. Callers have to accept null.
Engine::InputAction* GhostModeController::FindAction(const std::string& path) const
{
    if (_asset == nullptr || path.empty())
        return nullptr;
    Engine::InputAction* action = _asset->FindAction(path);
    if (action == nullptr)
        Engine::Log::Warning("[GhostModeController] No input action '{}' in '{}'", path, _inputActions.Path);
    return action;
}

void GhostModeController::Start()
{
    // The lists are filled once here, so a collider or body added to the player later is not
    // touched by ghost mode.
    _colliders.clear();
    _rigidbodies.clear();
    if (const Locomotion* body = locomotion.Get())
    {
        // The body's parent holds the whole player; a body at the top of the scene stands for itself, so a
        // ghost never freezes the rest of the town.
        Engine::Transform* parent = body->GetTransform().GetParent();
        const Engine::GameObject& root = parent != nullptr ? parent->GetGameObject() : body->GetGameObject();
        for (Engine::Collider* collider : root.GetComponentsInChildren<Engine::Collider>(false))
            _colliders.emplace_back(collider);
        for (Engine::Rigidbody* rigidbody : root.GetComponentsInChildren<Engine::Rigidbody>(false))
            _rigidbodies.emplace_back(rigidbody);
    }

    if (!_inputActions.Path.empty())
    {
        try
        {
            _asset = Engine::InputActionAsset::Load(GetRuntime().Assets(), _inputActions.Path);
        }
        catch (const std::exception& error)
        {
            // A failed load is only logged. _asset stays null, Start returns below, and the button
            // never toggles the mode.
            Engine::Log::Error("[GhostModeController] {}", error.what());
        }
    }
    if (_asset == nullptr)
        return;
    if (auto* input = GetRuntime().GetSubsystem<Engine::InputSystem>())
        input->AddAsset(*_asset);
    _rightThumbstick = FindAction(rightThumbstickInput);
    _leftThumbstick = FindAction(leftThumbstickInput);
    _ghostButton = FindAction(ghostModeButtonInput);
    _boostButton = FindAction(boostButtonInput);
    // The asset is the ghost's own: its maps update only while enabled, and enabling one enables its actions.
    for (const auto& map : _asset->Maps())
        map->Enable();
    if (_ghostButton != nullptr)
        _ghostConnection = _ghostButton->Performed.Subscribe([this](const Engine::InputActionContext& context)
                                                             { SwitchMode(context); });
}

void GhostModeController::OnDestroy()
{
    // The callback captures this object, so it is disconnected first. The asset then leaves the
    // input system before _asset frees it along with the component.
    _ghostConnection.Reset();
    if (_asset != nullptr)
        if (auto* input = GetRuntime().GetSubsystem<Engine::InputSystem>())
            input->RemoveAsset(*_asset);
}

void GhostModeController::SwitchMode(const Engine::InputActionContext& /*context*/)
{
    SetGhost(!_ghostModeEnabled);
}

// Entering records the state of each collider and body and then switches it off; leaving writes
// the records back. Entering twice in a row would record the switched-off state as the original,
// which SwitchMode rules out by always passing the opposite of the current flag.
void GhostModeController::SetGhost(bool ghost)
{
    _ghostModeEnabled = ghost;
    if (ghost)
    {
        _collidersEnabled.clear();
        _bodiesKinematic.clear();
        for (const Engine::Ref<Engine::Collider>& ref : _colliders)
        {
            Engine::Collider* collider = ref.Get();
            // A null reference still gets an entry, so index i means the same collider in both
            // lists. Colliders that are on, off and missing record true, false and false, and on
            // leaving the second stays off.
            _collidersEnabled.push_back(collider != nullptr && collider->IsEnabled());
            if (collider != nullptr)
                collider->SetEnabled(false);
        }
        for (const Engine::Ref<Engine::Rigidbody>& ref : _rigidbodies)
        {
            Engine::Rigidbody* body = ref.Get();
            _bodiesKinematic.push_back(body != nullptr && body->IsKinematic());
            if (body != nullptr)
                body->SetIsKinematic(true);
        }
    }
    else
    {
        // Each gets back its own state: the grip detector's body and the attach point's body are kinematic
        // by design and must stay so.
        for (size_t i = 0; i < _colliders.size() && i < _collidersEnabled.size(); ++i)
            if (Engine::Collider* collider = _colliders[i].Get())
                collider->SetEnabled(_collidersEnabled[i]);
        // The second bound covers leaving a mode that was never entered, when the records are
        // empty.
        for (size_t i = 0; i < _rigidbodies.size() && i < _bodiesKinematic.size(); ++i)
            if (Engine::Rigidbody* body = _rigidbodies[i].Get())
                body->SetIsKinematic(_bodiesKinematic[i]);
    }
    // Locomotion is disabled during ghost mode so that it does not move the body along with
    // FixedUpdate.
    if (Locomotion* body = locomotion.Get())
        body->SetEnabled(!ghost);
}

void GhostModeController::FixedUpdate()
{
    if (!_ghostModeEnabled)
        return;
    Locomotion* body = locomotion.Get();
    if (body == nullptr)
        return;
    // An action that was not found reads as a centred stick, so the other controls still work.
    const Engine::Vector2 l = _leftThumbstick != nullptr ? _leftThumbstick->ReadVector2() : Engine::Vector2(0.0f);
    const Engine::Vector2 r = _rightThumbstick != nullptr ? _rightThumbstick->ReadVector2() : Engine::Vector2(0.0f);
    const float speed = _boostButton != nullptr && _boostButton->IsPressed() ? boostedSpeed : normalSpeed;
    // The limits are exclusive: 0.7 counts as pressed, 0.6 does not. The flag is refreshed only in
    // ghost mode and otherwise keeps its last value.
    _thumbstickPressed = r.x > 0.6f || r.x < -0.6f;
    const NonVrLocomotionRig* rig = body->Rig();
    const Engine::Quaternion q =
        rig != nullptr ? rig->GetTransform().GetRotation() : body->GetTransform().GetRotation();
    // The left stick moves along the rig's sideways and forward axes, the right stick's y along
    // its up axis. Unrotated, with left (0, 1), right (0, 0.5), speed 15 and a step of 0.02, the
    // body moves by (0, 0.15, 0.3). The sum is not normalised, so full forward plus full up is
    // about 1.41 times as fast.
    const Engine::Vector3 move =
        q * Engine::Vector3(l.x, 0.0f, l.y) + q * Engine::Vector3(r.x * 0.0f, r.y * 1.0f, 0.0f);
    Engine::Transform& transform = body->GetTransform();
    transform.SetPosition(transform.GetPosition() + move * speed * GetWorld().GetTime().FixedDeltaTime());
}

} // namespace Velmora::VR::Locomotion
