/*
 * Draws rewards, tier badges and a wait indicator from data handed in by the screens.
 * TournamentRewardContainer spreads a TournamentReward over its icons, and an icon shows one of
 * its skin, money and locked panels. TournamentTierBadge keeps the percent and index given to
 * Setup, and GetTopText builds its text from them, so Setup has to run first. References left
 * unset are skipped rather than treated as errors.
 */
#include "UI/Tournament/TournamentWidgets.h"

#include "Weapons/Repositories/ItemSkinRepository/ItemSkinEntity.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRepository.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(TournamentRewardIcon)
BIRDTOWN_REGISTER_COMPONENT(TournamentRewardContainer)
BIRDTOWN_REGISTER_COMPONENT(TournamentTierBadge)
BIRDTOWN_REGISTER_COMPONENT(Spinner)

namespace
{
void ShowObject(const Engine::Ref<Engine::GameObject>& object, bool shown)
{
    if (Engine::GameObject* target = object.Get())
        target->SetActive(shown);
}

// A channel as two hex digits: times 255, halves to even, held to 0..255.
int Channel(float value)
{
    // 0.5 gives 127.5 and rounds to 128; 1.2 gives 306 and is held to 255, so the value fits two
    // hex digits.
    return static_cast<int>(std::clamp(std::nearbyint(value * 255.0f), 0.0f, 255.0f));
}
} // namespace

void TournamentRewardIcon::Construct(ItemSkinRepository* itemSkinRepository)
{
    _itemSkinRepository = itemSkinRepository;
}

void TournamentRewardIcon::Serialize(Engine::Archive& archive)
{
    archive.Field("skinIcon", skinIcon);
    archive.Field("moneyAmount", moneyAmount);
    archive.Field("skinPanel", skinPanel);
    archive.Field("moneyPanel", moneyPanel);
    archive.Field("lockedPanel", lockedPanel);
}

// Sets all three panels on each call, so a slot reused for another kind of reward keeps nothing of
// the old one on show.
void TournamentRewardIcon::ShowPanels(bool skin, bool money, bool locked)
{
    ShowObject(skinPanel, skin);
    ShowObject(moneyPanel, money);
    ShowObject(lockedPanel, locked);
}

void TournamentRewardIcon::SetLocked()
{
    ShowPanels(false, false, true);
}

void TournamentRewardIcon::SetSkin(const ItemSkinId& skinId)
{
    // The panel is switched before the lookup, so a skin with no entity, icon path or sprite still
    // shows the panel, with whatever image it had.
    ShowPanels(true, false, false);
    if (_itemSkinRepository == nullptr)
        return;
    ItemSkinEntity* skin = _itemSkinRepository->Get(skinId);
    if (Engine::Image* image = skinIcon.Get(); image != nullptr && skin != nullptr && !skin->Icon.empty())
        if (auto loaded = Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(skin->Icon))
            image->SetSprite(std::move(loaded));
}

void TournamentRewardIcon::SetMoney(int32_t amount)
{
    ShowPanels(false, true, false);
    if (Engine::Text* text = moneyAmount.Get())
        text->SetText(fmt::format(MoneyFormat, amount));
}

void TournamentRewardContainer::Serialize(Engine::Archive& archive)
{
    archive.Field("hideLockedRewards", hideLockedRewards);
    archive.Field("tournamentRewardIcons", tournamentRewardIcons);
}

void TournamentRewardContainer::Setup(const TournamentReward& reward)
{
    const size_t slots = tournamentRewardIcons.size();
    for (size_t i = 0; i < slots; ++i)
    {
        TournamentRewardIcon* icon = tournamentRewardIcons[i].Get();
        // An unset slot still uses up its position: the skin due there is not moved to the next
        // one.
        if (icon == nullptr)
            continue;
        if (i < reward.SkinIds.size())
        {
            icon->GetGameObject().SetActive(true);
            icon->SetSkin(reward.SkinIds[i]);
        }
        else
        {
            icon->GetGameObject().SetActive(!hideLockedRewards);
            icon->SetLocked();
        }
    }
    // Money follows the last skin: 2 skins on 4 slots put it in slot 2 and leave slot 3 locked,
    // while 4 skins leave no room for it. The loop may have switched that slot off, hence the
    // SetActive below.
    const size_t moneySlot = reward.SkinIds.size();
    if (reward.MoneyAmount >= 1 && moneySlot < slots)
        if (TournamentRewardIcon* icon = tournamentRewardIcons[moneySlot].Get())
        {
            icon->GetGameObject().SetActive(true);
            icon->SetMoney(reward.MoneyAmount);
        }
}

void TournamentTierBadge::TierSettings::Serialize(Engine::Archive& archive)
{
    archive.Field("Color", Color);
    archive.Field("PercentText", PercentText);
    archive.Field("Badge", Badge);
}

void TournamentTierBadge::Serialize(Engine::Archive& archive)
{
    archive.Field("tierSettings", tierSettings);
}

// The percent goes to every tier's text, but only the badge at index is shown. An index outside
// the list shows no badge and makes GetTopText answer without colour.
void TournamentTierBadge::Setup(int32_t percent, int32_t index)
{
    _currentTierIndex = index;
    _percent = percent;
    for (size_t k = 0; k < tierSettings.size(); ++k)
    {
        ShowObject(tierSettings[k].Badge, static_cast<int32_t>(k) == index);
        if (Engine::Text* text = tierSettings[k].PercentText.Get())
            text->SetText(fmt::format("{}%", percent));
    }
}

void TournamentTierBadge::NoTier()
{
    for (size_t k = 0; k < tierSettings.size(); ++k)
    {
        ShowObject(tierSettings[k].Badge, k + 1 == tierSettings.size());
        if (Engine::Text* text = tierSettings[k].PercentText.Get())
            text->SetText("-");
    }
}

std::string TournamentTierBadge::GetTopText() const
{
    // Before Setup the index is -1 and the percent 0, which gives Top 0%.
    if (_currentTierIndex < 0 || _currentTierIndex >= static_cast<int32_t>(tierSettings.size()))
        return fmt::format("Top {}%", _percent);
    // Alpha is left out of the tag. Red 1, green 0.5 and blue 0 give FF8000.
    const Engine::Color& color = tierSettings[static_cast<size_t>(_currentTierIndex)].Color;
    return fmt::format("<color=#{:02X}{:02X}{:02X}>Top {}%</color>", Channel(color.r), Channel(color.g),
                       Channel(color.b), _percent);
}

void Spinner::Serialize(Engine::Archive& archive)
{
    archive.Field("speed", speed);
}

void Spinner::Update()
{
    Engine::Transform& transform = GetTransform();
    // The step is added to the present rotation, so Hide and Show resume at the angle reached. A
    // speed of 90 and a frame of 0.02 seconds turn it by 1.8 degrees.
    float degrees = speed * GetRuntime().GetTime().UnscaledDeltaTime();
    transform.SetLocalRotation(transform.GetLocalRotation() *
                               Engine::AngleAxis(degrees, Engine::Vector3(0.0f, 0.0f, 1.0f)));
}

void Spinner::Show()
{
    GetGameObject().SetActive(true);
}

void Spinner::Hide()
{
    GetGameObject().SetActive(false);
}
