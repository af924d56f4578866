/*
 * Merges two causes of pausing, a screen's request and lost focus, into one state, and calls Apply
 * only when the merged state changes.
 */
#include "GameSystems/PauseMenu/PauseLogic.h"

#include "GameSystems/PhysicsRunner/PhysicsRunner.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/World.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PauseLogic)

void PauseLogic::Construct(PhysicsRunner* physicsRunner, PersistentUpdateService& persistentUpdateService)
{
    _physicsRunner = physicsRunner;
    _persistentUpdateService = &persistentUpdateService;
}

void PauseLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_isPaused", _isPaused);
}

void PauseLogic::Apply(bool paused)
{
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->SetIsEnabled(!paused);
    if (_physicsRunner != nullptr)
        _physicsRunner->SetNeedToUpdatePhysics(!paused);
    GetWorld().GetTime().SetTimeScale(paused ? PausedTimeScale : 1.0f);
}

void PauseLogic::Pause()
{
    // Pauses do not nest: after two calls to Pause, one Unpause clears the request.
    if (_isPaused)
        return;
    // Taken before the flag is set, as IsPaused would be true afterwards and Apply would never
    // run.
    bool wasPaused = IsPaused();
    _isPaused = true;
    if (!wasPaused)
        Apply(true);
}

void PauseLogic::Unpause()
{
    if (!_isPaused)
        return;
    _isPaused = false;
    // If focus is lost while a screen is open and the screen then unpauses, _pausedByFocus keeps
    // the game frozen until focus returns.
    if (!IsPaused())
        Apply(false);
}

void PauseLogic::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus)
    {
        if (_pausedByFocus)
            return;
        bool wasPaused = IsPaused();
        _pausedByFocus = true;
        if (!wasPaused)
            Apply(true);
        return;
    }
    if (!_pausedByFocus)
        return;
    _pausedByFocus = false;
    if (!IsPaused())
        Apply(false);
}
