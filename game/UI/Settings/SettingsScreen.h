#pragma once
// The settings screen over the town: the application's version, the sound toggle (both mixers
// follow it at once and the player record keeps it), the support button (the help page) and the
// data-privacy button (the consent window) and the restore-purchases entry, which tells that restoring is not
// supported here. Opening pauses the game, closing resumes it; the HUD's
// settings button opens it. A failed support request shows its message on the screen. A component
// of the HUD's settings panel; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Engine
{
class Button;
class Image;
class Text;
class Toggle;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class ActorVoicelineManager;
class GamePurchaser;
class PauseLogic;
class PlayerLocalDataManager;
class SupportService;

class SettingsScreen final : public Engine::Behaviour
{
public:
    void Construct(PlayerLocalDataManager& playerLocalDataManager, Velmora::Audio::AudioManager& audioManager,
                   ActorVoicelineManager* actorVoicelineManager, PauseLogic* pauseLogic, SupportService& supportService,
                   GamePurchaser* gamePurchaser = nullptr);

    void Open();
    void Close();
    void DataPrivacy();
    // The restore entry: the store here cannot restore, and the screen says so.
    void RestorePurchases();
    // The toggle's action: the toggle's own state counts, not the argument.
    void SetSoundFx(bool ignored);

    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void OnSupportFailed(const std::string& error);

    Engine::Ref<Engine::Image> soundFxEnabled;
    Engine::Ref<Engine::Image> soundFxDisabled;
    Engine::Ref<Engine::Text> versionText;
    Engine::Ref<Engine::Toggle> soundToggle;
    Engine::Ref<Engine::Button> supportButton;
    // The buttons bound to Open (on the HUD), Close and DataPrivacy.
    Engine::Ref<Engine::Button> openButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> dataPrivacyButton;
    Engine::Ref<Engine::Button> restoreButton;
    // Where a failed support request is told; hidden until one fails.
    Engine::Ref<Engine::Text> supportFailedText;

    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    ActorVoicelineManager* _actorVoicelineManager = nullptr;
    PauseLogic* _pauseLogic = nullptr;
    SupportService* _supportService = nullptr;
    GamePurchaser* _gamePurchaser = nullptr;
    std::vector<std::pair<Engine::Ref<Engine::Button>, Engine::EventConnection>> _clicks;
    Engine::EventConnection _toggled, _supportFailed;
};
