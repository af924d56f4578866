/*
 * Links the splash button to the game-wide SupportService: Start subscribes to the button's press
 * and the service's failure event, and OnDestroy takes both back. Construct must supply the
 * service before Start runs.
 */
#include "Server/Services/SupportService/SplashSupportButton.h"

#include "Server/Services/SupportService/SupportService.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/widgets/Button.h"

BIRDTOWN_REGISTER_COMPONENT(SplashSupportButton)

void SplashSupportButton::Serialize(Engine::Archive& archive)
{
    archive.Field("button", _button);
}

void SplashSupportButton::Start()
{
    if (_supportService == nullptr || !_button)
    {
        Engine::Log::Error("[SplashSupportButton] The button or the support service is missing");
        return;
    }
    _click = _button->OnClick.Subscribe([this] { _supportService->Open(); });
    _failed = _supportService->OnFailed.Subscribe([this](const std::string& message) { OnFailed(message); });
}

void SplashSupportButton::OnDestroy()
{
    // The service outlives the splash screen and the subscription holds `this`, so a later failure
    // would call into a destroyed component if it stayed.
    if (_supportService != nullptr)
        _supportService->OnFailed.Unsubscribe(_failed);
    if (_button)
        _button->OnClick.Unsubscribe(_click);
}

void SplashSupportButton::OnFailed(const std::string& message)
{
    Engine::Log::Warning("[SplashSupportButton] Support failed: {}", message);
}
