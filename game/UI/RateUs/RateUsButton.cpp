/*
 * Turns a press of an optional world button into a request to the rate-us service, which itself
 * decides whether the prompt still appears.
 */
#include "UI/RateUs/RateUsButton.h"

#include "Sockets/Buttons/WorldButton.h"
#include "UI/RateUs/RateUsService.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RateUsButton)

void RateUsButton::Construct(RateUsService* rateUsService)
{
    _rateUsService = rateUsService;
}

void RateUsButton::Serialize(Engine::Archive& archive)
{
    archive.Field("_button", _button);
}

void RateUsButton::Start()
{
    if (WorldButton* button = _button.Get())
        _pressConnection = button->OnPressed.Subscribe([this] { RateUs(); });
}

void RateUsButton::OnDestroy()
{
    // Dropping the connection keeps a later press from calling into a destroyed component.
    _pressConnection = {};
}

void RateUsButton::RateUs()
{
    if (_rateUsService != nullptr)
        _rateUsService->WorldRateUs();
}
