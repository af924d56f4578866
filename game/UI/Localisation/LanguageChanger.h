#pragma once
// The settings screen's language picker: shows one language of its list by its localised name and flag and
// steps through the list, making each language it shows the game's language. A scene component; main thread
// only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <vector>

namespace Engine
{
class Button;
class Image;
class Text;
} // namespace Engine
class LanguageService;

// The flag of one language of the picker.
struct LanguageSprite
{
    Engine::AssetPath sprite;
    const Engine::AssetPath& Sprite() const { return sprite; }
    void Serialize(Engine::Archive& archive) { archive.Field("sprite", sprite); }
};

class LanguageChanger final : public Engine::Behaviour
{
public:
    void Construct(LanguageService* languageService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void SetLanguageText();
    void NextLanguage();
    void PreviousLanguage();
    void ChangeLanguage();

    int CurrentLanguageIndex() const { return _currentLanguageIndex; }

private:
    std::vector<int> languages;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Image> flagImage;
    // One per entry of `languages`, in the same order.
    std::vector<LanguageSprite> sprites;
    // The picker's arrows, bound to NextLanguage and PreviousLanguage.
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> previousButton;

    LanguageService* _languageService = nullptr;
    int _currentLanguageIndex = 0;
    std::vector<Engine::ScopedConnection> _clicks;
};
