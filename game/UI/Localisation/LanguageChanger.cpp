/*
 * Lets the player step through a list of languages with two buttons, wrapping at both ends.
 * _currentLanguageIndex is the shared state: Start finds it from the service's language, the
 * buttons move it, and ChangeLanguage hands the choice to the service before SetLanguageText
 * redraws label and flag.
 */
#include "UI/Localisation/LanguageChanger.h"

#include "PublisherSDK/BrisvaneLanguages.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "UI/Localisation/LanguageService.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"

BIRDTOWN_REGISTER_COMPONENT(LanguageChanger)

void LanguageChanger::Construct(LanguageService* languageService)
{
    _languageService = languageService;
}

void LanguageChanger::Serialize(Engine::Archive& archive)
{
    archive.Field("languages", languages);
    archive.Field("text", text);
    archive.Field("flagImage", flagImage);
    archive.Field("sprites", sprites);
    archive.Field("nextButton", nextButton);
    archive.Field("previousButton", previousButton);
}

void LanguageChanger::Start()
{
    // Without languages the buttons stay unconnected, and the later tests for an empty list guard
    // direct calls.
    if (languages.empty())
    {
        Engine::Log::Error("[LanguageChanger] No languages to pick from");
        return;
    }
    _currentLanguageIndex = 0;
    const int current = _languageService != nullptr ? _languageService->Language() : LanguageService::English;
    // The first match wins. A language missing from the list leaves index 0 on display, without
    // changing the service's language.
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == current)
        {
            _currentLanguageIndex = static_cast<int>(i);
            break;
        }
    if (nextButton)
        _clicks.emplace_back(nextButton->OnClick.Subscribe([this] { NextLanguage(); }));
    if (previousButton)
        _clicks.emplace_back(previousButton->OnClick.Subscribe([this] { PreviousLanguage(); }));
    SetLanguageText();
}

void LanguageChanger::OnDestroy()
{
    _clicks.clear();
}

void LanguageChanger::SetLanguageText()
{
    if (languages.empty())
        return;
    const int language = languages[static_cast<size_t>(_currentLanguageIndex)];
    // The language's name serves as the localisation key of its label.
    if (Engine::Text* label = text.Get())
        label->SetText(
            BrisvaneLocalization::GetLocalizedText(BrisvaneLanguageName(static_cast<BrisvaneLanguages>(language))));
    if (Engine::Image* flag = flagImage.Get())
    {
        // Flags are matched to languages by position, so both lists need the same order. A
        // language past the last flag logs an error and keeps the former picture.
        if (static_cast<size_t>(_currentLanguageIndex) < sprites.size())
            flag->SetSprite(
                Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(sprites[_currentLanguageIndex].Sprite().Path));
        else
            Engine::Log::Error("[LanguageChanger] No flag for language {}", language);
    }
}

void LanguageChanger::NextLanguage()
{
    if (languages.empty())
        return;
    // With 3 languages, index 2 goes to 3 % 3 = 0.
    _currentLanguageIndex = (_currentLanguageIndex + 1) % static_cast<int>(languages.size());
    ChangeLanguage();
}

void LanguageChanger::PreviousLanguage()
{
    if (languages.empty())
        return;
    const int count = static_cast<int>(languages.size());
    // The count is added because C++ keeps the sign in a remainder: from index 0 of 3, -1 % 3
    // would stay -1, while (0 - 1 + 3) % 3 gives 2.
    _currentLanguageIndex = (_currentLanguageIndex - 1 + count) % count;
    ChangeLanguage();
}

void LanguageChanger::ChangeLanguage()
{
    if (languages.empty())
        return;
    // The service changes first, so the label is looked up after the switch.
    if (_languageService != nullptr)
        _languageService->ChangeLanguage(languages[static_cast<size_t>(_currentLanguageIndex)]);
    SetLanguageText();
}
