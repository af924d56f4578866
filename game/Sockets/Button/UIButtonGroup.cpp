/*
 * Makes a set of buttons behave as a radio group: one entry is selected at a time, held down,
 * shown with the active material and given its category objects. Start loads the materials,
 * subscribes to each button's Press, switches the entries off and then selects the default. After
 * that OnPress moves the selection, with _lastButton holding its index in _buttons, or a negative
 * value for none. Since Find returns pointers into _buttons and OnPress derives the index from
 * them, the list must not be resized while they are in use.
 */
#include "Sockets/Button/UIButtonGroup.h"

#include "Sockets/Button/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(UIButtonGroup)

void UIButtonContainer::Serialize(Engine::Archive& archive)
{
    archive.Field("Button", Button);
    archive.Field("Renderer", Renderer);
    archive.Field("ChangeMaterial", ChangeMaterial);
    archive.Field("OtherMaterialGroup", OtherMaterialGroup);
    archive.Field("CategoryRoot", CategoryRoot);
}

void UIButtonGroup::Serialize(Engine::Archive& archive)
{
    archive.Field("_defaultButtonID", _defaultButtonID);
    archive.Field("_buttons", _buttons);
    archive.Field("_activeMaterial", _activeMaterial);
    archive.Field("_inactiveMaterial", _inactiveMaterial);
    archive.Field("_activeMaterialOther", _activeMaterialOther);
    archive.Field("_inactiveMaterialOther", _inactiveMaterialOther);
    archive.Field("_materialID", _materialID);
}

void UIButtonGroup::Start()
{
    Engine::RenderAssets& assets = Engine::RenderWorld::Of(GetRuntime()).Assets();
    // An empty path means no material and loads nothing.
    auto load = [&](const Engine::AssetPath& path) { return path.Empty() ? nullptr : assets.LoadMaterial(path.Path); };
    _active = load(_activeMaterial);
    _inactive = load(_inactiveMaterial);
    _activeOther = load(_activeMaterialOther);
    _inactiveOther = load(_inactiveMaterialOther);
    for (size_t i = 0; i < _buttons.size(); ++i)
    {
        UIButton* button = _buttons[i].Button.Get();
        if (button == nullptr)
            continue;
        // Find returns the first entry for a button, so a different address marks this entry as a
        // repeat. Subscribing again would handle each press twice.
        if (Find(*button) != &_buttons[i])
        {
            // Listed twice: the first entry stands, the button is handled once.
            Engine::Log::Error("[UIButtonGroup] button {} is listed twice", button->GetGameObject().GetName());
            continue;
        }
        // The callback captures this, so the connection is kept in _presses and dropped in
        // OnDestroy.
        _presses.push_back(button->Press.Subscribe([this](UIButton& pressed) { OnPress(pressed); }));
        button->SetForcePressed(false);
        // Puts the entry's material and category in the off state, whatever the scene was saved
        // with.
        Select(_buttons[i], false);
    }
    // A negative default leaves nothing selected. The sign is tested before the cast, which would
    // turn -1 into a huge index.
    if (_defaultButtonID >= 0 && static_cast<size_t>(_defaultButtonID) < _buttons.size() &&
        _buttons[_defaultButtonID].Button.Get() != nullptr)
    {
        // Selected directly rather than through a press, so the Press listeners of the default
        // button do not run at start.
        Select(_buttons[_defaultButtonID], true);
        _lastButton = _defaultButtonID;
    }
}

void UIButtonGroup::OnDestroy()
{
    // Ends the subscriptions, so a button that outlives the group no longer calls into it.
    _presses.clear();
}

const UIButtonContainer* UIButtonGroup::Find(const UIButton& button) const
{
    for (const UIButtonContainer& container : _buttons)
        if (container.Button.Get() == &button)
            return &container;
    return nullptr;
}

UIButton* UIButtonGroup::Selected() const
{
    // Null when nothing is selected, and also when the selected entry's button no longer exists.
    return _lastButton >= 0 ? _buttons[_lastButton].Button.Get() : nullptr;
}

// Holding the button down with SetForcePressed also makes it ignore touches, so the selected
// button stays in until another is chosen. Material and category are updated even if the button is
// gone.
void UIButtonGroup::Select(const UIButtonContainer& container, bool selected)
{
    if (UIButton* button = container.Button.Get(); button != nullptr && selected)
        button->SetForcePressed(true);
    else if (button != nullptr)
        button->SetForcePressed(false);
    ChangeMaterial(container, selected);
    ChangeCategory(container, selected);
}

void UIButtonGroup::OnPress(UIButton& button)
{
    const UIButtonContainer* pressed = Find(button);
    if (pressed == nullptr)
    {
        Engine::Log::Error("[UIButtonGroup] button {} is not in the group", button.GetGameObject().GetName());
        return;
    }
    // The old entry goes off before the new one goes on. If both share a CategoryRoot it ends up
    // active; in the reverse order it would end up hidden, and pressing the selected entry again
    // would deselect it.
    if (_lastButton >= 0)
        Select(_buttons[_lastButton], false);
    Select(*pressed, true);
    // The distance from the start of the array is the index: the third entry gives 2.
    _lastButton = static_cast<int>(pressed - _buttons.data());
}

void UIButtonGroup::ChangeMaterial(const UIButtonContainer& container, bool pressed)
{
    Engine::Renderer* renderer = container.Renderer.Get();
    if (!container.ChangeMaterial || renderer == nullptr)
        return;
    // Works on a copy of the material list, so the other slots keep their materials when the list
    // is set back.
    std::vector<std::shared_ptr<Engine::Material>> materials = renderer->SharedMaterials();
    // With two materials the valid ids are 0 and 1; an id of 2 is logged and the renderer stays
    // unchanged.
    if (_materialID < 0 || static_cast<size_t>(_materialID) >= materials.size())
    {
        Engine::Log::Error("[UIButtonGroup] material {} is out of the renderer's {}", _materialID, materials.size());
        return;
    }
    // OtherMaterialGroup picks the pair and pressed picks the material within it.
    materials[_materialID] =
        container.OtherMaterialGroup ? (pressed ? _activeOther : _inactiveOther) : (pressed ? _active : _inactive);
    renderer->SetSharedMaterials(std::move(materials));
}

void UIButtonGroup::ChangeCategory(const UIButtonContainer& container, bool pressed)
{
    // The category is optional: an entry without a root changes only its button and material.
    if (Engine::Transform* root = container.CategoryRoot.Get())
        root->GetGameObject().SetActive(pressed);
}

} // namespace Velmora::VR
