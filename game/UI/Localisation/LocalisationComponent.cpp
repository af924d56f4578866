/*
 * Looks up one key and writes the result into a text, on enabling and again on two events. Both
 * subscriptions live from OnEnable to OnDisable, and the fill in OnEnable makes up for events that
 * passed while the object was disabled.
 */
#include "UI/Localisation/LocalisationComponent.h"

#include "PublisherSDK/BrisvaneLocalization.h"
#include "UI/Localisation/LanguageService.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/text/Text.h"

BIRDTOWN_REGISTER_COMPONENT(LocalisationComponent)

void LocalisationComponent::Construct(LanguageService* languageService)
{
    _languageService = languageService;
}

void LocalisationComponent::Serialize(Engine::Archive& archive)
{
    archive.Field("text", text);
    archive.Field("key", key);
}

void LocalisationComponent::OnEnable()
{
    // Authored without a text: the one on its own object.
    if (!text)
        text = GetGameObject().GetComponent<Engine::Text>();
    // Without a service the text is still filled and still follows the text table; it just hears
    // no language change.
    SetLocalisation(_languageService != nullptr ? _languageService->Language() : LanguageService::English);
    if (_languageService != nullptr)
        _languageChanged =
            _languageService->OnLanguageChange.Subscribe([this](int language) { SetLocalisation(language); });
    // The 0 is a placeholder, since SetLocalisation does not read its argument.
    _textsLoaded = BrisvaneLocalization::OnTextsLoaded.Subscribe([this] { SetLocalisation(0); });
}

void LocalisationComponent::OnDisable()
{
    _languageChanged.Reset();
    _textsLoaded.Reset();
}

void LocalisationComponent::SetLocalisation(int)
{
    if (Engine::Text* label = text.Get())
        label->SetText(BrisvaneLocalization::GetLocalizedText(key));
}
