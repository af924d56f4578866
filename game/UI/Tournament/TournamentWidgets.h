#pragma once
// The small pieces the tournament screens share: a reward slot (skin, money or locked), a row of
// such slots laid out from a reward (never written past its last slot), the tier badge with its
// coloured top-percent text, and the turning wait indicator. Scene components; main thread only.

#include "UI/Tournament/TournamentReward.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class GameObject;
class Image;
class Text;
} // namespace Engine
class ItemSkinRepository;

class TournamentRewardIcon final : public Engine::Behaviour
{
public:
    static constexpr const char* MoneyFormat = "+{}<sprite=0>";

    void Construct(ItemSkinRepository* itemSkinRepository);
    void Serialize(Engine::Archive& archive) override;

    void SetLocked();
    void SetSkin(const ItemSkinId& skinId);
    void SetMoney(int32_t amount);

private:
    void ShowPanels(bool skin, bool money, bool locked);

    Engine::Ref<Engine::Image> skinIcon;
    Engine::Ref<Engine::Text> moneyAmount;
    Engine::Ref<Engine::GameObject> skinPanel;
    Engine::Ref<Engine::GameObject> moneyPanel;
    Engine::Ref<Engine::GameObject> lockedPanel;
    ItemSkinRepository* _itemSkinRepository = nullptr;
};

class TournamentRewardContainer final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    // Skins first, then the money in the next slot; what does not fit is left out (the money before a skin).
    void Setup(const TournamentReward& reward);

    bool hideLockedRewards = false;
    std::vector<Engine::Ref<TournamentRewardIcon>> tournamentRewardIcons;
};

class TournamentTierBadge final : public Engine::Behaviour
{
public:
    struct TierSettings
    {
        Engine::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
        Engine::Ref<Engine::Text> PercentText;
        Engine::Ref<Engine::GameObject> Badge;

        void Serialize(Engine::Archive& archive);
    };

    void Serialize(Engine::Archive& archive) override;

    void Setup(int32_t percent, int32_t index);
    void NoTier();
    bool LowestTier() const { return _currentTierIndex >= static_cast<int32_t>(tierSettings.size()) - 1; }
    int32_t CurrentTierIndex() const { return _currentTierIndex; }
    int32_t TierCount() const { return static_cast<int32_t>(tierSettings.size()); }
    // "<color=#RRGGBB>Top N%</color>" in the current tier's colour; the plain text when no tier is current.
    std::string GetTopText() const;

    std::vector<TierSettings> tierSettings;

private:
    int32_t _currentTierIndex = -1;
    int32_t _percent = 0;
};

class Spinner final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    // Turns on real time, so it keeps turning while the game is paused.
    void Update() override;

    void Show();
    void Hide();

    float speed = 10.0f; // degrees per second
};
