#pragma once
// What the running tournament pays: one row per reward tier, best first, each with its badge, its
// reward and the top percentage to reach; loaded from the server each time it opens, without pausing
// the game. Scene components; main thread only.

#include "Server/Payloads/TournamentPayloads.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace Engine
{
class CanvasGroup;
class Text;
} // namespace Engine
class CustomButton;
class Spinner;
class TournamentRewardContainer;
class TournamentRewardService;
class TournamentService;
class TournamentTierBadge;

class TournamentTieredRewardContainer final : public Engine::Behaviour
{
public:
    void Construct(TournamentRewardService* tournamentRewardService);
    void Serialize(Engine::Archive& archive) override;
    void Setup(const Skyvarn::Server::Tournament::Payloads::TournamentRewardTierPayload& tier, int index);

private:
    Engine::Ref<TournamentRewardContainer> rewardContainer;
    Engine::Ref<TournamentTierBadge> tierBadge;
    Engine::Ref<Engine::Text> descriptionText;
    TournamentRewardService* _tournamentRewardService = nullptr;
};

class TournamentRewardPreviewCanvas final : public Engine::Behaviour
{
public:
    void Construct(TournamentService* tournamentService, TournamentRewardService* tournamentRewardService);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Open();
    void Close();
    bool IsOpen() const { return _open; }

private:
    void CancelToken();
    Engine::Task<> PopulateRewardTiersAsync(Engine::CancellationToken token);

    Engine::Ref<Spinner> spinner;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    std::vector<Engine::Ref<TournamentTieredRewardContainer>> rewardContainers;
    Engine::Ref<CustomButton> closeButton;
    TournamentService* _tournamentService = nullptr;
    TournamentRewardService* _tournamentRewardService = nullptr;
    std::unique_ptr<Engine::CancellationTokenSource> _tokenSource;
    Engine::CancellationTokenSource _destroyed;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _open = false;
    std::vector<Engine::ScopedConnection> _connections;
};
