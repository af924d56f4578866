#pragma once
// The HUD button with an action icon that floats over the grabbable thing in front of the bird's paw; it is
// itself a grab button (the input facade joins it to the grab press). It never covers another control: scene
// data names the area it stays in and the controls it keeps clear of. Driven by InfoButtonService; a
// component of the HUD; main thread only.

#include "GrabSystem/ActionType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

#include <span>
#include <vector>

namespace Engine
{
class Image;
class RectTransform;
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
    // Puts the button over a world point as the main camera sees it, or where it moves least to stay inside
    // its area and off the active controls it keeps clear of; nothing without a main camera.
    void UpdatePosition(const Engine::Vector3& worldPos);
    CustomButton* Button() const { return _customButton.Get(); }

    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

private:
    // The point nearest `wanted` inside `allowed` and outside every rectangle of `blocked` (touching an edge
    // is outside); `wanted` clamped into `allowed` when no such point is found. Any consistent 2-D units.
    static Engine::Vector2 NearestFreePoint(Engine::Vector2 wanted, const Engine::Rect& allowed,
                                            std::span<const Engine::Rect> blocked);

    Engine::Ref<CustomButton> _customButton;
    Engine::Ref<Engine::Image> _icon;
    std::vector<ActionSprite> _actionSprites;
    // Where the whole button stays; its parent's rectangle when not set.
    Engine::Ref<Engine::RectTransform> _keepInside;
    // The controls it never covers while they are active.
    std::vector<Engine::Ref<Engine::RectTransform>> _keepClearOf;
    // Canvas units left free between the button and a control it keeps clear of.
    float _clearance = 8.0f;
    std::vector<Engine::Rect> _blocked;
};
