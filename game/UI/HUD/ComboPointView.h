#pragma once
// One floating number of the combo display: it pops up with the hit's points and icon, waits, then shrinks and
// flies to the display's origin, where it tells the display that it arrived and hides, free for the next hit.
// A child of the ComboView on the HUD canvas; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <string>

namespace Engine
{
class Image;
class Text;
} // namespace Engine

class ComboPointView final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    // Shows `point` with the icon at `sprite` (a content path; empty keeps the icon) and starts the flight.
    void SetVisual(int point, const std::string& sprite);
    void MoveAnimation();
    void OnAnimationEnd();

    Engine::Event<> OnAnimationComplete;

private:
    Engine::Ref<Engine::Text> points;
    Engine::Ref<Engine::Image> icon;
    float scaleDuration = 0.5f; // seconds, pop-up and shrink
    float moveDuration = 0.5f;  // seconds, flight
    float delay = 1.0f;         // seconds before shrinking and flying
    Engine::Vector3 _startPosition{0.0f};
    Engine::Tween _tween;
    Engine::Tween _scaleTween;
};
