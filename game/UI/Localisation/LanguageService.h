#pragma once
// The game's current language, a code in the platform's system-language numbering (the publisher SDK's
// `BrisvaneLanguages` values). The first start takes the device's language when the game has texts for it, else
// English; the choice is kept in the player record and handed to the SDK's localisation, which answers every
// text lookup. Bound once for the whole game by LanguageServiceInstaller; main thread only.

#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"

#include <vector>

namespace Engine
{
class Runtime;
}
class PlayerLocalDataManager;

class LanguageService final : public Engine::IInitializable
{
public:
    static constexpr int English = 10;

    LanguageService();
    void Construct(PlayerLocalDataManager& playerLocalDataManager, Engine::Runtime& runtime);

    int Language() const { return _systemLanguage; }
    // The ten languages the game has texts for, English first.
    const std::vector<int>& AcceptedLanguages() const { return _acceptedLanguages; }
    bool IsAccepted(int language) const;

    // Chooses the language at start and applies it; raises no change.
    void Initialize() override;
    // Makes `language` current, saves it and raises OnLanguageChange. A code the game has no texts for becomes
    // English, so a bad stored value or caller never leaves the screens on a language nothing is written in.
    void ChangeLanguage(int language);

    Engine::Event<int> OnLanguageChange;

private:
    int DeviceLanguage() const;
    void Apply(int language);

    int _systemLanguage = English;
    std::vector<int> _acceptedLanguages;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    Engine::Runtime* _runtime = nullptr;
};
