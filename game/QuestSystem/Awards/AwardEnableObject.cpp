/*
 * Switches lists of scene objects on or off at two points of a task's life, its activation and its
 * award. Both go through SetAllActive, which skips empty references.
 */
#include "QuestSystem/Awards/AwardEnableObject.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AwardEnableObject)

namespace
{
void SetAllActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::GameObject>& object : objects)
        if (object)
            object->SetActive(active);
}
} // namespace

void AwardEnableObject::Serialize(Engine::Archive& archive)
{
    archive.Field("_onActivatedEnableObjects", _onActivatedEnableObjects);
    archive.Field("_onActivatedDisableObjects", _onActivatedDisableObjects);
    archive.Field("_onSaveTaskActivatedDisableObjects", _onSaveTaskActivatedDisableObjects);
    archive.Field("_onCompletedEnableObjects", _onCompletedEnableObjects);
    archive.Field("_onCompletedDisableObjects", _onCompletedDisableObjects);
}

void AwardEnableObject::OnTaskActivated(QuestTask&, bool fromSaveFile)
{
    // Showing comes before hiding, so an object in both lists ends up hidden. GetAward keeps the
    // same order.
    SetAllActive(_onActivatedEnableObjects, true);
    // One hide list is used, not both: an object that must vanish live and in a replay belongs in
    // both lists.
    SetAllActive(fromSaveFile ? _onSaveTaskActivatedDisableObjects : _onActivatedDisableObjects, false);
}

void AwardEnableObject::GetAward()
{
    SetAllActive(_onCompletedEnableObjects, true);
    SetAllActive(_onCompletedDisableObjects, false);
}
