#pragma once
// The house-ad popup's mechanical work for AdDisplayService: wires its buttons to the display's actions,
// writes and clears its texts, and stops and clears its video surface and sound. Skips whatever is
// missing. Keeps no state: the connections it makes are handed back to the display, which owns them.
// Static; main thread.

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class AudioSource;
class Button;
class RawImage;
class Text;
class VideoPlayer;
} // namespace Engine

class AdDisplayServiceUIHelper
{
public:
    using Connections = std::vector<Engine::ScopedConnection>;

    // Adds one click listener per present button; `listeners` keeps them (existing ones stay).
    static void AddButtonListeners(Engine::Button* redirectButton, Engine::Button* adClickButton,
                                   Engine::Button* closeAdButton, std::function<void()> onRedirect,
                                   std::function<void()> onClose, Connections& listeners);
    // Removes every listener added at run time.
    static void RemoveButtonListeners(Connections& listeners, Connections& overlayListeners);
    // Replaces the overlay's listener: one that calls `onClose` only when `allowedToCloseAd`.
    static void ManageOverlayCloseButtonListener(Engine::Button* overlayCloseButton, bool allowedToCloseAd,
                                                 std::function<void()> onClose, Connections& overlayListeners);
    // Empty values get "OUR NEW GAME", "CHECK IT OUT FOR FREE!" and "PLAY".
    static void UpdateUIText(Engine::Text* gameIdText, Engine::Text* gameInfoText, Engine::Text* playButtonText,
                             const std::string& title, const std::string& description, const std::string& buttonText);
    static void ResetUIText(Engine::Text* gameIdText, Engine::Text* gameInfoText, Engine::Text* playButtonText);
    // Stops a playing video and sound, and takes the texture off the image.
    static void ResetMediaDisplay(Engine::VideoPlayer* targetVideoPlayer, Engine::AudioSource* videoAudioSource,
                                  Engine::RawImage* rawImage);
};
