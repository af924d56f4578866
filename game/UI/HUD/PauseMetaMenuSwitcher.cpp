/*
 * Collects the renderers once in Awake and switches that fixed list on or off with each focus
 * change; a renderer added below the object later is not affected.
 */
#include "UI/HUD/PauseMetaMenuSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/render/components/Renderer.h"

BIRDTOWN_REGISTER_COMPONENT(PauseMetaMenuSwitcher)

void PauseMetaMenuSwitcher::Awake()
{
    for (Engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<Engine::Renderer>(false))
        _renderers.emplace_back(renderer);
}

void PauseMetaMenuSwitcher::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus)
        ShowAll();
    else
        HideAll();
}

void PauseMetaMenuSwitcher::ShowAll()
{
    // References to renderers that no longer exist are skipped.
    for (auto& renderer : _renderers)
        if (renderer)
            renderer->SetEnabled(true);
}

void PauseMetaMenuSwitcher::HideAll()
{
    for (auto& renderer : _renderers)
        if (renderer)
            renderer->SetEnabled(false);
}
