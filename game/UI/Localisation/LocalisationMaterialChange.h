#pragma once
// Gives a text the font its preset names for the current language (writing systems our default font lacks), and
// the text's own font back for languages the preset does not list; follows every language change from its start to
// its destruction. A scene component beside its text; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <memory>

namespace Engine
{
class Font;
class Text;
} // namespace Engine
class LanguageService;
class LocalisationMaterialPresetObject;
struct LocalisationMaterialRecord;

class LocalisationMaterialChange final : public Engine::Behaviour
{
public:
    void Construct(LanguageService* languageService);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateMaterial(int systemLanguage);
    void SetVisual(const LocalisationMaterialRecord& record);
    // Scene actions: the default look, and the look of the current language.
    void SetDefault();
    void SetLocalisationMaterial();

private:
    Engine::Ref<Engine::Text> text;
    Engine::AssetPath preset;

    LanguageService* _languageService = nullptr;
    std::shared_ptr<LocalisationMaterialPresetObject> _preset;
    std::shared_ptr<Engine::Font> _defaultFontAsset;
    Engine::ScopedConnection _languageChanged;
};
