#pragma once
// Changes the HUD's action buttons with what the bird does: the fly button shows take-off on the ground and
// fall in flight, the left hit button exists only in flight, the grab button shows drop while something is
// held, and hit icons, ammo texts and the scope button follow the held weapon. Art and presence only, never
// the buttons' input. Listens to the event hub; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <string>

namespace Engine
{
class GameObject;
class Image;
class Text;
} // namespace Engine

class GameplayEventSystem;
class Weapon;
struct OnGrabContext;

class InputButtonFacade final : public Engine::Behaviour
{
public:
    void Construct(GameplayEventSystem& gameplayEventSystem) { _gameplayEventSystem = &gameplayEventSystem; }

    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnFlyStateChange(bool isFlying);
    void OnPlayerGrab(const OnGrabContext& context);
    void OnPlayerDrop();
    void OnPlayerShot(Weapon* weapon);

private:
    // "{current}/{loaded}", or the infinity sprite.
    static std::string AmmoText(const Weapon& weapon);
    void SetSprite(Engine::Image* image, const Engine::AssetPath& sprite);
    void SetHitIcons(bool armed);

    Engine::Ref<Engine::Image> _flyImage;
    Engine::AssetPath _flySprite;
    Engine::AssetPath _fallSprite;
    Engine::Ref<Engine::GameObject> _leftHitButton;
    Engine::Ref<Engine::GameObject> _scopeButton;
    Engine::Ref<Engine::Image> _interactImage;
    Engine::AssetPath _grabSprite;
    Engine::AssetPath _dropSprite;
    Engine::Ref<Engine::Image> _actionImageLeft;
    Engine::Ref<Engine::Image> _actionImage;
    Engine::AssetPath _hitSprite;
    Engine::AssetPath _shootSprite;
    Engine::Ref<Engine::Text> _ammoText;
    Engine::Ref<Engine::Text> _ammoTextLeft;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    Engine::ScopedConnection _flyConnection;
    Engine::ScopedConnection _shotConnection;
    Engine::ScopedConnection _grabConnection;
    Engine::ScopedConnection _dropConnection;
};
