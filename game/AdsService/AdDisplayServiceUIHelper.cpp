/*
 * Connects the house-ad popup's buttons to the callbacks it is given and sets or blanks the
 * popup's texts and media. Click connections land in one of two caller-owned lists: one for the
 * popup's own buttons, one for the overlay's close button, which can be rewired alone as closing
 * becomes allowed. Emptying a list is what disconnects its listeners, so a list has to live as
 * long as its buttons should respond.
 */
#include "AdsService/AdDisplayServiceUIHelper.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/video/VideoPlayer.h"

namespace
{

// Copies `action` into the listener, so the caller's function object may go away. An empty action
// is accepted: the click then does nothing instead of throwing std::bad_function_call.
void Listen(Engine::Button* button, const std::function<void()>& action, AdDisplayServiceUIHelper::Connections& into)
{
    if (button == nullptr)
        return;
    into.emplace_back(button->OnClick.Subscribe(
        [action]
        {
            if (action)
                action();
        }));
}

void Write(Engine::Text* text, const std::string& value, const char* fallback)
{
    if (text != nullptr)
        text->SetText(value.empty() ? fallback : value);
}

} // namespace

void AdDisplayServiceUIHelper::AddButtonListeners(Engine::Button* redirectButton, Engine::Button* adClickButton,
                                                  Engine::Button* closeAdButton, std::function<void()> onRedirect,
                                                  std::function<void()> onClose, Connections& listeners)
{
    Listen(redirectButton, onRedirect, listeners);
    // Shares onRedirect with the button above, so a press on either one runs the same action.
    Listen(adClickButton, onRedirect, listeners);
    Listen(closeAdButton, onClose, listeners);
}

void AdDisplayServiceUIHelper::RemoveButtonListeners(Connections& listeners, Connections& overlayListeners)
{
    listeners.clear();
    overlayListeners.clear();
}

void AdDisplayServiceUIHelper::ManageOverlayCloseButtonListener(Engine::Button* overlayCloseButton,
                                                                bool allowedToCloseAd, std::function<void()> onClose,
                                                                Connections& overlayListeners)
{
    if (overlayCloseButton == nullptr)
        return;
    // Clearing before the permission check keeps the overlay at one listener however often this is
    // called, and a call with false withdraws an earlier permission. With no button the method has
    // already returned, and the old connections stay.
    overlayListeners.clear();
    if (allowedToCloseAd)
        Listen(overlayCloseButton, onClose, overlayListeners);
}

void AdDisplayServiceUIHelper::UpdateUIText(Engine::Text* gameIdText, Engine::Text* gameInfoText,
                                            Engine::Text* playButtonText, const std::string& title,
                                            const std::string& description, const std::string& buttonText)
{
    Write(gameIdText, title, "OUR NEW GAME");
    Write(gameInfoText, description, "CHECK IT OUT FOR FREE!");
    Write(playButtonText, buttonText, "PLAY");
}

void AdDisplayServiceUIHelper::ResetUIText(Engine::Text* gameIdText, Engine::Text* gameInfoText,
                                           Engine::Text* playButtonText)
{
    // Writes real blanks; passing empty values to UpdateUIText would bring up its fallback texts
    // instead.
    for (Engine::Text* text : {gameIdText, gameInfoText, playButtonText})
        if (text != nullptr)
            text->SetText("");
}

void AdDisplayServiceUIHelper::ResetMediaDisplay(Engine::VideoPlayer* targetVideoPlayer,
                                                 Engine::AudioSource* videoAudioSource, Engine::RawImage* rawImage)
{
    if (targetVideoPlayer != nullptr && targetVideoPlayer->IsPlaying())
        targetVideoPlayer->Stop();
    if (videoAudioSource != nullptr && videoAudioSource->IsPlaying())
        videoAudioSource->Stop();
    // Done even when nothing was playing, so the last frame of an ended video does not stay on the
    // image.
    if (rawImage != nullptr)
        rawImage->SetTexture(nullptr);
}
