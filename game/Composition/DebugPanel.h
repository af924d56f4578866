#pragma once
// The developers' tuning screen: six sliders with their texts edit the
// DebugService's movement and camera values while the game runs (each new value
// rounded to two decimals, halves to even), a button switches ads off and on,
// another grants and wears every weapon skin, another shows the house ad (the
// display starts once the remote configuration turns cross-promotion on, and its
// impressions are reported). It opens only when debug is on,
// and its powers work only then, so a panel shown by other means changes
// nothing. A scene component injected by its context; the buttons' clicks and
// the sliders' changes arrive on the main thread.

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <array>

class AdDisplayService;
class DebugService;
class ItemSkinService;
class PlayerHealth;
class RecordService;

namespace Engine
{
class Button;
class Image;
class Slider;
class Text;
} // namespace Engine

class DebugPanel final : public Engine::Behaviour
{
public:
    // The skin service is optional: without it UnlockAllSkins only reports that
    // it cannot grant anything.
    void Construct(DebugService& debugService, RecordService& recordService, ItemSkinService* itemSkinService,
                   PlayerHealth* playerHealth);
    void Serialize(Engine::Archive& archive) override;

    // Set-up before the first frame: hide, listen to the sliders and buttons,
    // show the service's values.
    void Start() override;
    void OnDestroy() override;

    // Shows the panel's object when debug is on; otherwise nothing.
    void Open();
    // Flips the ads switch; adsImage turns red when ads have just been turned
    // off, green when on.
    void AdsToggle();
    // Claims every weapon skin in record order and wears each; the last skin of
    // an item stays worn.
    void UnlockAllSkins();
    // Asks the actors to switch their ragdoll on or off (DebugService::OnRagdollToggle).
    void ToggleRagdoll();
    // Brings the bird back to life until the game has its own revive flow.
    void RevivePlayer();
    // Shows the house ad in its popup (initialising the display first when it is not), until the ad
    // policy decides when house ads appear.
    void ShowHouseAd();
    // The running house-ad display, for tests.
    const Engine::Task<>& HouseAdTask() const { return _houseAd; }

    Engine::Ref<Engine::Text> flySpeedText;
    Engine::Ref<Engine::Text> flyBoostSpeedText;
    Engine::Ref<Engine::Text> movementSpeedText;
    Engine::Ref<Engine::Text> rotationSpeedText;
    Engine::Ref<Engine::Text> rotationSpeedInScopeText;
    Engine::Ref<Engine::Text> flyBoostMarginText;
    Engine::Ref<Engine::Slider> flySpeedSlider;
    Engine::Ref<Engine::Slider> flyBoostSpeedSlider;
    Engine::Ref<Engine::Slider> movementSpeedSlider;
    Engine::Ref<Engine::Slider> rotationSpeedSlider;
    Engine::Ref<Engine::Slider> rotationSpeedInScopeSlider;
    Engine::Ref<Engine::Slider> flyBoostMarginSlider;
    Engine::Ref<Engine::Image> adsImage;
    // The controls that call Open, AdsToggle, UnlockAllSkins and hide the panel;
    // the open button lies outside the panel's object, which is hidden until it
    // opens.
    Engine::Ref<Engine::Button> openButton;
    Engine::Ref<Engine::Button> adsButton;
    Engine::Ref<Engine::Button> unlockAllSkinsButton;
    Engine::Ref<Engine::Button> ragdollButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> reviveButton;
    Engine::Ref<Engine::Button> houseAdButton;
    Engine::Ref<AdDisplayService> houseAdDisplay;
    PlayerHealth* _playerHealth = nullptr;

private:
    enum Row
    {
        FlySpeed,
        FlyBoostSpeed,
        MovementSpeed,
        RotationSpeed,
        RotationSpeedInScope,
        FlyBoostMargin,
        RowCount,
    };

    void OnFlySpeedChange(float value) { OnRowChange(FlySpeed, value); }
    void OnFlyBoostSpeedChange(float value) { OnRowChange(FlyBoostSpeed, value); }
    void OnMovementSpeedChange(float value) { OnRowChange(MovementSpeed, value); }
    void OnRotationSpeedChange(float value) { OnRowChange(RotationSpeed, value); }
    void OnRotationSpeedInScopeChange(float value) { OnRowChange(RotationSpeedInScope, value); }
    void OnFlyBoostMarginChange(float value) { OnRowChange(FlyBoostMargin, value); }

    void OnRowChange(Row row, float value);
    void WriteText(Row row, float value);
    Engine::Slider* SliderOf(Row row) const;
    Engine::Text* TextOf(Row row) const;
    void SetServiceValue(Row row, float value);
    float ServiceValue(Row row) const;
    void Close();
    void Listen(Engine::Ref<Engine::Button>& button, void (DebugPanel::*action)());

    Engine::Task<> StartHouseAdsAsync(Engine::CancellationToken token);
    Engine::Task<> ShowHouseAdAsync();
    Engine::Task<> ReportImpressionAsync();

    DebugService* _debugService = nullptr;
    Engine::CancellationTokenSource _houseAdLife;
    Engine::Task<> _houseAdStart, _houseAd;
    std::vector<Engine::Task<>> _impressions;
    Engine::ScopedConnection _houseAdDisplayed;
    ItemSkinService* _itemSkinService = nullptr;
    RecordService* _recordService = nullptr;

    std::vector<Engine::ScopedConnection> _buttonConnections;
    std::array<Engine::ScopedConnection, RowCount> _sliderConnections{};
};
