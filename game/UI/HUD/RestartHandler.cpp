/*
 * Binds a button's click to an asynchronous load of the active scene by its name. Start makes the
 * connection and OnDestroy drops it, as the handler captures this component.
 */
#include "UI/HUD/RestartHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/widgets/Button.h"

BIRDTOWN_REGISTER_COMPONENT(RestartHandler)

void RestartHandler::Serialize(Engine::Archive& archive)
{
    archive.Field("restartButtonInput", restartButtonInput);
}

void RestartHandler::Start()
{
    if (Engine::Button* button = restartButtonInput.Get())
    {
        _pressed = button->OnClick.Subscribe([this] { OnPressed(); });
        // Made pressable only after the subscription, so a press has a listener.
        button->SetInteractable(true);
    }
    else
        Engine::Log::Error("[RestartHandler] No restart button is set");
}

void RestartHandler::OnDestroy()
{
    _pressed.Reset();
}

void RestartHandler::OnPressed()
{
    Engine::SceneManager& scenes = GetRuntime().Scenes();
    Engine::Scene* active = scenes.ActiveScene();
    // Presses during a running load are dropped, so repeated taps do not queue further loads.
    if (active == nullptr || scenes.IsLoading())
        return;
    Engine::Log::Info("[RestartHandler] Restarting {}", active->GetName());
    scenes.LoadSceneAsync(active->GetName());
}
