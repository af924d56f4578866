#pragma once
// The name and avatar dialogue: a name of at least minNumberOfSymbols characters that is no banned
// word goes to the user-name service; server refusals come back as localised warnings that fade.
// The avatar button steps to the next picture. PlayerUsernameComponent and PlayerAvatarComponent
// keep a text and an image on the current name and picture. The name checks here spare the player a
// round trip; the server is the one that must enforce them. Scene components; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace Engine
{
class CanvasGroup;
class Image;
class InputField;
class Text;
} // namespace Engine
class CustomButton;
class PlayerAvatarService;
class ProfanityFilterService;
class Spinner;
class UsernameService;
enum class UsernameChangeFailReason;

class UsernameChangePopUp final : public Engine::Behaviour
{
public:
    void Construct(UsernameService* usernameService, ProfanityFilterService* profanityFilterService,
                   PlayerAvatarService* playerAvatarService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void Open();
    void Close();
    void ValidateInputLength(const std::string& value);
    void ChangeUsername();
    void OnUsernameChangeFailed(UsernameChangeFailReason reason);
    void ShowWarning(const std::string& message);
    void ShowButtonSpinner();
    void HideButtonSpinner();
    void ChangeAvatar();
    bool IsOpen() const { return _open; }

private:
    float warningVisibilityDuration = 1.0f;
    float warningFadedDuration = 1.0f;
    int minNumberOfSymbols = 3;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::InputField> inputField;
    Engine::Ref<CustomButton> confirmButton;
    Engine::Ref<Engine::Text> confirmText;
    Engine::Ref<Spinner> confirmSpinner;
    Engine::Ref<CustomButton> changeAvatar;
    Engine::Ref<Engine::Text> profanityWarningText;
    Engine::Ref<CustomButton> closeButton;

    UsernameService* _usernameService = nullptr;
    ProfanityFilterService* _profanityFilterService = nullptr;
    PlayerAvatarService* _playerAvatarService = nullptr;
    Engine::Tween _warningTween;
    bool _open = false;
    std::vector<Engine::ScopedConnection> _connections;
    std::vector<Engine::ScopedConnection> _openConnections;
};

class PlayerUsernameComponent final : public Engine::Behaviour
{
public:
    void Construct(UsernameService* usernameService);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUsernameChanged();

private:
    UsernameService* _usernameService = nullptr;
    Engine::Ref<Engine::Text> _text;
    Engine::ScopedConnection _changed;
};

class PlayerAvatarComponent final : public Engine::Behaviour
{
public:
    void Construct(PlayerAvatarService* playerAvatarService);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnAvatarChanged();

private:
    PlayerAvatarService* _playerAvatarService = nullptr;
    Engine::Ref<Engine::Image> _image;
    Engine::ScopedConnection _changed;
};
