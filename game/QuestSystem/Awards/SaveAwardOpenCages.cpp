/*
 * Opens the listed cages through IRireCageLogic on a save replay, after Serialize has checked, on
 * reading, that each set reference is such a cage.
 */
#include "QuestSystem/Awards/SaveAwardOpenCages.h"

#include "QuestSystem/Tasks/IRireCageLogic.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SaveAwardOpenCages)

void SaveAwardOpenCages::Serialize(Engine::Archive& archive)
{
    archive.Field("_rireCages", _rireCages);
    // Empty references pass this check; the replay skips them, as their cast gives null.
    if (archive.IsReading())
        for (const Engine::Ref<Engine::Component>& cage : _rireCages)
            if (cage && dynamic_cast<IRireCageLogic*>(cage.Get()) == nullptr)
                archive.Fail("_rireCages", "a referenced component is not a cage");
}

void SaveAwardOpenCages::OnTaskActivated(QuestTask&, bool fromSaveFile)
{
    if (!fromSaveFile)
        return;
    for (const Engine::Ref<Engine::Component>& cage : _rireCages)
        if (auto* logic = dynamic_cast<IRireCageLogic*>(cage.Get()))
            logic->Open(true);
}
