#pragma once
// Dresses the bird in the skin its save record selects: the skin's material on every paw renderer and its two
// wing materials on every wing renderer, at creation and, while enabled, whenever the selection changes.
// On the bird's model; main thread only.

#include "Player/Skins/RireSkin.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Renderer;
}
class PlayerLocalDataManager;

class SkinChanger final : public Engine::Behaviour
{
public:
    void Construct(PlayerLocalDataManager* playerLocalDataManager) { _playerLocalDataManager = playerLocalDataManager; }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The first entry of that type; none: a warning and nothing changes.
    void ApplySkin(SkinType skinType);
    void ApplySkinMaterials(const RireSkin& rireSkin);
    // The entry after the shown one, wrapping; the first when none matches; nothing on an empty list.
    void ApplyNextSkin();
    // One entry per skin type, in declaration order; entries of unknown types go.
    void UpdateSkinsByEnum();

    SkinType CurrentSkinType() const { return _currentSkinType; }
    const std::vector<RireSkin>& AvailableSkins() const { return _availableSkins; }

private:
    SkinType _currentSkinType = SkinType::Default;
    std::vector<Engine::Ref<Engine::Renderer>> _pawRenderers;
    std::vector<Engine::Ref<Engine::Renderer>> _wingRenderers;
    std::vector<RireSkin> _availableSkins;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
};
