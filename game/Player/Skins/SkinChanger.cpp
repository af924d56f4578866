/*
 * Finds a skin entry by type and puts its materials on the paw and wing renderers. Awake applies
 * the saved selection, and between OnEnable and OnDisable a callback on the local data manager
 * applies later changes. Both go through ApplySkin, while ApplyNextSkin steps through the list
 * directly; all of them end in ApplySkinMaterials, which records the shown type. Construct has to
 * run before Awake for the saved skin to appear.
 */
#include "Player/Skins/SkinChanger.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <array>

BIRDTOWN_REGISTER_COMPONENT(SkinChanger)

namespace
{
// The types UpdateSkinsByEnum keeps. A new enum value must be added here, or its entries are
// erased, and to NameOf, or warnings print it as a question mark.
constexpr std::array<SkinType, 2> SkinTypes{SkinType::Default, SkinType::Gold};

const char* NameOf(SkinType type)
{
    switch (type)
    {
    case SkinType::Default:
        return "Default";
    case SkinType::Gold:
        return "Gold";
    }
    return "?";
}
} // namespace

void RireSkin::Serialize(Engine::Archive& archive)
{
    // The enum passes through an integer and is assigned back afterwards, so a loaded value takes
    // effect. Its range is not checked here.
    int32_t type = static_cast<int32_t>(SkinType);
    archive.Field("SkinType", type);
    SkinType = static_cast<::SkinType>(type);
    archive.Field("PawMaterial", PawMaterial);
    archive.Field("WingMaterial", WingMaterial);
    archive.Field("WingSilhouetteMaterial", WingSilhouetteMaterial);
}

void SkinChanger::Serialize(Engine::Archive& archive)
{
    int32_t current = static_cast<int32_t>(_currentSkinType);
    archive.Field("_currentSkinType", current);
    _currentSkinType = static_cast<SkinType>(current);
    archive.Field("_pawRenderers", _pawRenderers);
    archive.Field("_wingRenderers", _wingRenderers);
    archive.Field("_availableSkins", _availableSkins);
}

void SkinChanger::Awake()
{
    if (_playerLocalDataManager != nullptr)
        ApplySkin(_playerLocalDataManager->Data().SelectedSkin);
}

void SkinChanger::OnEnable()
{
    // This assignment replaces any callback already set, so the manager serves one listener at a
    // time. The lambda captures this, which is why OnDisable clears it.
    if (_playerLocalDataManager != nullptr)
        _playerLocalDataManager->OnSkinChanged = [this](SkinType type) { ApplySkin(type); };
}

void SkinChanger::OnDisable()
{
    if (_playerLocalDataManager != nullptr)
        _playerLocalDataManager->OnSkinChanged = nullptr;
}

void SkinChanger::ApplySkin(SkinType skinType)
{
    auto it = std::find_if(_availableSkins.begin(), _availableSkins.end(),
                           [&](const RireSkin& skin) { return skin.SkinType == skinType; });
    if (it == _availableSkins.end())
    {
        Engine::Log::Warning("[SkinChanger] Skin of type {} not found!", NameOf(skinType));
        return;
    }
    ApplySkinMaterials(*it);
}

void SkinChanger::ApplySkinMaterials(const RireSkin& rireSkin)
{
    Engine::RenderAssets& assets = Engine::RenderWorld::Of(GetRuntime()).Assets();
    // An empty path yields a null material rather than a load attempt. Each material is loaded
    // once per call and shared by the renderers that receive it.
    auto load = [&](const Engine::AssetPath& path) { return path.Empty() ? nullptr : assets.LoadMaterial(path.Path); };
    std::shared_ptr<Engine::Material> paw = load(rireSkin.PawMaterial);
    std::shared_ptr<Engine::Material> wing = load(rireSkin.WingMaterial);
    std::shared_ptr<Engine::Material> silhouette = load(rireSkin.WingSilhouetteMaterial);
    for (auto& pawRenderer : _pawRenderers)
        if (Engine::Renderer* renderer = pawRenderer.Get())
            renderer->SetMaterial(paw);
    for (auto& wingRenderer : _wingRenderers)
        if (Engine::Renderer* renderer = wingRenderer.Get())
            renderer->SetMaterials({wing, silhouette});
    _currentSkinType = rireSkin.SkinType;
}

void SkinChanger::ApplyNextSkin()
{
    if (_availableSkins.empty())
        return;
    auto it = std::find_if(_availableSkins.begin(), _availableSkins.end(),
                           [&](const RireSkin& skin) { return skin.SkinType == _currentSkinType; });
    // With three entries and the last one shown, (2 + 1) % 3 gives 0. The position is found by
    // type, so stepping through the whole list relies on one entry per type.
    size_t next = it == _availableSkins.end()
                      ? 0
                      : (static_cast<size_t>(it - _availableSkins.begin()) + 1) % _availableSkins.size();
    ApplySkinMaterials(_availableSkins[next]);
}

void SkinChanger::UpdateSkinsByEnum()
{
    // Missing types are appended with empty material paths and existing entries keep their places:
    // a list holding just Gold becomes Gold, Default.
    for (SkinType type : SkinTypes)
        if (std::none_of(_availableSkins.begin(), _availableSkins.end(),
                         [&](const RireSkin& skin) { return skin.SkinType == type; }))
            _availableSkins.push_back(RireSkin{type, {}, {}, {}});
    std::erase_if(_availableSkins, [](const RireSkin& skin)
                  { return std::find(SkinTypes.begin(), SkinTypes.end(), skin.SkinType) == SkinTypes.end(); });
}
