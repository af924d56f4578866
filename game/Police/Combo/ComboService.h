#pragma once
// Scores the bird's mayhem. Once the stars reach the remote MayhemStars (and the remote MayhemQuest, if any, is
// done) a combo runs: every hit a combo source reports scores its points times the multiplier, which then
// grows towards the record's cap and lasts for the record's duration after the last hit. Stars back at 0 end
// the combo (escaped), the bird's final death ends it (caught); each end stores a better high score in the
// player record. A death reloads the town itself unless a result screen is there to take the end over (that
// screen resets the combo and brings the fresh town on Continue). One per scene context, bound by
// ComboServiceInstaller; main thread only.

#include "engine/core/Event.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/di/Lifecycle.h"

#include <map>
#include <string>

struct ComboEntity;
class ComboRecord;
class CoroutineService;
class IMayhemRibbon;
class IReviveFailSource;
class MultiplierRecord;
class PlayerLocalDataManager;
class RecordService;
class SceneLoadingService;
class WantedSystem;

// One scored hit, for the HUD: the points it earned after the multiplier, and the source's icon path.
struct ComboViewContext
{
    int Points = 0;
    std::string Sprite;
};

// The end of a combo. HighScore is the best stored before this combo ended; ComboDictionary is a copy of the
// hits per source id, so it stays whole after the service resets.
struct ComboContext
{
    int CurrentPoints = 0;
    int HighScore = 0;
    bool PlayerDeath = false;
    std::map<std::string, int> ComboDictionary;
};

class ComboService final : public Engine::IInitializable, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable>;

    static constexpr const char* COMBO_COROUTINE_ID = "Combo";

    // Scene services may be absent (tests, scenes without the police); the service then does what it can.
    void Construct(WantedSystem* wantedSystem, PlayerLocalDataManager* playerLocalDataManager,
                   SceneLoadingService* sceneLoadingService, CoroutineService* coroutineService,
                   IMayhemRibbon* uiFacade, RecordService* recordService, IReviveFailSource* reviveService);
    void Initialize() override;
    void Dispose() override;

    int Points() const { return _points; }
    float Multipliers() const { return _multipliers; }
    bool IsStarted() const { return _started; }
    bool IsMultiplierActive() const { return _comboMultiplierActive; }

    // One hit by the player; ignored while no combo runs.
    void Combo(const ComboEntity& comboEntity);
    void EndCombo(bool playerDeath);
    // Clears points, multiplier and counts; a running combo and its timer go on.
    void Reset();
    // The mayhem result screen announces itself here while it lives.
    void SetResultScreen(bool present) { _resultScreen = present; }
    int GetComboAmount(const ComboRecord& comboRecord) const;
    int GetComboAmount(const std::string& recordId) const;

    void OnWantedLevelChanged(int previous, int current);
    void OnMaxLevelReached();
    void OnPlayerDeath();

    Engine::Event<const ComboViewContext&> OnCombo;
    Engine::Event<const ComboContext&> OnEnded;
    // The HUD bar's fill: seconds left on the multiplier times 0.25, once per frame while the timer runs.
    Engine::Event<float> OnMultiplierTick;
    Engine::Event<> OnMultiplierEnded;

private:
    Engine::Routine MultiplierDuration();
    void ShowRibbon(bool show);

    int _points = 0;
    float _multipliers = 1.0f;
    std::map<std::string, int> _comboDictionary;
    bool _started = false;
    float _multiplierDuration = 0.0f; // seconds left on the timer
    bool _comboMultiplierActive = false;
    bool _resultScreen = false;
    const MultiplierRecord* _multipliersRecord = nullptr;

    Engine::Ref<WantedSystem> _wantedSystem;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    Engine::Ref<SceneLoadingService> _sceneLoadingService;
    Engine::Ref<CoroutineService> _coroutineService;
    Engine::InterfaceRef<IMayhemRibbon> _uiFacade;
    RecordService* _recordService = nullptr;
    IReviveFailSource* _reviveService = nullptr;
    Engine::ScopedConnection _wantedConnection;
    Engine::ScopedConnection _maxLevelConnection;
    Engine::ScopedConnection _deathConnection;
};
