/*
 * Switches a grabbed rifle between normal and scoped aiming. The scope button toggles it, and
 * letting go of the main grip or destroying the component ends it. ActivateScope saves the camera,
 * renderer and gun settings it changes in _saved, and DeactivateScope writes them back, so the two
 * must alternate: each caller checks _active first. In between, UpdateScope keeps the scope and
 * the shooting point in line with the player's view.
 */
#include "Weapons/Scope/SniperScopeController.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Weapons/Guns/Gun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SniperScopeController)

void SniperScopeController::Construct(IPlayerInputFacade* inputFacade,
                                      Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                                      PersistentUpdateService* persistentUpdateService,
                                      GameplayEventSystem* gameplayEventSystem)
{
    _inputFacade = inputFacade;
    _playerAnimator = playerAnimator;
    _persistentUpdateService = persistentUpdateService;
    _gameplayEvents = gameplayEventSystem;
}

void SniperScopeController::Serialize(Engine::Archive& archive)
{
    archive.Field("_gun", _gun);
    archive.Field("_scope", _scope);
    archive.Field("_shootingPoint", _shootingPoint);
    archive.Field("_scopeDetectionArea", _scopeDetectionArea);
}

void SniperScopeController::Awake()
{
    // The resting position and scale are taken once, before any scoping changes them, and
    // DeactivateScope returns to them.
    if (Engine::Transform* point = _shootingPoint.Get())
        _defaultShootingPointPos = point->GetLocalPosition();
    if (Engine::Transform* area = _scopeDetectionArea.Get())
        _defaultDCAreaScale = area->GetLocalScale();
    // Here rather than at start: the weapon pool puts the rifle away before its first frame.
    Subscribe();
}

void SniperScopeController::Subscribe()
{
    if (_inputFacade != nullptr)
        _scopeConnection = _inputFacade->ScopePressed().Subscribe([this] { ScopePressed(); });
    // Registering and removing the update are both skipped while this handle is empty.
    _updateHandle.emplace(this);
    Gun* gun = _gun.Get();
    if (Pickup* pickup = gun != nullptr ? gun->Pickup() : nullptr)
        if (GripBase* grip = pickup->MainGrip())
            _dropConnection = grip->OnUngrab.Subscribe([this](GripBase* g, bool value) { Droped(g, value); });
}

void SniperScopeController::OnDestroy()
{
    // Comes first, so that the camera, the renderer and the gun do not stay in their scoped state
    // after this component is gone.
    if (_active)
        DeactivateScope();
    // Both callbacks capture this, so the connections are given up before the object goes away.
    _scopeConnection = {};
    _dropConnection = {};
}

bool* SniperScopeController::CustomFovSwitch() const
{
    auto* renderer = GetRuntime().GetSubsystem<Engine::RenderSystem>();
    // Points at the pipeline's live flag, so callers can read and write it in place; null without
    // a renderer, and they then skip it.
    return renderer != nullptr ? &renderer->Pipeline().DontUpdatePerViewMatrices : nullptr;
}

void SniperScopeController::ScopePressed()
{
    Gun* gun = _gun.Get();
    // The button counts only while the rifle is held; presses with the gun lying about or put away
    // do nothing.
    const Pickup* pickup = gun != nullptr ? gun->Pickup() : nullptr;
    if (pickup == nullptr || !pickup->CheckIsGrabbed())
        return;
    if (_active)
        DeactivateScope();
    else
        ActivateScope();
}

void SniperScopeController::Droped(GripBase* /*gripbase*/, bool /*value*/)
{
    // Both arguments are ignored: any ungrab of the main grip lowers the scope.
    if (_active)
        DeactivateScope();
}

void SniperScopeController::ActivateScope()
{
    // The main camera is taken when the scope first goes up: it registers after the weapons are made.
    if (_mainCam.Get() == nullptr)
        if (Engine::Camera* camera = Engine::Camera::Main(GetRuntime()))
        {
            // Kept for later activations; the lookup runs again only when the reference is empty.
            _mainCam = camera;
            _mainCamTransform = &camera->GetTransform();
        }
    _active = true;
    if (Engine::Transform* scope = _scope.Get())
        scope->GetGameObject().SetActive(true);
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { UpdateScope(delta); }, *_updateHandle, true);
    // Doubled from the resting scale and not from the current one, so repeated scoping does not
    // add up: 0.1 becomes 0.2 each time.
    if (Engine::Transform* area = _scopeDetectionArea.Get())
        area->SetLocalScale(_defaultDCAreaScale * 2.0f);
    if (Engine::Camera* camera = _mainCam.Get())
    {
        // Saved before the change. A second activation without a deactivation between would save
        // the scoped values and lose the real ones.
        _saved.MainCameraEnabled = camera->IsEnabled();
        camera->SetEnabled(false);
    }
    if (bool* fov = CustomFovSwitch())
    {
        _saved.CustomFov = *fov;
        *fov = true;
    }
    if (Gun* gun = _gun.Get())
    {
        // The shot effect and the recoil are off while scoped; the gun's own settings are kept for
        // afterwards.
        _saved.PlayShotEffect = gun->playShotEffect;
        _saved.UseRecoilOnShot = gun->useRecoilOnShot;
        gun->playShotEffect = false;
        gun->useRecoilOnShot = false;
    }
    // Aligns the scope and the shooting point at once, without waiting for the first registered
    // update, and before listeners hear of the scope.
    UpdateScope(0.0f);
    if (_gameplayEvents != nullptr)
        _gameplayEvents->InScope();
    // Keyed by this; DeactivateScope lifts the denial with the same key.
    if (_playerAnimator != nullptr)
        _playerAnimator->DenyHitAnimation(this);
}

void SniperScopeController::UpdateScope(float /*delta*/)
{
    Engine::Transform* scope = _scope.Get();
    Engine::Transform* cam = _mainCamTransform.Get();
    // Without a scope there is no pose to copy, so the shooting point stays where it is.
    if (scope == nullptr)
        return;
    // Only the rotation follows the camera; the position remains the scope's own. Without a camera
    // the scope keeps its present rotation.
    if (cam != nullptr)
        scope->SetRotation(cam->GetRotation());
    // After the scope has turned, so shots start at the scope and go where it looks in this same
    // frame.
    if (Engine::Transform* point = _shootingPoint.Get())
        point->SetPositionAndRotation(scope->GetPosition(), scope->GetRotation());
}

void SniperScopeController::DeactivateScope()
{
    _active = false;
    if (Engine::Transform* scope = _scope.Get())
        scope->GetGameObject().SetActive(false);
    // Stopped before the shooting point is put back, so that no later update moves it to the scope
    // again.
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    // The position comes from Awake, but the local rotation is set to identity, not to a saved
    // value.
    if (Engine::Transform* point = _shootingPoint.Get())
        point->SetLocalPositionAndRotation(_defaultShootingPointPos, Engine::Quaternions::Identity);
    if (Engine::Transform* area = _scopeDetectionArea.Get())
        area->SetLocalScale(_defaultDCAreaScale);
    // Everything goes back to what it was when the scope went up, not to fixed values.
    if (Engine::Camera* camera = _mainCam.Get())
        camera->SetEnabled(_saved.MainCameraEnabled);
    if (bool* fov = CustomFovSwitch())
        *fov = _saved.CustomFov;
    if (Gun* gun = _gun.Get())
    {
        gun->playShotEffect = _saved.PlayShotEffect;
        gun->useRecoilOnShot = _saved.UseRecoilOnShot;
    }
    // Listeners are told last, when the camera and the gun are already back to normal.
    if (_gameplayEvents != nullptr)
        _gameplayEvents->OutOfScope();
    if (_playerAnimator != nullptr)
        _playerAnimator->AllowHitAnimation(this);
}
