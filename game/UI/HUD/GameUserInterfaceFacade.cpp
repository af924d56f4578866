/*
 * Holds the HUD's scene references for other code and ties the HUD's visibility to the player's
 * health. Start subscribes to death and revival, which switch one canvas group off and on; the
 * notice and the ribbon are shown on request, independently of that.
 */
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "Player/PlayerDamage/PlayerHealth.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/NoInternetNotification.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Joystick.h"

BIRDTOWN_REGISTER_COMPONENT(GameUserInterfaceFacade)

void GameUserInterfaceFacade::Serialize(Engine::Archive& archive)
{
    archive.Field("GrabButton", _grabButton);
    archive.Field("HitButton", _hitButton);
    archive.Field("HitButtonLeft", _hitButtonLeft);
    archive.Field("FlyButton", _flyButton);
    archive.Field("PoopButton", _poopButton);
    archive.Field("ScopeButton", _scopeButton);
    archive.Field("InfoButton", _infoButton);
    archive.Field("OnScreenAdButton", _onScreenAdButton);
    archive.Field("MovementJoystick", _movementJoystick);
    archive.Field("noInternetNotification", _noInternetNotification);
    archive.Field("mayhemRibbon", _mayhemRibbon);
    archive.Field("canvasGroup", _canvasGroup);
}

void GameUserInterfaceFacade::Start()
{
    // Without a PlayerHealth nothing is subscribed and the HUD never hides itself.
    if (_playerHealth == nullptr)
        return;
    _deathConnection = _playerHealth->OnDeath.Subscribe([this] { OnDeath(); });
    _reviveConnection = _playerHealth->OnRevive.Subscribe([this] { OnRevive(); });
}

void GameUserInterfaceFacade::OnDestroy()
{
    // Both callbacks capture this, so they are dropped before the component goes away.
    _deathConnection.Reset();
    _reviveConnection.Reset();
}

void GameUserInterfaceFacade::OnDeath()
{
    // Hidden, the HUD must not take the touches meant for the revive screen either.
    if (Engine::CanvasGroup* group = _canvasGroup.Get())
    {
        // The HUD object stays active; only its group is made invisible and deaf to input.
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

void GameUserInterfaceFacade::OnRevive()
{
    if (Engine::CanvasGroup* group = _canvasGroup.Get())
    {
        // Must undo all three settings of OnDeath, or the HUD would come back visible but
        // unresponsive. The values are fixed, not those from before the death.
        group->SetAlpha(1.0f);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void GameUserInterfaceFacade::ShowNoInternet()
{
    // An unset notice or ribbon is skipped silently.
    if (NoInternetNotification* notice = _noInternetNotification.Get())
        notice->Show();
}

void GameUserInterfaceFacade::ShowMayhemRibbon()
{
    if (Engine::GameObject* ribbon = _mayhemRibbon.Get())
        ribbon->SetActive(true);
}

void GameUserInterfaceFacade::HideMayhemRibbon()
{
    if (Engine::GameObject* ribbon = _mayhemRibbon.Get())
        ribbon->SetActive(false);
}
