#pragma once
// The HUD's view of the interactable the paw aims at: it shows the icon and, when there is one, the label the
// interactable reports through InteractionHoverService, and hides both when the aim leaves. On a HUD object
// whose `_root` child holds the icon and label; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine
{
class GameObject;
class Image;
class Text;
} // namespace Engine
class InteractionHoverService;
struct HoverContext;

class InteractionHoverView final : public Engine::Behaviour
{
public:
    void Construct(InteractionHoverService* interactionHoverService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    bool IsShown() const;
    std::string ShownText() const;

private:
    void OnInteractionHover(const HoverContext& context);
    void OnInteractionDeHover();

    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> text;
    InteractionHoverService* _interactionHoverService = nullptr;
    Engine::ScopedConnection _hoverConnection;
    Engine::ScopedConnection _dehoverConnection;
};
