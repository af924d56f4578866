/*
 * Connects the settings widgets to the services behind them and keeps the sound switch in step
 * with the player record. Start applies the stored sound setting, subscribes the buttons and then
 * hides the screen; Open and Close show and hide it together with the pause. Sound changes pass
 * through SetSoundFx, which updates icons, volumes and the record from the toggle's state. Support
 * failures and restore results share one text line. OnDestroy undoes the subscriptions by hand,
 * using the connections stored in Start.
 */
#include "UI/Settings/SettingsScreen.h"

#include "AdsService/Purchasing/GamePurchaser.h"

#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "PublisherSDK/GdprPopup.h"
#include "Server/Services/SupportService/SupportService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Toggle.h"
#include "platform/android/DeviceFacts.h"

BIRDTOWN_REGISTER_COMPONENT(SettingsScreen)

void SettingsScreen::Construct(PlayerLocalDataManager& playerLocalDataManager,
                               Velmora::Audio::AudioManager& audioManager, ActorVoicelineManager* actorVoicelineManager,
                               PauseLogic* pauseLogic, SupportService& supportService, GamePurchaser* gamePurchaser)
{
    _gamePurchaser = gamePurchaser;
    _playerLocalDataManager = &playerLocalDataManager;
    _audioManager = &audioManager;
    _actorVoicelineManager = actorVoicelineManager;
    _pauseLogic = pauseLogic;
    _supportService = &supportService;
}

void SettingsScreen::Serialize(Engine::Archive& archive)
{
    archive.Field("soundFxEnabled", soundFxEnabled);
    archive.Field("soundFxDisabled", soundFxDisabled);
    archive.Field("versionText", versionText);
    archive.Field("soundToggle", soundToggle);
    archive.Field("supportButton", supportButton);
    archive.Field("openButton", openButton);
    archive.Field("closeButton", closeButton);
    archive.Field("dataPrivacyButton", dataPrivacyButton);
    archive.Field("supportFailedText", supportFailedText);
    archive.Field("restoreButton", restoreButton);
}

void SettingsScreen::Start()
{
    // SetSoundFx uses the record and the toggle without checking them, so nothing is wired when
    // either is missing.
    if (_playerLocalDataManager == nullptr || !soundToggle)
    {
        Engine::Log::Error("[SettingsScreen] The player record or the sound toggle is missing");
        return;
    }
    // A version of 1.2.0 is shown as v1.2.0.
    if (versionText)
        versionText->SetText("v" + Platform::DeviceFacts::Ensure(GetRuntime()).AppVersion);
    _toggled = soundToggle->OnValueChanged.Subscribe([this](bool on) { SetSoundFx(on); });
    // Through the toggle's own notification, so the stored setting reaches both mixers at once.
    bool stored = _playerLocalDataManager->Data().SoundEnabled;
    // Setting the toggle to a different value raises OnValueChanged, which calls SetSoundFx. When
    // it already matches there is no change to report, so the call is made directly: a stored off
    // with the toggle already off still sets the volumes to 0.
    if (soundToggle->GetIsOn() != stored)
        soundToggle->SetIsOn(stored);
    else
        SetSoundFx(stored);
    auto bind = [this](const Engine::Ref<Engine::Button>& button, void (SettingsScreen::*action)())
    {
        // The button is kept with its connection so that OnDestroy can tell whether it still
        // exists; unassigned buttons are skipped.
        if (button)
            _clicks.push_back({button, button->OnClick.Subscribe([this, action] { (this->*action)(); })});
    };
    bind(openButton, &SettingsScreen::Open);
    bind(closeButton, &SettingsScreen::Close);
    bind(dataPrivacyButton, &SettingsScreen::DataPrivacy);
    bind(restoreButton, &SettingsScreen::RestorePurchases);
    // Not bound through the helper, since a press first hides the message of an earlier failure.
    if (supportButton && _supportService != nullptr)
    {
        _clicks.push_back({supportButton, supportButton->OnClick.Subscribe(
                                              [this]
                                              {
                                                  if (supportFailedText)
                                                      supportFailedText->GetGameObject().SetActive(false);
                                                  _supportService->Open();
                                              })});
        _supportFailed =
            _supportService->OnFailed.Subscribe([this](const std::string& error) { OnSupportFailed(error); });
    }
    if (supportFailedText)
        supportFailedText->GetGameObject().SetActive(false);
    // Comes last, once the stored volume has been applied and the open button can bring the screen
    // back.
    GetGameObject().SetActive(false);
}

void SettingsScreen::RestorePurchases()
{
    if (_gamePurchaser == nullptr)
        return;
    _gamePurchaser->RestorePurchases(
        [this](const std::string& message)
        {
            // The screen's one message line tells it, as it tells a failed support request.
            if (supportFailedText)
            {
                supportFailedText->SetText(message);
                supportFailedText->GetGameObject().SetActive(true);
            }
        });
}

void SettingsScreen::OnDestroy()
{
    if (_supportService != nullptr)
        _supportService->OnFailed.Unsubscribe(_supportFailed);
    if (soundToggle)
        soundToggle->OnValueChanged.Unsubscribe(_toggled);
    // Buttons destroyed with the scene before this screen have taken their handlers with them.
    for (auto& [button, connection] : _clicks)
        if (button)
            button->OnClick.Unsubscribe(connection);
    _clicks.clear();
}

void SettingsScreen::SetSoundFx(bool)
{
    // The argument is ignored and the toggle read instead, so the call from Start and the toggle's
    // event give the same result.
    bool on = soundToggle->GetIsOn();
    if (soundFxEnabled)
        soundFxEnabled->SetEnabled(on);
    if (soundFxDisabled)
        soundFxDisabled->SetEnabled(!on);
    // Sound is all or nothing: on gives 1.0 and off gives 0.0 to both managers.
    float volume = on ? 1.0f : 0.0f;
    if (_audioManager != nullptr)
        _audioManager->SetGlobalVolume(volume);
    if (_actorVoicelineManager != nullptr)
        _actorVoicelineManager->SetGlobalVolume(volume);
    // Also runs during Start, where it writes back the value just read.
    _playerLocalDataManager->SoundToggle(on);
}

void SettingsScreen::Open()
{
    if (_pauseLogic != nullptr)
        _pauseLogic->Pause();
    GetGameObject().SetActive(true);
}

void SettingsScreen::Close()
{
    // Gives back the pause taken in Open.
    if (_pauseLogic != nullptr)
        _pauseLogic->Unpause();
    GetGameObject().SetActive(false);
}

void SettingsScreen::DataPrivacy()
{
    GdprPopup::ShowPopup();
}

void SettingsScreen::OnSupportFailed(const std::string& error)
{
    Engine::Log::Warning("[SettingsScreen] Support failed: {}", error);
    // The player pressed and nothing opened: say so on the screen.
    if (supportFailedText)
    {
        // The service's own error text is shown unchanged, and stays until the next support press
        // hides it or another message replaces it.
        supportFailedText->SetText(error);
        supportFailedText->GetGameObject().SetActive(true);
    }
}
