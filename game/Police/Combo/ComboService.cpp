/*
 * Runs a combo from wanted-level changes to its end. Hits add points and raise the multiplier,
 * while one timer routine counts down the time they share and drops the multiplier to 1 when it
 * runs out. Stars falling to 0 and the player's death both finish through EndCombo, which stores
 * the high score and publishes the result. Construct must come before Initialize, which subscribes
 * to the services it was given; Dispose undoes both the subscriptions and the timer.
 */
#include "Police/Combo/ComboService.h"

#include "GameSystems/CoroutineService/CoroutineService.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GameSystems/SceneLoadingService/SceneLoadingService.h"
#include "Police/Combo/ComboEntity.h"
#include "Police/Combo/ComboRecord.h"
#include "Police/Combo/IMayhemRibbon.h"
#include "Police/Combo/IReviveFailSource.h"
#include "Police/Combo/MultiplierRecord.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

void ComboService::Construct(WantedSystem* wantedSystem, PlayerLocalDataManager* playerLocalDataManager,
                             SceneLoadingService* sceneLoadingService, CoroutineService* coroutineService,
                             IMayhemRibbon* uiFacade, RecordService* recordService, IReviveFailSource* reviveService)
{
    _wantedSystem = wantedSystem;
    _playerLocalDataManager = playerLocalDataManager;
    _sceneLoadingService = sceneLoadingService;
    _coroutineService = coroutineService;
    _uiFacade = uiFacade;
    _recordService = recordService;
    _reviveService = reviveService;
}

void ComboService::Initialize()
{
    // Without a record service the record stays null, and Combo then works with a duration of 0
    // and a cap of 1.
    if (_recordService != nullptr)
        _multipliersRecord = _recordService->MultiplierRecord();
    if (WantedSystem* wanted = _wantedSystem.Get())
    {
        _wantedConnection = wanted->OnWantedLevelChanged.Subscribe([this](int previous, int current)
                                                                   { OnWantedLevelChanged(previous, current); });
        _maxLevelConnection = wanted->OnMaxWantedLevelReached.Subscribe([this] { OnMaxLevelReached(); });
    }
    if (_reviveService != nullptr)
        _deathConnection = _reviveService->ReviveFailed().Subscribe([this] { OnPlayerDeath(); });
}

void ComboService::Dispose()
{
    // The timer routine runs on the scene's routine service and reads this service: it must not outlive it.
    if (CoroutineService* routines = _coroutineService.Get())
        routines->RemoveCoroutine(COMBO_COROUTINE_ID);
    // A removed routine never reaches its own line that clears this flag, so it is cleared here.
    _comboMultiplierActive = false;
    _wantedConnection.Reset();
    _maxLevelConnection.Reset();
    _deathConnection.Reset();
}

void ComboService::ShowRibbon(bool show)
{
    if (IMayhemRibbon* facade = _uiFacade.Get())
        show ? facade->ShowMayhemRibbon() : facade->HideMayhemRibbon();
}

void ComboService::OnWantedLevelChanged(int previous, int current)
{
    const RemoteGameConfig& config = BrisvaneConfig::remoteConfig;
    // Stands above the quest check, so the ribbon is hidden even while the quest blocks combos.
    // With a top level of 5, a change from 5 to 4 hides it.
    if (config.UseLegacyBalance)
        if (WantedSystem* wanted = _wantedSystem.Get();
            wanted != nullptr && previous >= wanted->MaxLevel() && current < wanted->MaxLevel())
            ShowRibbon(false);
    // Before the gating quest is done no combo starts or ends.
    if (!config.MayhemQuest.empty() && (_playerLocalDataManager == nullptr ||
                                        !_playerLocalDataManager->Data().CompletedQuests.contains(config.MayhemQuest)))
        return;
    // Once started, further star changes above 0 leave the combo running, even below MayhemStars:
    // with a threshold of 3, going 3, 2, 3 is still one combo.
    if (current >= config.MayhemStars && !_started)
    {
        // A new combo scores from nothing; the last one's total and counts stayed readable until now.
        _points = 0;
        _comboDictionary.clear();
        _started = true;
    }
    if (current == 0 && previous >= 1 && _started)
        EndCombo(false);
}

void ComboService::OnMaxLevelReached()
{
    ShowRibbon(true);
}

void ComboService::Combo(const ComboEntity& comboEntity)
{
    if (!_started)
        return;
    // Each hit refills the time instead of adding to it, and a running timer picks the new value
    // up, so one routine serves a whole chain of hits.
    _multiplierDuration = _multipliersRecord != nullptr ? _multipliersRecord->MultiplierDuration() : 0.0f;
    ++_comboDictionary[comboEntity.Id];
    if (!_comboMultiplierActive)
    {
        if (CoroutineService* routines = _coroutineService.Get())
            routines->AddCoroutine(COMBO_COROUTINE_ID, MultiplierDuration());
    }
    // The product in single precision, rounded half to even on its double widening.
    const float product = _multipliers * static_cast<float>(comboEntity.Points);
    // At x1.5, 15 points make 22.5 and earn 22, while 25 points make 37.5 and earn 38.
    const int earned = static_cast<int>(std::nearbyint(static_cast<double>(product)));
    _points += earned;
    OnCombo.Invoke(ComboViewContext{earned, comboEntity.Sprite});
    const float cap = _multipliersRecord != nullptr ? _multipliersRecord->MaxMultiplier() : 1.0f;
    // Raised after scoring, so a hit never profits from its own step, and OnCombo listeners still
    // read the multiplier that earned the points. At x1 with a step of 0.5, the first hit scores
    // at x1 and the next at x1.5, unless the cap is lower.
    _multipliers = std::min(_multipliers + comboEntity.Multiplier, cap);
}

// Counts the shared time down once per frame. Only running out resets the multiplier here; a timer
// removed from outside stops without raising OnMultiplierEnded.
Engine::Routine ComboService::MultiplierDuration()
{
    _comboMultiplierActive = true;
    CoroutineService* routines = _coroutineService.Get();
    while (_multiplierDuration > 0.0f)
    {
        _multiplierDuration -= routines != nullptr ? routines->GetWorld().GetTime().DeltaTime() : 0.0f;
        // Sent after the subtraction, so 2 seconds left give 0.5 and the last tick is zero or
        // slightly below.
        OnMultiplierTick.Invoke(_multiplierDuration * 0.25f);
        Engine::WaitForNextFrame nextFrame;
        co_await nextFrame;
    }
    _multipliers = 1.0f;
    _comboMultiplierActive = false;
    OnMultiplierEnded.Invoke();
    // Stopping itself: the routine is torn down once this step returns.
    if (CoroutineService* service = _coroutineService.Get())
        service->RemoveCoroutine(COMBO_COROUTINE_ID);
}

// Points and counts are left in place, so they can still be read after the end; the next start or
// Reset clears them.
void ComboService::EndCombo(bool playerDeath)
{
    ShowRibbon(false);
    if (CoroutineService* routines = _coroutineService.Get())
        routines->RemoveCoroutine(COMBO_COROUTINE_ID);
    _comboMultiplierActive = false;
    // The next combo starts at x1, not with the multiplier this one built.
    _multipliers = 1.0f;
    ComboContext context;
    context.CurrentPoints = _points;
    // Read before the save below, so listeners can compare the new points with the old best. An
    // equal score is not saved again.
    context.HighScore = _playerLocalDataManager != nullptr ? _playerLocalDataManager->Data().HighScore : 0;
    context.PlayerDeath = playerDeath;
    context.ComboDictionary = _comboDictionary;
    if (_playerLocalDataManager != nullptr && context.HighScore < _points)
        _playerLocalDataManager->SaveHighScore(_points);
    // Cleared before the event, so listeners see no running combo and a hit reported from one of
    // them is ignored.
    _started = false;
    OnEnded.Invoke(context);
}

void ComboService::OnPlayerDeath()
{
    if (_started)
    {
        // Runs before the result screen check, so the score is stored and OnEnded raised whichever
        // side reloads the town.
        EndCombo(true);
        // The result screen shows the combo, sends its score, resets it and reloads the town on Continue.
        if (_resultScreen)
            return;
        Reset();
    }
    // The town starts over, with or without a combo.
    if (SceneLoadingService* loading = _sceneLoadingService.Get())
        loading->LoadScene(SceneLoadingService::SceneType::TownScene);
}

void ComboService::Reset()
{
    _points = 0;
    _multipliers = 1.0f;
    _comboDictionary.clear();
}

int ComboService::GetComboAmount(const ComboRecord& comboRecord) const
{
    return GetComboAmount(comboRecord.Id());
}

// Uses find because indexing would insert a zero entry for an id that was never hit; such an id
// simply counts 0.
int ComboService::GetComboAmount(const std::string& recordId) const
{
    auto it = _comboDictionary.find(recordId);
    return it != _comboDictionary.end() ? it->second : 0;
}
