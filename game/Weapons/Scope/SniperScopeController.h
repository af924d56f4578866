#pragma once
// The sniper rifle's scope: while the bird holds the rifle, the scope button toggles the scoped view. Up, the
// scope object (with its own camera) shows and turns with the main camera, the main camera is off, the
// pipeline keeps the fixed field-of-view pass's matrices, the rifle fires from the scope without muzzle effect
// or recoil, its detection area doubles and the bird's attack animation is held back. Letting go of the rifle
// takes it down, and taking it down puts every one of those back as it was before. Main thread only.

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Player/Input/IPlayerInputFacade.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <optional>

namespace Engine
{
class Camera;
class Transform;
} // namespace Engine
class Gun;
class GripBase;

class SniperScopeController final : public Engine::Behaviour
{
public:
    void Construct(IPlayerInputFacade* inputFacade, Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                   PersistentUpdateService* persistentUpdateService, GameplayEventSystem* gameplayEventSystem);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    void ScopePressed();
    void Droped(GripBase* gripbase, bool value);
    void ActivateScope();
    void DeactivateScope();
    void UpdateScope(float delta);
    bool IsActive() const { return _active; }

private:
    // What the scope changes, as it was when it went up.
    struct Saved
    {
        bool MainCameraEnabled = true;
        bool CustomFov = false;
        bool PlayShotEffect = true;
        bool UseRecoilOnShot = true;
    };
    bool* CustomFovSwitch() const;
    void Subscribe();

    Engine::Ref<Gun> _gun;
    Engine::Ref<Engine::Transform> _scope;
    Engine::Ref<Engine::Transform> _shootingPoint;
    Engine::Ref<Engine::Transform> _scopeDetectionArea;

    IPlayerInputFacade* _inputFacade = nullptr;
    Velmora::VR::Locomotion::PlayerAnimator* _playerAnimator = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    GameplayEventSystem* _gameplayEvents = nullptr;
    Engine::Ref<Engine::Camera> _mainCam;
    Engine::Ref<Engine::Transform> _mainCamTransform;
    Engine::Vector3 _defaultShootingPointPos{0.0f};
    Engine::Vector3 _defaultDCAreaScale{1.0f};
    bool _active = false;
    Saved _saved;
    std::optional<UpdateHandle> _updateHandle;
    Engine::ScopedConnection _scopeConnection;
    Engine::ScopedConnection _dropConnection;
};
