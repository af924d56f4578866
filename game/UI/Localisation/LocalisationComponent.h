#pragma once
// Fills its text from a localisation key and fills it again whenever the language changes or the text table
// arrives (or is refreshed); a text disabled during either catches up when it is enabled again. A scene component
// beside its text; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine
{
class Text;
}
class LanguageService;

class LocalisationComponent final : public Engine::Behaviour
{
public:
    void Construct(LanguageService* languageService);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // The argument is not read: the localisation's current language is already the new one.
    void SetLocalisation(int language);
    const std::string& Key() const { return key; }

private:
    Engine::Ref<Engine::Text> text;
    std::string key;

    LanguageService* _languageService = nullptr;
    Engine::ScopedConnection _languageChanged;
    Engine::ScopedConnection _textsLoaded;
};
