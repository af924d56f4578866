#pragma once
// The HUD button with an action icon that floats over the grabbable thing in front of the bird's paw; it is
// itself a grab button (the input facade joins it to the grab press). Driven by InfoButtonService; a
// component of the HUD; main thread only.

#include "GrabSystem/ActionType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

#include <vector>

namespace Engine
{
class Image;
} // namespace Engine
class CustomButton;

class InfoButton final : public Engine::Behaviour
{
public:
    struct ActionSprite
    {
        Engine::AssetPath Sprite;
        ::ActionType ActionType = ::ActionType::Grab;
        void Serialize(Engine::Archive& archive);
    };

    // The icon of the action (kept when no entry matches), then the button pops in.
    void Show(ActionType actionType);
    void SetSprite(ActionType actionType);
    void Hide();
    // Puts the button over a world point as the main camera sees it; nothing without a main camera.
    void UpdatePosition(const Engine::Vector3& worldPos);
    CustomButton* Button() const { return _customButton.Get(); }

    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<CustomButton> _customButton;
    Engine::Ref<Engine::Image> _icon;
    std::vector<ActionSprite> _actionSprites;
};
