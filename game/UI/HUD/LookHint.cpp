/*
 * Runs a one-way fade: the first non-zero drag step sets a flag, and Update then lowers the
 * graphic's alpha each frame until the object is switched off. Start must find the graphic first,
 * because the fade scales the alpha read there.
 */
#include "UI/HUD/LookHint.h"

#include "Player/Input/DraggingInputs.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(LookHint)

void LookHint::Serialize(Engine::Archive& archive)
{
    archive.Field("fadeDuration", fadeDuration);
}

void LookHint::Start()
{
    _graphic = GetGameObject().GetComponent<Engine::Graphic>();
    if (_graphic != nullptr)
        _startAlpha = _graphic->GetColor().a;
    if (_draggingInputs != nullptr)
        _dragged = _draggingInputs->OnDrag.Subscribe(
            [this](Engine::Vector2 step)
            {
                // A finger resting on the screen sends still steps; only a real look starts the fade.
                if (step.x != 0.0f || step.y != 0.0f)
                    _fading = true;
            });
}

void LookHint::Update()
{
    if (!_fading)
        return;
    // Unsubscribing here, not inside the callback, keeps the drag event from losing a listener
    // while it is being raised.
    _dragged.Reset();
    _elapsed += GetWorld().GetTime().UnscaledDeltaTime();
    // With a duration of 0.6, 0.15 seconds elapsed leaves 0.75; a zero duration ends the fade at
    // once.
    const float left = fadeDuration > 0.0f ? 1.0f - std::min(1.0f, _elapsed / fadeDuration) : 0.0f;
    if (_graphic != nullptr)
    {
        Engine::Color color = _graphic->GetColor();
        color.a = _startAlpha * left;
        _graphic->SetColor(color);
    }
    if (left <= 0.0f)
        GetGameObject().SetActive(false);
}

void LookHint::OnDestroy()
{
    _dragged.Reset();
}
