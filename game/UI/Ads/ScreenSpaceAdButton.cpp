/*
 * Draws the aimed ad button's progress on the screen. Start either switches the object off or
 * subscribes to connection and hover events, which drive the two views and the icon and text.
 * Independently of those events, LateUpdate asks the hand attractor for the aimed button, copies
 * its fill and moves the ring over its projected position. It reads the button's state and never
 * changes it.
 */
#include "UI/Ads/ScreenSpaceAdButton.h"

#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GameSystems/SateliteService/SateliteService.h"
#include "GrabSystem/HandAttractor.h"
#include "Interactables/InteractionHoverService.h"
#include "UI/Ads/AdLookAtButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

BIRDTOWN_REGISTER_COMPONENT(ScreenSpaceAdButton)

void ScreenSpaceAdButton::Serialize(Engine::Archive& archive)
{
    archive.Field("availableView", availableView);
    archive.Field("unavailableView", unavailableView);
    archive.Field("canvas", canvas);
    archive.Field("rectTransform", rectTransform);
    archive.Field("screenOffset", screenOffset);
    archive.Field("_handAttractor", _handAttractor);
    archive.Field("fillImage", fillImage);
    archive.Field("icon", icon);
    archive.Field("text", text);
}

void ScreenSpaceAdButton::Awake()
{
    _cam = Engine::Camera::Main(GetRuntime());
    // The bird's paws come from its template, which a scene reference cannot reach.
    if (!_handAttractor)
        _handAttractor = GetGameObject().GetScene().FindObjectOfType<HandAttractor>(true);
}

void ScreenSpaceAdButton::Start()
{
    // The remote switch is read once, here; a later change does not bring the object back or hide
    // it.
    if (!BrisvaneConfig::remoteConfig.ScreenAdButton)
    {
        GetGameObject().SetActive(false);
        return;
    }
    if (_sateliteService != nullptr)
    {
        // These subscriptions capture this, so they are kept in _connections and dropped in
        // OnDestroy.
        _connections.emplace_back(_sateliteService->OnConnectionAvailable.Subscribe([this] { OnConnection(true); }));
        _connections.emplace_back(_sateliteService->OnConnectionLost.Subscribe([this] { OnConnection(false); }));
    }
    if (_interactionHoverService != nullptr)
    {
        _connections.emplace_back(_interactionHoverService->OnInteractionHover.Subscribe(
            [this](const HoverContext& context) { OnInteractionHover(context); }));
        _connections.emplace_back(
            _interactionHoverService->OnInteractionDeHover.Subscribe([this] { OnInteractionDeHover(); }));
    }
    // Sets the views for the present state without waiting for a first event. A missing service
    // counts as online, the same rule AdLookAtButton uses.
    OnConnection(_sateliteService == nullptr || _sateliteService->InternetAvailable());
}

void ScreenSpaceAdButton::OnDestroy()
{
    _connections.clear();
}

void ScreenSpaceAdButton::OnConnection(bool available)
{
    if (Engine::GameObject* view = availableView.Get())
        view->SetActive(available);
    if (Engine::GameObject* view = unavailableView.Get())
        view->SetActive(!available);
}

// A context without a sprite clears the previous icon, and one without text disables the label, so
// nothing of the last interactable lingers.
void ScreenSpaceAdButton::OnInteractionHover(const HoverContext& context)
{
    if (Engine::Image* image = icon.Get())
        image->SetSprite(
            context.sprite.Empty() ? nullptr : Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(context.sprite.Path));
    if (Engine::Text* label = text.Get())
    {
        label->SetEnabled(!context.text.empty());
        label->SetText(context.text);
    }
}

void ScreenSpaceAdButton::OnInteractionDeHover()
{
    if (Engine::Image* image = icon.Get())
        image->SetSprite(nullptr);
    if (Engine::Text* label = text.Get())
        label->SetText("");
}

// Converts a viewport point to a position measured from the screen centre. In overlay mode with a
// 1920 by 1080 screen, scale 2 and offset (0,40), viewport (1,0.5) is pixel (1920,540), scaled to
// (960,270); subtracting the half size (480,270) and adding the offset gives (480,40).
Engine::Vector2 ScreenSpaceAdButton::AnchoredPosition(Engine::Vector2 viewport, Engine::Vector2 screen,
                                                      float scaleFactor, bool overlay, Engine::Vector2 offset)
{
    // A zero or negative scale would break the divisions below, so 1 stands in.
    const float scale = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    Engine::Vector2 p{viewport.x * screen.x, viewport.y * screen.y};
    if (overlay)
        p /= scale;
    return p - screen / (2.0f * scale) + offset;
}

void ScreenSpaceAdButton::LateUpdate()
{
    HandAttractor* attractor = _handAttractor.Get();
    IWorldButton* aimed = attractor != nullptr ? attractor->WorldButton() : nullptr;
    // The paw can aim at other kinds of world button; the cast yields null for those, as it does
    // for no button at all.
    auto* button = dynamic_cast<AdLookAtButton*>(aimed);
    // A button that opts out of the screen ring is treated like no target.
    _lookAtButton = button != nullptr && !button->IgnoreOnScreenAdButton() ? button : nullptr;
    Engine::RectTransform* ring = rectTransform.Get();
    if (!_lookAtButton)
    {
        if (Engine::Image* fill = fillImage.Get())
            fill->SetFillAmount(0.0f);
        // The ring must not sit on this component's own object or an ancestor of it: hiding it
        // would stop LateUpdate, which is what shows it again.
        if (ring != nullptr && ring->GetGameObject().ActiveSelf())
            ring->GetGameObject().SetActive(false);
        return;
    }
    const float seconds = _lookAtButton->SecondsToFill();
    // Same rule as the button's own ring: 1.5 of 3 seconds shows 0.5, and a zero duration shows
    // full.
    if (Engine::Image* fill = fillImage.Get())
        fill->SetFillAmount(seconds > 0.0f ? std::min(1.0f, _lookAtButton->Fill() / seconds) : 1.0f);
    if (ring == nullptr)
        return;
    if (!ring->GetGameObject().ActiveSelf())
        ring->GetGameObject().SetActive(true);
    Engine::Camera* cam = _cam.Get();
    // The camera may have been missing in Awake or replaced since, so it is looked up again when
    // the reference is empty. If there is still none, the ring stays visible at its last position.
    if (cam == nullptr)
        cam = (_cam = Engine::Camera::Main(GetRuntime())).Get();
    if (cam == nullptr)
        return;
    const Engine::Vector3 viewport = cam->WorldToViewportPoint(_lookAtButton->GetTransform().GetPosition());
    const Engine::Canvas* screenCanvas = canvas.Get();
    const float scale = screenCanvas != nullptr ? screenCanvas->GetScaleFactor() : 1.0f;
    // Without a canvas the scale is 1 and the mode counts as not overlay, so the pixel position is
    // used undivided.
    const bool overlay =
        screenCanvas != nullptr && screenCanvas->GetRenderMode() == Engine::CanvasRenderMode::ScreenSpaceOverlay;
    ring->SetAnchoredPosition(AnchoredPosition(
        {viewport.x, viewport.y}, {static_cast<float>(cam->PixelWidth()), static_cast<float>(cam->PixelHeight())},
        scale, overlay, screenOffset));
}
