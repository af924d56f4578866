/*
 * Remembers a target transform and hands its position to the info button on every Update. Show
 * sets the target, while Hide and Start clear it, which also ends the following. If either
 * reference is empty in Update, the button is simply not moved.
 */
#include "UI/HUD/InfoButtonService.h"

#include "UI/HUD/InfoButton.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(InfoButtonService)

void InfoButtonService::Start()
{
    _target = nullptr;
    if (InfoButton* button = _infoButton.Get())
        button->Hide();
}

void InfoButtonService::Show(ActionType actionType, Engine::Transform& target)
{
    // Only the target is noted here; the button gets its place at the next Update.
    _target = &target;
    if (InfoButton* button = _infoButton.Get())
        button->Show(actionType);
}

void InfoButtonService::Hide()
{
    _target = nullptr;
    if (InfoButton* button = _infoButton.Get())
        button->Hide();
}

void InfoButtonService::Update()
{
    Engine::Transform* target = _target.Get();
    InfoButton* button = _infoButton.Get();
    if (target != nullptr && button != nullptr)
        button->UpdatePosition(target->GetPosition());
}

void InfoButtonService::Serialize(Engine::Archive& archive)
{
    archive.Field("infoButton", _infoButton);
}
