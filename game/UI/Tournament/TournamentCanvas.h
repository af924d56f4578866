/*
 * Declares the ranking screen in three layers: plain values for one row, a component that draws
 * one row, and the canvas that holds the rows and the services behind them. The canvas keeps its
 * rows in one vector that callers can read, while its score and timer tasks each take a
 * cancellation token. Engine and service types are only forward declared, but the rank style
 * header is included because styles are held here by value.
 */
#pragma once
// The tournament's ranking: pauses the game and shows the top ten, the player's own place and score
// (also as a row under the list when outside the top ten), the best mayhem score and one countdown to
// the reset. Asks for a first name, offers a rename, and closes when the connection drops or the
// countdown runs out (reloading the town when the bird is dead). Other players' names are shown as
// written, never as markup. A scene component; main thread only.

#include "UI/Tournament/TournamentRankStyleRecord.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/time/DateTime.h"
#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class CanvasGroup;
class GameObject;
class Image;
class Text;
class VerticalLayoutGroup;
} // namespace Engine
namespace Platform
{
struct TournamentRecordList;
}
namespace Skyvarn::Server::Core
{
class SessionManager;
}
class CustomButton;
class PauseLogic;
class PlayerHealth;
class PlayerLocalDataManager;
class RecordService;
class SateliteService;
class SceneLoadingService;
class TournamentRewardService;
class TournamentService;
class UsernameService;

// The values are already text, so a row needs no number formatting of its own. RankStyle is a
// copy, which keeps a context valid whatever happens to the record it came from.
struct PlayerViewContext
{
    std::string Rank;
    std::string Username;
    std::string Score;
    bool Player = false;
    TournamentRankStyle RankStyle;
};

class ScoreView final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void SetView(const PlayerViewContext& context);
    void Disable();

private:
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Image> placementImage;
    Engine::Ref<Engine::Text> usernamerText;
    Engine::Ref<Engine::Text> placementText;
    Engine::Ref<Engine::Text> pointText;
    Engine::Color playerColor{1.0f, 0.85f, 0.3f, 1.0f};
    Engine::Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};
};

class TournamentCanvas final : public Engine::Behaviour
{
public:
    // Nothing in the types ties scoreViews to this number: that list is a vector with its own
    // size, so code that walks the rows has to respect both limits.
    static constexpr int RecordsShown = 10;

    // The canvas borrows these pointers and never frees them. Each is null until this call, so it
    // has to come before any work that needs a service.
    void Construct(TournamentRewardService* tournamentRewardService, TournamentService* tournamentService,
                   SceneLoadingService* sceneLoadingService, PlayerHealth* playerHealth,
                   Skyvarn::Server::Core::SessionManager* sessionManager,
                   PlayerLocalDataManager* playerLocalDataManager, UsernameService* usernameService,
                   SateliteService* sateliteService, RecordService* recordService, PauseLogic* pause);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Open();
    void Close();
    void UpdateData();
    void RenameUsername();
    void ShowRewardPreview();
    bool IsOpen() const { return _open; }
    bool IsLoading() const { return _loading; }
    // Hands out the live vector, not a copy. Changing the rows can invalidate references into it,
    // so copy what must outlast an update.
    const std::vector<PlayerViewContext>& Contexts() const { return _contexts; }

private:
    void CancelToken();
    // The token is taken by value, so it lives in the coroutine's own frame across each wait.
    Engine::Task<> SetScoreAsync(Engine::CancellationToken token);
    Engine::Task<> SetTimerDataAsync(Engine::CancellationToken token);
    void SetCurrentUserInfo(const Platform::TournamentRecordList& list);
    void SetSpacing(float spacing);
    Engine::Routine Timer();

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::GameObject> loadingObject;
    Engine::Ref<Engine::Text> placementValueText;
    Engine::Ref<Engine::Text> currentScoreText;
    Engine::Ref<Engine::Text> personalBestText;
    Engine::Ref<Engine::Text> timerText;
    Engine::Ref<CustomButton> usernameRenameButton;
    Engine::Ref<CustomButton> rewardPreviewButton;
    Engine::Ref<CustomButton> closeButton;
    std::vector<Engine::Ref<ScoreView>> scoreViews;
    Engine::Ref<ScoreView> playerScoreView;
    Engine::Ref<Engine::Image> splitLine;
    Engine::Ref<Engine::VerticalLayoutGroup> layoutGroup;
    float baseSpacing = 1.03f;
    float withPlayerSpacing = 7.35f;

    TournamentRewardService* _tournamentRewardService = nullptr;
    TournamentService* _tournamentService = nullptr;
    SceneLoadingService* _sceneLoadingService = nullptr;
    PlayerHealth* _playerHealth = nullptr;
    Skyvarn::Server::Core::SessionManager* _sessionManager = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    UsernameService* _usernameService = nullptr;
    SateliteService* _sateliteService = nullptr;
    RecordService* _recordService = nullptr;
    PauseLogic* _pause = nullptr;
    std::vector<PlayerViewContext> _contexts;
    Engine::DateTime _nextReset;
    // Points at a record owned elsewhere, null until set. The fallback below is owned here and
    // starts with an empty styleMap, so GetStyle(1) on it finds no range and returns the default
    // style, without an icon.
    const TournamentRankStyleRecord* _rankStyleRecord = nullptr;
    TournamentRankStyleRecord _fallbackStyles;
    Engine::RoutineHandle _timerCoroutine;
    PlayerViewContext _deviceOwnerContext;
    // Held by pointer so that a cancelled source can be replaced with a fresh one, as a source
    // cannot be used again once cancelled.
    std::unique_ptr<Engine::CancellationTokenSource> _tokenSource;
    Engine::CancellationTokenSource _destroyed;
    // Shared so that a task holding its own copy can still read the flag after the component is
    // gone; a plain bool would vanish with it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _open = false;
    bool _loading = false;
    // Declared last, so both lists are destroyed first, before the state that their handlers may
    // use. Keeping two lists lets one be cleared without dropping the other.
    std::vector<Engine::ScopedConnection> _connections;
    std::vector<Engine::ScopedConnection> _openConnections;
};
