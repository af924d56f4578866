#pragma once
// The HUD's wanted stars: one image per star (filled or empty picture), a punch on the star just reached, a
// blinking top star while the level calms down, the eye icon that shows whether the bird is seen, and the
// wanted text, which is only ever faded out. Drawn by WantedSystem, which owns the level, through IWantedDisplay;
// on the HUD canvas.
// Main thread only.

#include "Police/Wanted/IWantedDisplay.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Engine
{
class Graphic;
class Image;
class Sprite;
} // namespace Engine

class WantedStarRow final : public IWantedDisplay
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    // `stars` filled stars (0 hides the row); `roundedLevel` is the level rounded half to even: when
    // 1 <= roundedLevel < stars, the star at roundedLevel - 1 punches. Stars beyond the images are ignored.
    void Redraw(int stars, int roundedLevel) override;
    // The top star (index stars - 1) fades 1 -> 0.25 over 0.5 s and back, without end. Not at 0 stars, and
    // not again while it blinks.
    void StartBlink(int stars) override;
    // Kills the blink and puts the top star's alpha back to 1.
    void StopBlink() override;
    void FadeOutText() override;
    void ShowEye(bool hidden) override;

    bool IsBlinking() const { return _blink.IsActive(); }
    int ImageCount() const { return static_cast<int>(_stars.size()); }
    Engine::Image* StarImage(int index) const;
    // Whether the star image shows the filled picture.
    bool IsStarFilled(int index) const;
    bool IsPunching(int index) const;
    bool EyeShowsHidden() const { return _eyeHidden; }

    static constexpr float BlinkAlpha = 0.25f;
    static constexpr float BlinkDuration = 0.5f; // seconds, one way
    static constexpr float TextFadeDuration = 0.25f;

private:
    std::shared_ptr<Engine::Sprite> LoadSprite(const Engine::AssetPath& path);

    std::vector<Engine::Ref<Engine::Image>> _stars;
    Engine::AssetPath _wantedStarActive;
    Engine::AssetPath _wantedStarInactive;
    Engine::Ref<Engine::Graphic> _wantedText;
    Engine::Ref<Engine::Image> _detectionIcon;
    Engine::AssetPath _openEyeSprite;
    Engine::AssetPath _closedEyeSprite;
    Engine::Vector3 _scale{0.35f, 0.35f, 0.35f};
    float _duration = 0.25f; // seconds
    int _vibrato = 0;
    float _elasticity = 1.0f;

    std::shared_ptr<Engine::Sprite> _activeSprite;
    std::shared_ptr<Engine::Sprite> _inactiveSprite;
    std::vector<Engine::Tween> _punches; // one slot per star image
    std::vector<Engine::Vector3> _baseScales;
    Engine::Sequence _blink;
    int _blinkingIndex = -1;
    Engine::Tween _textFade;
    bool _eyeHidden = true;
};
