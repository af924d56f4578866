#pragma once
// The claim screen of a tournament reward letter: pauses the game and shows the first letter's place,
// score, reward and tier; Claim deletes that very letter on the server and only then grants its
// reward (saved at once), and asks for the tournament screen again so the next letter or the ranking
// follows. A scene component; main thread only.

#include "Server/Payloads/MailNotificationPayload.h"
#include "UI/Tournament/TournamentReward.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class CanvasGroup;
class Image;
class Text;
} // namespace Engine
class CustomButton;
class MailBoxService;
class PauseLogic;
class PlayerLocalDataManager;
class RecordService;
class Spinner;
class TournamentRankStyleRecord;
class TournamentRewardContainer;
class TournamentRewardService;
class TournamentService;
class TournamentTierBadge;

class TournamentRewardCanvas final : public Engine::Behaviour
{
public:
    void Construct(TournamentService* tournamentService, TournamentRewardService* tournamentRewardService,
                   MailBoxService* mailBoxService, RecordService* recordService, PauseLogic* pause,
                   PlayerLocalDataManager* playerLocalDataManager);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void Open();
    void Close();
    void OnShowScreen();
    void OnClaimClicked();
    bool IsOpen() const { return _open; }
    bool IsClaiming() const { return _claiming; }

    // The tier percent a letter names: its "top", else the first number in its message; -1 when none.
    static int32_t LetterPercent(const MailNotificationPayload& letter);

private:
    void CancelToken();
    Engine::Task<> UpdateTierBadgeAsync(MailNotificationPayload payload, Engine::CancellationToken token);
    Engine::Task<> ClaimAsync(Engine::CancellationToken token);

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Spinner> rankSpinner;
    Engine::Ref<Spinner> buttonSpinner;
    Engine::Ref<CustomButton> claimButton;
    Engine::Ref<Engine::Text> claimText;
    Engine::Ref<Engine::Image> positionImage;
    Engine::Ref<Engine::Text> positionText;
    Engine::Ref<Engine::Text> scoreText;
    Engine::Ref<Engine::Text> personalBestText;
    Engine::Ref<Engine::Text> youAreInText;
    Engine::Ref<Engine::Text> topText;
    Engine::Ref<TournamentTierBadge> tierBadge;
    Engine::Ref<TournamentRewardContainer> rewardContainer;

    TournamentService* _tournamentService = nullptr;
    TournamentRewardService* _tournamentRewardService = nullptr;
    MailBoxService* _mailBoxService = nullptr;
    RecordService* _recordService = nullptr;
    PauseLogic* _pause = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    TournamentReward _reward;
    // The letter shown, so the one deleted is the one whose reward is granted.
    std::optional<MailNotificationPayload> _letter;
    const TournamentRankStyleRecord* _rankStyle = nullptr;
    std::unique_ptr<Engine::CancellationTokenSource> _tokenSource;
    Engine::CancellationTokenSource _destroyed;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _open = false;
    bool _claiming = false;
    std::vector<Engine::ScopedConnection> _connections;
};
