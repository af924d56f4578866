#pragma once
// The rules of asking the player, once, to rate the game: after the quest-complete pop-up of the configured
// quest closes, or the configured delay after the player leaves the hub (each switched on by the remote
// configuration), or straight to the platform's prompt from a world object. Whichever comes first marks the
// prompt as shown in the player record, and nothing asks again. Scene component bound by
// RateUsServiceInstaller; main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <optional>

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class PlayerLocalDataManager;
class Quest;
class QuestCompletePopUp;

class RateUsService final : public Engine::Behaviour
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem, PlayerLocalDataManager* playerLocalDataManager);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnQuestPopUpClosed(Quest& quest);
    void OnAgentLeaveHubArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    // Raises OnShowRateUs unless the prompt was shown; marks nothing.
    void ShowRateUs();
    // Straight to the platform's rating prompt, once.
    void WorldRateUs();

    bool IsWaiting() const { return _coroutine.has_value() && !_waitEnded; }
    bool WasShown() const;

    Engine::Event<> OnShowRateUs;

private:
    Engine::Routine RateUsCoroutine(float seconds);
    void ShowOnceAndMark();

    AreaZoneType hubZone;
    CheckAgentType playerAgentType;
    Engine::Ref<QuestCompletePopUp> questCompletePopUp;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    std::optional<Engine::RoutineHandle> _coroutine;
    bool _waitEnded = false;
    AreaEventCallback _leaveHub;
    Engine::ScopedConnection _popUpClosed;
};
