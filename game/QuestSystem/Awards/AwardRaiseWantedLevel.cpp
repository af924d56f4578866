/*
 * Sets the wanted level when a task starts live and can hold it there, with GetAward releasing the
 * hold at the end.
 */
#include "QuestSystem/Awards/AwardRaiseWantedLevel.h"

#include "Police/Wanted/WantedSystem.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AwardRaiseWantedLevel)

void AwardRaiseWantedLevel::Construct(WantedSystem* wantedSystem)
{
    _wantedSystem = wantedSystem;
}

void AwardRaiseWantedLevel::Serialize(Engine::Archive& archive)
{
    archive.Field("_targetLevel", _targetLevel);
    archive.Field("_blockLevelDecreaseUntilCompleted", _blockLevelDecreaseUntilCompleted);
}

void AwardRaiseWantedLevel::OnTaskActivated(QuestTask&, bool fromSaveFile)
{
    // Leaves before the system is checked, so a replay logs no error for a missing one.
    if (fromSaveFile)
        return;
    if (_wantedSystem == nullptr)
    {
        Engine::Log::Error("[AwardRaiseWantedLevel] No wanted system to raise");
        return;
    }
    _wantedSystem->SetWantedLevel(_targetLevel);
    if (_blockLevelDecreaseUntilCompleted)
        _wantedSystem->BlockLevelDecrease(true);
}

void AwardRaiseWantedLevel::GetAward()
{
    // Lifted whatever the flag says, so a block set by something else on the same system ends here
    // too.
    if (_wantedSystem != nullptr)
        _wantedSystem->BlockLevelDecrease(false);
}
