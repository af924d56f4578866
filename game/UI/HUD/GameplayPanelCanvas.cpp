/*
 * Makes a panel transparent on the player's death and opaque on revival. Unlike
 * GameUserInterfaceFacade it changes only the alpha, leaving the group's input settings alone.
 */
#include "UI/HUD/GameplayPanelCanvas.h"

#include "Player/PlayerDamage/PlayerHealth.h"

#include "engine/serialization/Archive.h"
#include "engine/ui/CanvasGroup.h"

BIRDTOWN_REGISTER_COMPONENT(GameplayPanelCanvas)

void GameplayPanelCanvas::Serialize(Engine::Archive& archive)
{
    archive.Field("canvasGroup", _canvasGroup);
}

void GameplayPanelCanvas::Start()
{
    // Without a PlayerHealth the panel keeps its scene opacity.
    if (!_playerHealth)
        return;
    _deathConnection = _playerHealth->OnDeath.Subscribe([this] { OnDeath(); });
    _reviveConnection = _playerHealth->OnRevive.Subscribe([this] { OnRevive(); });
}

void GameplayPanelCanvas::OnDestroy()
{
    _deathConnection.Reset();
    _reviveConnection.Reset();
}

void GameplayPanelCanvas::OnDeath()
{
    if (Engine::CanvasGroup* group = _canvasGroup.Get())
        group->SetAlpha(0.0f);
}

void GameplayPanelCanvas::OnRevive()
{
    if (Engine::CanvasGroup* group = _canvasGroup.Get())
        group->SetAlpha(1.0f);
}
