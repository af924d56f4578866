#pragma once
// A screen-covering quad in front of the camera driven by one visibility value (0..1): it tints the quad's
// shared material, slides its base texture and stretches it sideways, and switches the renderer off at 0.
// Left alone it fades out at `_lerpSpeed` per second; callers use it as a flash or a curtain (damage, death).
// One per scene, bound by the player's installer. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Renderer;
}

class Vignette final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void Update() override;

    float Visibility() const { return _visibility; }
    // Stored unclamped; the next frame clamps and applies it.
    void SetVisibility(float visibility) { _visibility = visibility; }
    bool CanFadeOut() const { return _canFadeOut; }
    void SetCanFadeOut(bool canFadeOut) { _canFadeOut = canFadeOut; }
    // Reaches the material at the next material update; its alpha is replaced by the visibility.
    void SetColor(const Engine::Color& color) { _color = color; }
    const Engine::Color& GetColor() const { return _color; }

private:
    void UpdateMaterial();
    Engine::Routine DelayedFadeOut();

    bool _fadeOutOnStart = false;
    float _startDelay = 1.0f;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Color _color{0.0f, 0.0f, 0.0f, 0.0f};
    float _visibility = 1.0f;
    float _lerpSpeed = 1.0f;
    bool _useAlpha = false;
    bool _useTiling = false;
    Engine::Vector2 _startOffset{0.0f, 0.0f};
    Engine::Vector2 _endOffset{0.0f, 0.0f};
    Engine::Vector2 _startScale{1.0f, 1.0f};
    Engine::Vector2 _endScale{1.0f, 1.0f};
    bool _useScale = false;
    Engine::Vector2 _minMaxXScale{0.3f, 0.5f};
    bool _canFadeOut = true;
    Engine::RoutineHandle _startRoutine;
};
