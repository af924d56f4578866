#pragma once
// The HUD of the town: the eight action buttons, the movement joystick, the no-internet notice and the
// mayhem ribbon on one canvas. It interprets no taps itself; the touch input facade hooks its buttons and
// reads its joystick. It hides the whole HUD (opacity only) when the player dies and shows it on revive.
// A scene component bound by GameUserInterfaceFacadeInstaller; main thread only.

#include "Police/Combo/IMayhemRibbon.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"

namespace Engine
{
class CanvasGroup;
class GameObject;
class Joystick;
} // namespace Engine

class CustomButton;
class NoInternetNotification;
class PlayerHealth;

class GameUserInterfaceFacade final : public Engine::Behaviour, public IMayhemRibbon
{
public:
    using Interfaces = Engine::TypeList<IMayhemRibbon>;

    void Construct(PlayerHealth* playerHealth) { _playerHealth = playerHealth; }

    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    CustomButton* GrabButton() const { return _grabButton.Get(); }
    CustomButton* HitButton() const { return _hitButton.Get(); }
    CustomButton* HitButtonLeft() const { return _hitButtonLeft.Get(); }
    CustomButton* FlyButton() const { return _flyButton.Get(); }
    CustomButton* PoopButton() const { return _poopButton.Get(); }
    CustomButton* ScopeButton() const { return _scopeButton.Get(); }
    CustomButton* InfoButton() const { return _infoButton.Get(); }
    CustomButton* OnScreenAdButton() const { return _onScreenAdButton.Get(); }
    Engine::Joystick* MovementJoystick() const { return _movementJoystick.Get(); }

    void OnDeath();
    void OnRevive();
    void ShowNoInternet();
    void ShowMayhemRibbon() override;
    void HideMayhemRibbon() override;

private:
    Engine::Ref<CustomButton> _grabButton;
    Engine::Ref<CustomButton> _hitButton;
    Engine::Ref<CustomButton> _hitButtonLeft;
    Engine::Ref<CustomButton> _flyButton;
    Engine::Ref<CustomButton> _poopButton;
    Engine::Ref<CustomButton> _scopeButton;
    Engine::Ref<CustomButton> _infoButton;
    Engine::Ref<CustomButton> _onScreenAdButton;
    Engine::Ref<Engine::Joystick> _movementJoystick;
    Engine::Ref<NoInternetNotification> _noInternetNotification;
    Engine::Ref<Engine::GameObject> _mayhemRibbon;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    PlayerHealth* _playerHealth = nullptr;
    Engine::ScopedConnection _deathConnection;
    Engine::ScopedConnection _reviveConnection;
};
