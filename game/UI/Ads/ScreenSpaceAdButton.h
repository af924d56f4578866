#pragma once
// The look-at ad button's ring on the screen, used when the remote switch ScreenAdButton is on: it follows
// the ad button the paw aims at (projected through the main camera), mirrors its fill, shows whether the
// internet is reachable, and shows the hovered interactable's icon and text. With the switch off it turns
// itself off for good. Presses reach the button through the grab control, not through this ring. Main thread
// only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Camera;
class Canvas;
class Image;
class RectTransform;
class Text;
} // namespace Engine

struct HoverContext;
class AdLookAtButton;
class HandAttractor;
class InteractionHoverService;
class SateliteService;

class ScreenSpaceAdButton final : public Engine::Behaviour
{
public:
    void Construct(InteractionHoverService* interactionHoverService, SateliteService* sateliteService)
    {
        _interactionHoverService = interactionHoverService;
        _sateliteService = sateliteService;
    }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    AdLookAtButton* Target() const { return _lookAtButton.Get(); }
    Engine::RectTransform* Ring() const { return rectTransform.Get(); }

    // Where the ring goes for a viewport point on a screen of `screen` pixels.
    static Engine::Vector2 AnchoredPosition(Engine::Vector2 viewport, Engine::Vector2 screen, float scaleFactor,
                                            bool overlay, Engine::Vector2 offset);

private:
    void OnConnection(bool available);
    void OnInteractionHover(const HoverContext& context);
    void OnInteractionDeHover();

    Engine::Ref<Engine::GameObject> availableView;
    Engine::Ref<Engine::GameObject> unavailableView;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Vector2 screenOffset{0.0f, 40.0f};
    Engine::Ref<HandAttractor> _handAttractor;
    Engine::Ref<Engine::Image> fillImage;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> text;

    Engine::Ref<Engine::Camera> _cam;
    Engine::Ref<AdLookAtButton> _lookAtButton;
    InteractionHoverService* _interactionHoverService = nullptr;
    SateliteService* _sateliteService = nullptr;
    std::vector<Engine::ScopedConnection> _connections;
};
