/*
 * Swaps the font of a text according to the current language. Awake remembers the authored font
 * and loads the preset, Start subscribes and applies the current language, and UpdateMaterial then
 * decides between a preset record and the remembered font. The subscription lasts until OnDestroy,
 * so a text that is disabled after its start still follows changes.
 */
#include "UI/Localisation/LocalisationMaterialChange.h"

#include "UI/Localisation/LanguageService.h"
#include "UI/Localisation/LocalisationMaterialPresetObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"

BIRDTOWN_REGISTER_COMPONENT(LocalisationMaterialChange)

void LocalisationMaterialChange::Construct(LanguageService* languageService)
{
    _languageService = languageService;
}

void LocalisationMaterialChange::Serialize(Engine::Archive& archive)
{
    archive.Field("text", text);
    archive.Field("preset", preset);
}

void LocalisationMaterialChange::Awake()
{
    if (!text)
        text = GetGameObject().GetComponent<Engine::Text>();
    // Has to be read before a preset font is set, because this is the font that UpdateMaterial and
    // SetDefault go back to.
    if (Engine::Text* label = text.Get())
        _defaultFontAsset = label->GetFont();
    if (preset.Empty())
        Engine::Log::Error("[LocalisationMaterialChange] Localisation preset is not set ('{}')",
                           GetGameObject().GetName());
    else
        _preset = LocalisationMaterialPresetObject::Load(GetRuntime().Assets(), preset.Path);
}

void LocalisationMaterialChange::Start()
{
    if (_languageService == nullptr)
        return;
    _languageChanged = _languageService->OnLanguageChange.Subscribe([this](int language) { UpdateMaterial(language); });
    UpdateMaterial(_languageService->Language());
}

void LocalisationMaterialChange::OnDestroy()
{
    _languageChanged.Reset();
}

// The first record with a matching code wins, so a later duplicate has no effect. With no match,
// or a preset that failed to load, the text gets its authored font.
void LocalisationMaterialChange::UpdateMaterial(int systemLanguage)
{
    if (_preset != nullptr)
        for (const LocalisationMaterialRecord& record : _preset->Records)
            if (record.Language == systemLanguage)
            {
                SetVisual(record);
                return;
            }
    if (Engine::Text* label = text.Get())
        label->SetFont(_defaultFontAsset);
}

void LocalisationMaterialChange::SetVisual(const LocalisationMaterialRecord& record)
{
    Engine::Text* label = text.Get();
    if (label != nullptr && !record.FontAsset.Empty())
        label->SetFont(Engine::UiSystem::Ensure(GetRuntime()).LoadFont(record.FontAsset.Path));
}

void LocalisationMaterialChange::SetDefault()
{
    if (Engine::Text* label = text.Get())
        label->SetFont(_defaultFontAsset);
}

void LocalisationMaterialChange::SetLocalisationMaterial()
{
    // Without a service this looks up the English record, whereas Start leaves the font alone in
    // that case.
    UpdateMaterial(_languageService != nullptr ? _languageService->Language() : LanguageService::English);
}
