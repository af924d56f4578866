/*
 * Connects a scene panel of sliders and buttons to the debug service, the skin service and the
 * house-ad display. Construct must hand over the services before Start runs; Start then subscribes
 * to the controls, copies the service's values into the sliders and may launch the house-ad
 * start-up. From there a slider change passes through OnRowChange, which rounds it and sends it to
 * both the service and the row's text. The Row enum ties everything together, as it indexes the
 * tables of formats, handlers, sliders and texts. Asynchronous work is held in task members and
 * shares one cancellation source, which OnDestroy cancels.
 */
#include "Composition/DebugPanel.h"

#include "AdsService/AdDisplayService.h"
#include "AdsService/AdDisplayServiceUtil.h"
#include "AdsService/AdsService.h"
#include "PublisherSDK/Brisvane.h"

#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/RecordService/RecordService.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Weapons/ItemSkinService/ItemSkinService.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRecord.h"

#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Slider.h"

#include <fmt/format.h>

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(DebugPanel)

namespace
{

// Indexed by Row, so the order must follow the enum; a swapped entry would label one value with
// another's name.
constexpr const char* Formats[] = {
    "Fly Speed: {0}",      "Fly Boost Speed: {0}",         "Movement Speed: {0}",
    "Rotation Speed: {0}", "Rotation Speed In Scope: {0}", "Fly Boost Margin: {0}",
};

// Two decimals, an exact half going to the even digit. The product is formed in
// double, where a float times 100 is exact, so only true halves count as ties
// (0.125 -> 0.12, 0.375 -> 0.38).
float RoundToTwoDecimals(float value)
{
    // nearbyint follows the current floating-point rounding mode; ties go to even under the
    // default mode, to-nearest.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

} // namespace

// Keeps plain pointers and owns none of them, so the services must outlive the panel's use of
// them. The two references are always set together, which is why a non-null _debugService also
// vouches for _recordService.
void DebugPanel::Construct(DebugService& debugService, RecordService& recordService, ItemSkinService* itemSkinService,
                           PlayerHealth* playerHealth)
{
    _playerHealth = playerHealth;
    _debugService = &debugService;
    _recordService = &recordService;
    _itemSkinService = itemSkinService;
}

// Only the scene references are archived. The services and _playerHealth, though the latter is
// public, come from Construct.
void DebugPanel::Serialize(Engine::Archive& archive)
{
    archive.Field("flySpeedText", flySpeedText);
    archive.Field("flyBoostSpeedText", flyBoostSpeedText);
    archive.Field("movementSpeedText", movementSpeedText);
    archive.Field("rotationSpeedText", rotationSpeedText);
    archive.Field("rotationSpeedInScopeText", rotationSpeedInScopeText);
    archive.Field("flyBoostMarginText", flyBoostMarginText);
    archive.Field("flySpeedSlider", flySpeedSlider);
    archive.Field("flyBoostSpeedSlider", flyBoostSpeedSlider);
    archive.Field("movementSpeedSlider", movementSpeedSlider);
    archive.Field("rotationSpeedSlider", rotationSpeedSlider);
    archive.Field("rotationSpeedInScopeSlider", rotationSpeedInScopeSlider);
    archive.Field("flyBoostMarginSlider", flyBoostMarginSlider);
    archive.Field("adsImage", adsImage);
    archive.Field("openButton", openButton);
    archive.Field("adsButton", adsButton);
    archive.Field("unlockAllSkinsButton", unlockAllSkinsButton);
    archive.Field("ragdollButton", ragdollButton);
    archive.Field("reviveButton", reviveButton);
    archive.Field("closeButton", closeButton);
    archive.Field("houseAdButton", houseAdButton);
    archive.Field("houseAdDisplay", houseAdDisplay);
}

void DebugPanel::Start()
{
    // Returning here leaves every control without a subscription, so the open button cannot bring
    // up a panel that has no service behind it.
    if (_debugService == nullptr)
    {
        Engine::Log::Error("[DebugPanel] '{}' was not injected; the panel stays hidden", GetGameObject().GetName());
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(false);

    using Handler = void (DebugPanel::*)(float);
    // Also in Row order: the loop below pairs handlers[row] with SliderOf(row).
    constexpr Handler handlers[RowCount] = {
        &DebugPanel::OnFlySpeedChange,
        &DebugPanel::OnFlyBoostSpeedChange,
        &DebugPanel::OnMovementSpeedChange,
        &DebugPanel::OnRotationSpeedChange,
        &DebugPanel::OnRotationSpeedInScopeChange,
        &DebugPanel::OnFlyBoostMarginChange,
    };
    for (int row = 0; row < RowCount; ++row)
        if (Engine::Slider* slider = SliderOf(static_cast<Row>(row)))
        {
            Handler handler = handlers[row];
            // Subscribing comes before the SetValue calls below, so that a value the slider clamps
            // can travel back to the service. With debug off OnRowChange ignores that change and
            // the service keeps its own value.
            _sliderConnections[static_cast<size_t>(row)] =
                slider->OnValueChanged.Subscribe([this, handler](float value) { (this->*handler)(value); });
        }
        else
            Engine::Log::Error("[DebugPanel] '{}' has no slider for '{}'", GetGameObject().GetName(), Formats[row]);

    // The boost margin first, as the panel has always done; a value outside its
    // slider's range comes back clamped (and rounded) through the slider's change
    // handler.
    for (Row row : {FlyBoostMargin, FlySpeed, FlyBoostSpeed, MovementSpeed, RotationSpeed, RotationSpeedInScope})
        if (Engine::Slider* slider = SliderOf(row))
            slider->SetValue(ServiceValue(row));
    // The texts are written here directly because the change handler cannot be relied on for the
    // first display: it does nothing while debug is off. The number shown is the slider's, after
    // any clamping.
    for (int row = 0; row < RowCount; ++row)
        if (Engine::Slider* slider = SliderOf(static_cast<Row>(row)))
            WriteText(static_cast<Row>(row), slider->GetValue());

    Listen(openButton, &DebugPanel::Open);
    Listen(adsButton, &DebugPanel::AdsToggle);
    Listen(unlockAllSkinsButton, &DebugPanel::UnlockAllSkins);
    Listen(ragdollButton, &DebugPanel::ToggleRagdoll);
    Listen(reviveButton, &DebugPanel::RevivePlayer);
    Listen(closeButton, &DebugPanel::Close);
    Listen(houseAdButton, &DebugPanel::ShowHouseAd);
    // Where the ad policy runs, it starts the display and reports what it shows; the panel only shows.
    const bool adPolicyInScene = GetGameObject().GetScene().FindObjectOfType<AdsService>(true) != nullptr;
    // The search above is passed true and looks for an AdsService in the panel's scene; if one is
    // found, the panel neither starts the display nor reports impressions, which would otherwise
    // be done twice.
    if (AdDisplayService* display = houseAdDisplay.Get(); display != nullptr && !adPolicyInScene)
    {
        _houseAdDisplayed = display->OnAdDisplayed.Subscribe(
            [this]
            {
                // Finished reports are dropped before a new one is added, so the list does not
                // grow with every ad shown. Running ones must stay, as the vector holds their
                // tasks.
                std::erase_if(_impressions, [](const Engine::Task<>& task) { return task.IsCompleted(); });
                _impressions.push_back(ReportImpressionAsync());
            });
        _houseAdStart = StartHouseAdsAsync(_houseAdLife.Token());
    }
}

// Waits for the SDK, then initialises the display unless cross-promotion is disabled. All failures
// end inside: cancellation silently, since it is the normal end when the panel is destroyed, and
// other standard exceptions as a warning.
Engine::Task<> DebugPanel::StartHouseAdsAsync(Engine::CancellationToken token)
{
    try
    {
        // The remote configuration decides, so wait for the publisher SDK to have it.
        while (!Brisvane::initialized)
        {
            // Polls every 0.1 seconds in real time. The token is what ends the loop if the SDK
            // never becomes initialised before the panel goes away.
            Engine::Task<> wait = Engine::DelayRealtime(GetRuntime().Tasks(), 0.1, token);
            co_await wait;
        }
        // The reference is read again after the wait, since the display may have gone in the
        // meantime.
        AdDisplayService* display = houseAdDisplay.Get();
        if (display == nullptr || Brisvane::crossPromoConfig().disableCrossPromo)
            co_return;
        Engine::Task<> init = display->InitializeAsync();
        co_await init;
    }
    catch (const Engine::OperationCanceledException&)
    {
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[DebugPanel] The house-ad display did not start: {}", error.what());
    }
}

void DebugPanel::ShowHouseAd()
{
    if (_debugService == nullptr || !_debugService->DebugOn)
    {
        Engine::Log::Warning("[DebugPanel] Debug is off; no house ad");
        return;
    }
    // Allows one display at a time: a click while the previous task is still running is ignored.
    // IsValid is asked first because _houseAd holds no task until the first click.
    if (houseAdDisplay.Get() == nullptr || (_houseAd.IsValid() && !_houseAd.IsCompleted()))
        return;
    _houseAd = ShowHouseAdAsync();
}

// Relies on ShowHouseAd having checked that the display exists.
Engine::Task<> DebugPanel::ShowHouseAdAsync()
{
    AdDisplayService* display = houseAdDisplay.Get();
    try
    {
        // A click may come before the start-up task has initialised the display, or in a scene
        // where that task was never launched, so it is initialised here on demand.
        if (!display->IsInitialized())
        {
            Engine::Task<> init = display->InitializeAsync();
            co_await init;
        }
        Engine::Task<> showing = display->DisplayAdAsync(false, false);
        co_await showing;
    }
    catch (const Engine::OperationCanceledException&)
    {
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[DebugPanel] House ad not shown: {}", error.what());
    }
}

// Runs once for each OnAdDisplayed event. A display without an ad service has nowhere to send the
// event, so the report ends quietly; a failed send costs only a warning and does not disturb the
// ad.
Engine::Task<> DebugPanel::ReportImpressionAsync()
{
    AdDisplayService* display = houseAdDisplay.Get();
    try
    {
        if (display == nullptr || display->AdServiceInstance() == nullptr)
            co_return;
        auto request = AdDisplayServiceUtil::CreateAnalyticsRequest(
            "impression", display->MediaAssetId(), display->GameCode(), display->GetAnalyticsPlacement(),
            display->FlowType(), false, display->Format(), display->Template(), display->Orientation());
        Engine::Task<> sending = display->AdServiceInstance()->SendImpressionEventAsync(request, _houseAdLife.Token());
        co_await sending;
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[DebugPanel] House-ad impression not reported: {}", error.what());
    }
}

void DebugPanel::RevivePlayer()
{
    if (_playerHealth != nullptr)
        _playerHealth->Revive();
}

void DebugPanel::OnDestroy()
{
    // Cancelling comes first so that pending waits and sends are told to stop; then the
    // connections go, because their callbacks capture `this` and must not fire once the panel is
    // destroyed.
    _houseAdLife.Cancel();
    _houseAdDisplayed.Reset();
    _buttonConnections.clear();
    for (Engine::ScopedConnection& connection : _sliderConnections)
        connection.Reset();
}

// An unassigned button is skipped without a message, so a scene may leave out controls it does not
// need. The stored connection keeps the subscription alive; dropping it would silence the button.
void DebugPanel::Listen(Engine::Ref<Engine::Button>& button, void (DebugPanel::*action)())
{
    if (Engine::Button* target = button.Get())
        _buttonConnections.push_back(target->OnClick.Subscribe([this, action] { (this->*action)(); }));
}

// Debug is checked at each click, not just at start, so switching it on later makes the same
// button work.
void DebugPanel::Open()
{
    if (_debugService == nullptr || !_debugService->DebugOn)
        return;
    GetGameObject().SetActive(true);
}

void DebugPanel::Close()
{
    GetGameObject().SetActive(false);
}

void DebugPanel::ToggleRagdoll()
{
    if (_debugService == nullptr || !_debugService->DebugOn)
        return;
    _debugService->OnRagdollToggle.Invoke();
}

void DebugPanel::AdsToggle()
{
    if (_debugService == nullptr || !_debugService->DebugOn)
    {
        Engine::Log::Warning("[DebugPanel] Debug is off; ads stay as they are");
        return;
    }
    _debugService->AdsToggle = !_debugService->AdsToggle;
    // The colour is chosen from the value after the flip: false becomes true and the image turns
    // green. The switch changes even when no image is assigned.
    if (Engine::Image* image = adsImage.Get())
        image->SetColor(_debugService->AdsToggle ? Engine::Color(0.0f, 1.0f, 0.0f, 1.0f)
                                                 : Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

void DebugPanel::UnlockAllSkins()
{
    if (_debugService == nullptr || !_debugService->DebugOn)
    {
        Engine::Log::Warning("[DebugPanel] Debug is off; no skins are granted");
        return;
    }
    if (_itemSkinService == nullptr)
    {
        Engine::Log::Error("[DebugPanel] No item skin service is bound; no skins are granted");
        return;
    }
    for (const ItemSkinRecord* record : _recordService->GetAllRecords<ItemSkinRecord>())
    {
        // Each skin is claimed before it is worn. Skins of one item replace each other in turn, so
        // with records A1, A2 for the same item, A2 remains.
        ItemSkinId skinId(record->Id());
        _itemSkinService->Claim(skinId);
        _itemSkinService->SetSkin(skinId);
    }
}

void DebugPanel::OnRowChange(Row row, float value)
{
    // With debug off the panel must not retune the game, even when shown by other
    // means.
    if (_debugService == nullptr || !_debugService->DebugOn)
        return;
    // The service and the text get the same rounded number, while the slider keeps its own: at
    // 1.237 the handle stays there, and both others receive 1.24.
    float rounded = RoundToTwoDecimals(value);
    SetServiceValue(row, rounded);
    WriteText(row, rounded);
}

// A row without a text is skipped, so its slider still works. The format is picked at run time,
// hence fmt::runtime, which gives up the compile-time check: each entry in Formats must accept one
// float. MovementSpeed with 2.5 gives "Movement Speed: 2.5".
void DebugPanel::WriteText(Row row, float value)
{
    if (Engine::Text* text = TextOf(row))
        text->SetText(fmt::format(fmt::runtime(Formats[row]), value));
}

// The table follows Row's order and RowCount is not a valid argument, as it would index past the
// end. Null means that no slider is assigned, and callers skip such a row.
Engine::Slider* DebugPanel::SliderOf(Row row) const
{
    const Engine::Ref<Engine::Slider>* sliders[RowCount] = {
        &flySpeedSlider,      &flyBoostSpeedSlider,        &movementSpeedSlider,
        &rotationSpeedSlider, &rotationSpeedInScopeSlider, &flyBoostMarginSlider,
    };
    return sliders[row]->Get();
}

// Same order and same limit as SliderOf; a new row needs an entry in both tables, in Formats, in
// the handlers and in the two switches below.
Engine::Text* DebugPanel::TextOf(Row row) const
{
    const Engine::Ref<Engine::Text>* texts[RowCount] = {
        &flySpeedText,      &flyBoostSpeedText,        &movementSpeedText,
        &rotationSpeedText, &rotationSpeedInScopeText, &flyBoostMarginText,
    };
    return texts[row]->Get();
}

// Uses _debugService unchecked; OnRowChange has tested it before calling.
void DebugPanel::SetServiceValue(Row row, float value)
{
    switch (row)
    {
    case FlySpeed:
        _debugService->SetDebugFlySpeed(value);
        break;
    case FlyBoostSpeed:
        _debugService->SetDebugBoostFlySpeed(value);
        break;
    case MovementSpeed:
        _debugService->SetDebugMovementSpeed(value);
        break;
    case RotationSpeed:
        _debugService->SetDebugRotationSpeed(value);
        break;
    case RotationSpeedInScope:
        _debugService->SetDebugRotationSpeedInScope(value);
        break;
    case FlyBoostMargin:
        _debugService->SetDebugFlyBoostMargin(value);
        break;
    case RowCount:
        break;
    }
}

// The reading counterpart of SetServiceValue: each row must name the same quantity in both, or
// Start would load one value into a slider that edits another. Start calls it only after its own
// null check.
float DebugPanel::ServiceValue(Row row) const
{
    switch (row)
    {
    case FlySpeed:
        return _debugService->DebugFlySpeed();
    case FlyBoostSpeed:
        return _debugService->DebugBoostFlySpeed();
    case MovementSpeed:
        return _debugService->DebugMovementSpeed();
    case RotationSpeed:
        return _debugService->DebugRotationSpeed();
    case RotationSpeedInScope:
        return _debugService->DebugRotationSpeedInScope();
    case FlyBoostMargin:
        return _debugService->DebugFlyBoostMargin();
    case RowCount:
        break;
    }
    // Reached for RowCount, which is a count and not a row.
    return 0.0f;
}
