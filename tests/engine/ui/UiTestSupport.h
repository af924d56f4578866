#pragma once
// A runtime with input and UI, a screen of a chosen size, and helpers that build small UI trees
// and tap or drag on them through injected touches.

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/widgets/Image.h"

#include <gmock/gmock.h>

namespace TestSupport
{

class UiFixture : public RuntimeFixture
{
protected:
    Engine::InputSystem& Input = Runtime.AddSubsystem(std::make_unique<Engine::InputSystem>(Runtime));
    Engine::UiSystem& Ui = Engine::UiSystem::Ensure(Runtime);

    void SetUp() override { Ui.SetScreenSize({800.0f, 600.0f}); }

    Engine::Canvas& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject(name);
        go.AddComponent<Engine::RectTransform>();
        auto* canvas = go.AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        go.AddComponent<Engine::GraphicRaycaster>();
        return *canvas;
    }

    // A child rectangle with the given anchors, pivot, size delta and anchored position.
    Engine::RectTransform& MakeRect(Engine::Component& parent, const char* name, Engine::Vector2 anchorMin,
                                    Engine::Vector2 anchorMax, Engine::Vector2 pivot, Engine::Vector2 sizeDelta,
                                    Engine::Vector2 anchored = {0.0f, 0.0f})
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject(name, &parent.GetTransform());
        auto* rect = go.AddComponent<Engine::RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(sizeDelta);
        rect->SetAnchoredPosition(anchored);
        return *rect;
    }

    // A centred image of `size` at `anchored` (offset from the parent's centre).
    Engine::Image& MakeImage(Engine::Component& parent, const char* name, Engine::Vector2 size,
                             Engine::Vector2 anchored = {0.0f, 0.0f})
    {
        Engine::RectTransform& rect = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, anchored);
        return *rect.GetGameObject().AddComponent<Engine::Image>();
    }

    // Screen point of a local point of a rectangle.
    static Engine::Vector2 ScreenOf(const Engine::RectTransform& rect, Engine::Vector2 local = {0.0f, 0.0f})
    {
        Engine::Vector3 p = rect.GetTransform().TransformPoint(Engine::Vector3(local, 0.0f));
        return {p.x, p.y};
    }

    void Tap(Engine::Vector2 point, int64_t finger = 7)
    {
        Input.InjectTouchDown(finger, point);
        Frame();
        Input.InjectTouchUp(finger, point);
        Frame();
    }
};

} // namespace TestSupport
