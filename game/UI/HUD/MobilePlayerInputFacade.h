#pragma once
// The touch input facade, the game's one IPlayerInputFacade. It joins the HUD's buttons (pointer-down raises
// the matching press), the movement joystick (polled in the tick service's low-priority frame pass; its axes
// are not limited to -1..1, which boosting relies on), finger dragging (camera input = pixel step x turn
// speed) and the scope state. It builds the "GameControls" map and never enables it. Jump, sprint, throw, up
// and down are never raised. Enabling it a second time changes nothing. Main thread only.

#include "Player/Input/BasePlayerInputFacade.h"
#include "Player/Input/PcInputAction.h"

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/di/Lifecycle.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

class DebugService;
class DraggingInputs;
class GameUserInterfaceFacade;
class GameplayEventSystem;
class PersistentUpdateService;

class MobilePlayerInputFacade final : public BasePlayerInputFacade
{
public:
    using Interfaces = Engine::TypeList<IPlayerInputFacade>;

    void Construct(PersistentUpdateService* persistentUpdateService, DraggingInputs* draggingInputs,
                   DebugService* debugService, GameplayEventSystem* gameplayEventSystem,
                   GameUserInterfaceFacade* gameUserInterfaceFacade, Engine::AssetDatabase* assets);

    Engine::Event<>& GrabPressed() override { return _grabPressed; }
    Engine::Event<>& JumpPressed() override { return _jumpPressed; }
    Engine::Event<>& HitPressed() override { return _hitPressed; }
    Engine::Event<>& HitReleased() override { return _hitReleased; }
    Engine::Event<>& SprintPressed() override { return _sprintPressed; }
    Engine::Event<>& ThrowPressed() override { return _throwPressed; }
    Engine::Event<>& ScopePressed() override { return _scopePressed; }
    Engine::Event<>& PoopPressed() override { return _poopPressed; }
    Engine::Event<>& FlyPressed() override { return _flyPressed; }
    Engine::Event<>& UpPressed() override { return _upPressed; }
    Engine::Event<>& UpReleased() override { return _upReleased; }
    Engine::Event<>& DownPressed() override { return _downPressed; }
    Engine::Event<>& DownReleased() override { return _downReleased; }

    Engine::Vector2 MovementInput() const override { return _movementInput; }
    Engine::Vector2 CameraInput() const override { return _cameraInput; }
    bool IsSprintPressed() const override { return _isSprintPressed; }

    void Enable() override;
    void Disable() override;
    void OnDestroy() override;

    // The polled joystick reading; public for the tick service's callback and tests.
    void UpdateInput(float time);
    bool InScope() const { return _inScope; }
    PcInputAction* GetPcInputAction() const { return _pcInputAction.get(); }

private:
    void OnDrag(const Engine::Vector2& step);

    Engine::Event<> _grabPressed, _jumpPressed, _sprintPressed, _throwPressed, _poopPressed, _scopePressed, _flyPressed,
        _hitPressed, _hitReleased, _upPressed, _upReleased, _downPressed, _downReleased;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    UpdateHandle _updateHandle{this};
    GameUserInterfaceFacade* _gameUserInterfaceFacade = nullptr;
    DraggingInputs* _draggingInputs = nullptr;
    std::unique_ptr<PcInputAction> _pcInputAction;
    DebugService* _debugService = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    Engine::Vector2 _movementInput{0.0f};
    Engine::Vector2 _cameraInput{0.0f};
    bool _isSprintPressed = false;
    bool _inScope = false;
    bool _enabled = false;
    // Every subscription Enable made; the HUD's buttons may be gone first when the scene unloads.
    std::vector<Engine::ScopedConnection> _subscriptions;
};
