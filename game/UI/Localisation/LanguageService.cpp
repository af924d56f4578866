/*
 * Picks the game's language at start and on request, keeping three places in step:
 * `_systemLanguage`, the player record and the SDK's localisation. Construct has to come before
 * Initialize, which reads the stored code and falls back to the device's language and then to
 * English. ChangeLanguage takes the same steps for a choice made later and then tells the
 * subscribers.
 */
#include "UI/Localisation/LanguageService.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "PublisherSDK/BrisvaneLanguages.h"
#include "PublisherSDK/BrisvaneLocalization.h"

#include "engine/core/Log.h"
#include "platform/android/DeviceFacts.h"

#include <algorithm>

LanguageService::LanguageService()
{
    using L = BrisvaneLanguages;
    // A language missing from this list is refused by IsAccepted and replaced by English, even if
    // the SDK knows its code.
    for (L language : {L::English, L::Russian, L::ChineseSimplified, L::German, L::French, L::Italian, L::Japanese,
                       L::Korean, L::Portuguese, L::Spanish})
        _acceptedLanguages.push_back(static_cast<int>(language));
}

void LanguageService::Construct(PlayerLocalDataManager& playerLocalDataManager, Engine::Runtime& runtime)
{
    _playerLocalDataManager = &playerLocalDataManager;
    _runtime = &runtime;
}

bool LanguageService::IsAccepted(int language) const
{
    return std::find(_acceptedLanguages.begin(), _acceptedLanguages.end(), language) != _acceptedLanguages.end();
}

int LanguageService::DeviceLanguage() const
{
    // Unknown is not in the accepted list, so without a runtime Initialize settles on English.
    if (_runtime == nullptr)
        return static_cast<int>(BrisvaneLanguages::Unknown);
    const std::string& code = Platform::DeviceFacts::Ensure(*_runtime).SystemLanguage;
    // The desktop reports the language without its script; the game's Chinese texts are the simplified ones.
    if (code == "zh")
        return static_cast<int>(BrisvaneLanguages::ChineseSimplified);
    return static_cast<int>(BrisvaneLanguageOfCode(code));
}

void LanguageService::Initialize()
{
    if (_playerLocalDataManager == nullptr)
    {
        Engine::Log::Error("[LanguageService] No player record; the language stays English");
        Apply(English);
        return;
    }
    // A negative code means no choice is stored yet. With -1 stored, a French device gives French
    // and an unlisted device language gives English; either result is saved, so the next start
    // finds it here.
    int stored = _playerLocalDataManager->Data().Language;
    if (stored < 0)
    {
        int device = DeviceLanguage();
        int chosen = IsAccepted(device) ? device : English;
        _systemLanguage = chosen;
        _playerLocalDataManager->ChangeLanguage(chosen);
    }
    else if (!IsAccepted(stored))
    {
        Engine::Log::Warning("[LanguageService] The stored language {} has no texts; English is used", stored);
        _systemLanguage = English;
        _playerLocalDataManager->ChangeLanguage(English);
    }
    else
        _systemLanguage = stored;
    Apply(_systemLanguage);
}

void LanguageService::ChangeLanguage(int language)
{
    if (!IsAccepted(language))
    {
        Engine::Log::Warning("[LanguageService] Language {} has no texts; English is used", language);
        language = English;
    }
    _systemLanguage = language;
    if (_playerLocalDataManager != nullptr)
        _playerLocalDataManager->ChangeLanguage(language);
    // Apply must precede the event: subscribers such as LocalisationComponent ignore the argument
    // and fetch their text from the localisation at once.
    Apply(language);
    OnLanguageChange.Invoke(language);
}

void LanguageService::Apply(int language)
{
    BrisvaneLocalization::OverrideLanguage(static_cast<BrisvaneLanguages>(language));
}
