#include "UI/HUD/InfoButton.h"

#include "UI/Component/CustomButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Image.h"

BIRDTOWN_REGISTER_COMPONENT(InfoButton)

void InfoButton::ActionSprite::Serialize(Engine::Archive& archive)
{
    archive.Field("Sprite", Sprite);
    archive.Field("ActionType", ActionType);
}

void InfoButton::Awake()
{
    if (CustomButton* button = _customButton.Get())
        button->GetGameObject().SetActive(false);
}

void InfoButton::SetSprite(ActionType actionType)
{
    Engine::Image* icon = _icon.Get();
    if (icon == nullptr)
        return;
    for (const ActionSprite& entry : _actionSprites)
        if (entry.ActionType == actionType)
        {
            if (!entry.Sprite.Empty())
                icon->SetSprite(Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(entry.Sprite.Path));
            return;
        }
}

void InfoButton::Show(ActionType actionType)
{
    SetSprite(actionType);
    if (CustomButton* button = _customButton.Get())
        button->Show();
}

void InfoButton::Hide()
{
    if (CustomButton* button = _customButton.Get())
        button->Hide();
}

void InfoButton::UpdatePosition(const Engine::Vector3& worldPos)
{
    Engine::Camera* camera = Engine::Camera::Main(GetRuntime());
    if (camera == nullptr)
        return;
    GetTransform().SetPosition(camera->WorldToScreenPoint(worldPos));
}

void InfoButton::Serialize(Engine::Archive& archive)
{
    archive.Field("customButton", _customButton);
    archive.Field("icon", _icon);
    archive.Field("actionSprites", _actionSprites);
}
