#include "QuestSystem/Awards/SaveAwardDisableObject.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(SaveAwardDisableObject)

void SaveAwardDisableObject::Serialize(Engine::Archive& archive)
{
    archive.Field("_objectsToDisable", _objectsToDisable);
}

void SaveAwardDisableObject::OnTaskActivated(QuestTask&, bool fromSaveFile)
{
    if (!fromSaveFile)
        return;
    // The objects are held by reference: one destroyed before the second is up is simply skipped.
    GetRuntime().Tweens().DelayedCall(
        HideDelay,
        [objects = _objectsToDisable]
        {
            for (const Engine::Ref<Engine::GameObject>& object : objects)
                if (object)
                    object->SetActive(false);
        },
        true);
}
