/*
 * Lets the player change the username and avatar, and keeps on-screen copies of both up to date.
 * UsernameChangePopUp opens when UsernameService asks for it, checks the typed name and sends it;
 * the answer comes back through the service's events, which close the pop-up or show a warning
 * that fades. Those two events are heard only while it is open, the rest from Start to OnDestroy.
 * PlayerUsernameComponent and PlayerAvatarComponent listen to the services themselves, so the
 * pop-up does not update them directly.
 */
#include "UI/Tournament/UsernameChangePopUp.h"

#include "PublisherSDK/BrisvaneLocalization.h"
#include "Server/Services/PlayerAvatar/PlayerAvatarService.h"
#include "Server/Services/ProfanityFilter/ProfanityFilterService.h"
#include "Server/Services/UsernameService.h"
#include "UI/Component/CustomButton.h"
#include "UI/Tournament/TournamentWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/RichTextParser.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"

BIRDTOWN_REGISTER_COMPONENT(UsernameChangePopUp)
BIRDTOWN_REGISTER_COMPONENT(PlayerUsernameComponent)
BIRDTOWN_REGISTER_COMPONENT(PlayerAvatarComponent)

namespace
{
// Characters as UTF-16 units count them: one per code point below U+10000, two above.
int Utf16Length(const std::string& text)
{
    int units = 0;
    // DecodeUtf8 moves offset past the character it reads, so the loop has no step of its own. Two
    // ASCII letters and U+1F600 are 6 bytes but count as 2 + 2 = 4 units.
    for (size_t offset = 0; offset < text.size();)
        units += Engine::RichTextParser::DecodeUtf8(text, offset) >= 0x10000 ? 2 : 1;
    return units;
}
} // namespace

void UsernameChangePopUp::Construct(UsernameService* usernameService, ProfanityFilterService* profanityFilterService,
                                    PlayerAvatarService* playerAvatarService)
{
    _usernameService = usernameService;
    _profanityFilterService = profanityFilterService;
    _playerAvatarService = playerAvatarService;
}

void UsernameChangePopUp::Serialize(Engine::Archive& archive)
{
    archive.Field("warningVisibilityDuration", warningVisibilityDuration);
    archive.Field("warningFadedDuration", warningFadedDuration);
    archive.Field("minNumberOfSymbols", minNumberOfSymbols);
    archive.Field("canvasGroup", canvasGroup);
    archive.Field("inputField", inputField);
    archive.Field("confirmButton", confirmButton);
    archive.Field("confirmText", confirmText);
    archive.Field("confirmSpinner", confirmSpinner);
    archive.Field("changeAvatar", changeAvatar);
    archive.Field("profanityWarningText", profanityWarningText);
    archive.Field("closeButton", closeButton);
}

void UsernameChangePopUp::Start()
{
    if (CustomButton* button = confirmButton.Get())
        _connections.emplace_back(button->OnClick().Subscribe([this] { ChangeUsername(); }));
    if (CustomButton* button = changeAvatar.Get())
        _connections.emplace_back(button->OnClick().Subscribe([this] { ChangeAvatar(); }));
    if (CustomButton* button = closeButton.Get())
        _connections.emplace_back(button->OnClick().Subscribe([this] { Close(); }));
    if (Engine::InputField* input = inputField.Get())
        _connections.emplace_back(
            input->OnValueChanged.Subscribe([this](const std::string& value) { ValidateInputLength(value); }));
    // Held in _connections rather than _openConnections, because it must still be heard while the
    // pop-up is closed.
    if (_usernameService != nullptr)
        _connections.emplace_back(_usernameService->OnRequestChangeUserName.Subscribe([this] { Open(); }));
    if (Engine::Text* warning = profanityWarningText.Get())
        warning->GetGameObject().SetActive(false);
    ValidateInputLength({});
    Close();
}

void UsernameChangePopUp::OnDestroy()
{
    _warningTween.Kill();
    _openConnections.clear();
    _connections.clear();
}

void UsernameChangePopUp::Open()
{
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(true);
    _open = true;
    if (Engine::InputField* input = inputField.Get(); input != nullptr && _usernameService != nullptr)
        input->SetText(_usernameService->Username());
    // Called directly, so the button matches the text whether or not SetText raised
    // OnValueChanged.
    ValidateInputLength({});
    HideButtonSpinner();
    // A second Open without a Close would otherwise handle each answer twice.
    _openConnections.clear();
    if (_usernameService != nullptr)
    {
        _openConnections.emplace_back(_usernameService->OnUsernameChangeFailed.Subscribe(
            [this](UsernameChangeFailReason reason) { OnUsernameChangeFailed(reason); }));
        _openConnections.emplace_back(_usernameService->OnUsernameChanged.Subscribe([this] { Close(); }));
    }
}

// A change already sent is not called off; its answer just finds no handler here until the next
// Open.
void UsernameChangePopUp::Close()
{
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(false);
    _open = false;
    HideButtonSpinner();
    _openConnections.clear();
}

void UsernameChangePopUp::ValidateInputLength(const std::string&)
{
    // The text is read from the field, not the argument, which is why Start and Open can pass an
    // empty string. With a minimum of 4, a three-letter name leaves the button off, and so does a
    // missing field.
    Engine::InputField* input = inputField.Get();
    if (CustomButton* button = confirmButton.Get())
        button->SetInteractable(input != nullptr && Utf16Length(input->GetText()) >= minNumberOfSymbols);
}

void UsernameChangePopUp::ChangeUsername()
{
    Engine::InputField* input = inputField.Get();
    if (input == nullptr || _usernameService == nullptr)
        return;
    const std::string name = input->GetText();
    if (Utf16Length(name) < minNumberOfSymbols)
        return;
    // The filter is optional: without it the name goes straight on. A refused name returns before
    // the spinner starts, so the button keeps its label.
    if (_profanityFilterService != nullptr && _profanityFilterService->ContainsProfanity(name))
    {
        ShowWarning(BrisvaneLocalization::GetLocalizedText("NotAppropriateName"));
        return;
    }
    // Shown before the call, so an answer raised during it can still hide the spinner afterwards.
    ShowButtonSpinner();
    _usernameService->ChangeUserName(name);
}

// The pop-up stays open with the typed name, ready for another try.
void UsernameChangePopUp::OnUsernameChangeFailed(UsernameChangeFailReason reason)
{
    HideButtonSpinner();
    ShowWarning(BrisvaneLocalization::GetLocalizedText(
        reason == UsernameChangeFailReason::AlreadyExists ? "NameAlreadyExists" : "FailedToChangeName"));
}

void UsernameChangePopUp::ShowWarning(const std::string& message)
{
    Engine::Text* warning = profanityWarningText.Get();
    if (warning == nullptr)
        return;
    warning->SetText(message);
    warning->GetGameObject().SetActive(true);
    // An earlier fade, finished or cut short, may have left the alpha below 1.
    Engine::Color color = warning->GetColor();
    color.a = 1.0f;
    warning->SetColor(color);
    // An old tween would pull the alpha down again, and its OnComplete would hide the new message.
    _warningTween.Kill();
    // The callbacks hold an Engine::Ref to the text and not this, so they can run after the text
    // is gone and then change nothing.
    Engine::Ref<Engine::Text> target = profanityWarningText;
    // Full alpha holds for the delay, then fades to 0: a visibility of 2 and a fade of 0.5 switch
    // the text off 2.5 seconds after the call.
    _warningTween = GetRuntime()
                        .Tweens()
                        .To(
                            [target]
                            {
                                Engine::Text* text = target.Get();
                                return text != nullptr ? text->GetColor().a : 0.0f;
                            },
                            [target](float alpha)
                            {
                                if (Engine::Text* text = target.Get())
                                {
                                    // Read afresh so that only the alpha changes, even if the
                                    // colour was set meanwhile.
                                    Engine::Color faded = text->GetColor();
                                    faded.a = alpha;
                                    text->SetColor(faded);
                                }
                            },
                            0.0f, warningFadedDuration)
                        .SetDelay(warningVisibilityDuration)
                        .SetEase(Engine::Ease::OutSine)
                        .SetUpdate(true)
                        .OnComplete(
                            [target]
                            {
                                if (Engine::Text* text = target.Get())
                                    text->GetGameObject().SetActive(false);
                            });
}

void UsernameChangePopUp::ShowButtonSpinner()
{
    if (Spinner* spinner = confirmSpinner.Get())
        spinner->Show();
    if (Engine::Text* label = confirmText.Get())
        label->GetGameObject().SetActive(false);
}

// Open and Close call this too, so a spinner left over from an unanswered change does not survive
// to the next opening.
void UsernameChangePopUp::HideButtonSpinner()
{
    if (Spinner* spinner = confirmSpinner.Get())
        spinner->Hide();
    if (Engine::Text* label = confirmText.Get())
        label->GetGameObject().SetActive(true);
}

void UsernameChangePopUp::ChangeAvatar()
{
    if (_playerAvatarService != nullptr)
        _playerAvatarService->ChangeAvatar();
}

void PlayerUsernameComponent::Construct(UsernameService* usernameService)
{
    _usernameService = usernameService;
}

void PlayerUsernameComponent::Awake()
{
    _text = GetGameObject().GetComponent<Engine::Text>();
}

void PlayerUsernameComponent::OnEnable()
{
    if (_usernameService == nullptr)
        return;
    // Names changed while the component was disabled were missed, so the text is refreshed right
    // after subscribing.
    _changed = _usernameService->OnUsernameChanged.Subscribe([this] { OnUsernameChanged(); });
    OnUsernameChanged();
}

void PlayerUsernameComponent::OnDisable()
{
    _changed = {};
}

void PlayerUsernameComponent::OnUsernameChanged()
{
    if (Engine::Text* text = _text.Get(); text != nullptr && _usernameService != nullptr)
        text->SetText(_usernameService->Username());
}

void PlayerAvatarComponent::Construct(PlayerAvatarService* playerAvatarService)
{
    _playerAvatarService = playerAvatarService;
}

void PlayerAvatarComponent::Awake()
{
    _image = GetGameObject().GetComponent<Engine::Image>();
}

// Subscribed from Start to OnDestroy, unlike the username, so changes made while disabled are
// still received and enabling needs no refresh.
void PlayerAvatarComponent::Start()
{
    if (_playerAvatarService == nullptr)
        return;
    _changed = _playerAvatarService->OnAvatarChanged.Subscribe([this] { OnAvatarChanged(); });
    OnAvatarChanged();
}

void PlayerAvatarComponent::OnDestroy()
{
    _changed = {};
}

void PlayerAvatarComponent::OnAvatarChanged()
{
    Engine::Image* image = _image.Get();
    if (image == nullptr || _playerAvatarService == nullptr)
        return;
    const Engine::AssetPath avatar = _playerAvatarService->GetAvatar();
    // An empty path or a sprite that fails to load leaves the current picture in place.
    if (!avatar.Path.empty())
        if (auto sprite = Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(avatar.Path))
            image->SetSprite(std::move(sprite));
}
