/*
 * Fills and shows a prompt when the hover service reports an interactable, and empties and hides
 * it when the aim leaves. Start clears the prompt before it subscribes, so it begins hidden even
 * without a service. The root object's active flag is what decides whether the prompt counts as
 * shown.
 */
#include "UI/HUD/InteractionHoverView.h"

#include "Interactables/InteractionHoverService.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

BIRDTOWN_REGISTER_COMPONENT(InteractionHoverView)

void InteractionHoverView::Construct(InteractionHoverService* interactionHoverService)
{
    _interactionHoverService = interactionHoverService;
}

void InteractionHoverView::Serialize(Engine::Archive& archive)
{
    archive.Field("_root", _root);
    archive.Field("icon", icon);
    archive.Field("text", text);
}

void InteractionHoverView::Start()
{
    OnInteractionDeHover();
    if (_interactionHoverService == nullptr)
        return;
    _hoverConnection = _interactionHoverService->OnInteractionHover.Subscribe([this](const HoverContext& context)
                                                                              { OnInteractionHover(context); });
    _dehoverConnection = _interactionHoverService->OnInteractionDeHover.Subscribe([this] { OnInteractionDeHover(); });
}

void InteractionHoverView::OnDestroy()
{
    // Assigning an empty connection drops the old one, so the service no longer calls a lambda
    // that captures this view.
    _hoverConnection = {};
    _dehoverConnection = {};
}

bool InteractionHoverView::IsShown() const
{
    const Engine::GameObject* root = _root.Get();
    // Reads the root's own flag, so the answer can be true while a parent object is inactive.
    return root != nullptr && root->ActiveSelf();
}

std::string InteractionHoverView::ShownText() const
{
    const Engine::Text* label = text.Get();
    // A missing label, a disabled one and an empty one all give an empty string.
    return label != nullptr && label->IsEnabled() ? label->GetText() : std::string();
}

void InteractionHoverView::OnInteractionHover(const HoverContext& context)
{
    // A context without a sprite clears the image, so the previous interactable's icon does not
    // linger.
    if (Engine::Image* image = icon.Get())
        image->SetSprite(
            context.sprite.Empty() ? nullptr : Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(context.sprite.Path));
    if (Engine::Text* label = text.Get())
    {
        label->SetEnabled(!context.text.empty());
        label->SetText(context.text);
    }
    if (Engine::GameObject* root = _root.Get())
        root->SetActive(true);
}

void InteractionHoverView::OnInteractionDeHover()
{
    if (Engine::Image* image = icon.Get())
        image->SetSprite(nullptr);
    // The enabled flag is left as it was, since the next hover sets it from its own text.
    if (Engine::Text* label = text.Get())
        label->SetText(std::string());
    if (Engine::GameObject* root = _root.Get())
        root->SetActive(false);
}
