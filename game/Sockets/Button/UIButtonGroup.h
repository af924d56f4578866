#pragma once
// Turns several paw buttons into a one-of-many selector: the selected button is held down, shows the active
// material and its category panel; pressing another releases it and selects that one. Built from scene data;
// main thread, in its buttons' Press events.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <vector>

namespace Engine
{
class Material;
class Renderer;
} // namespace Engine

namespace Velmora::VR
{

class UIButton;

// One button of a group with its look.
struct UIButtonContainer
{
    Engine::Ref<UIButton> Button;
    Engine::Ref<Engine::Renderer> Renderer;
    bool ChangeMaterial = true;
    bool OtherMaterialGroup = false;
    Engine::Ref<Engine::Transform> CategoryRoot;
    void Serialize(Engine::Archive& archive);
};

class UIButtonGroup final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnPress(UIButton& button);
    void ChangeMaterial(const UIButtonContainer& container, bool pressed);
    void ChangeCategory(const UIButtonContainer& container, bool pressed);

    // The selected button, or null before start.
    UIButton* Selected() const;

private:
    const UIButtonContainer* Find(const UIButton& button) const;
    void Select(const UIButtonContainer& container, bool selected);

    int _defaultButtonID = 0;
    std::vector<UIButtonContainer> _buttons;
    Engine::AssetPath _activeMaterial;
    Engine::AssetPath _inactiveMaterial;
    Engine::AssetPath _activeMaterialOther;
    Engine::AssetPath _inactiveMaterialOther;
    int _materialID = 0;
    std::shared_ptr<Engine::Material> _active;
    std::shared_ptr<Engine::Material> _inactive;
    std::shared_ptr<Engine::Material> _activeOther;
    std::shared_ptr<Engine::Material> _inactiveOther;
    int _lastButton = -1;
    std::vector<Engine::ScopedConnection> _presses;
};

} // namespace Velmora::VR
