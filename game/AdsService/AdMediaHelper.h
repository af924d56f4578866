#pragma once
// Brings a house ad's video into the popup: downloads the creative into the ad cache (https only),
// prepares it in the popup's video player within VIDEO_PREPARE_TIMEOUT_SECONDS of real time, shows its
// frames on the popup's image and starts it, with its sound on the popup's audio source. Gives a success
// flag and a failure text; a cancelled token gives "Video prepare cancelled". Static; main thread.

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

#include <memory>
#include <string>
#include <utility>

namespace Engine
{
class AudioSource;
class RawImage;
class Runtime;
class UiTexture;
class VideoPlayer;
} // namespace Engine

class AdMediaHelper
{
public:
    static constexpr int VIDEO_PREPARE_TIMEOUT_SECONDS = 15;
    using MediaResult = std::pair<bool, std::string>;

    // `mediaType` must be exactly "video/mp4". `renderTexture` is made at the video's size when it is
    // none or of another size.
    static Engine::Task<MediaResult> LoadAndPlayMediaAsync(Engine::Runtime& runtime, std::string url,
                                                           std::string mediaType, std::string assetId,
                                                           Engine::VideoPlayer* videoPlayer, Engine::RawImage* rawImage,
                                                           std::shared_ptr<Engine::UiTexture>* renderTexture,
                                                           Engine::AudioSource* audioSource,
                                                           Engine::CancellationToken ct);
    static Engine::Task<MediaResult> PlayVideoAsync(Engine::Runtime& runtime, Engine::VideoPlayer* videoPlayer,
                                                    Engine::RawImage* rawImage,
                                                    std::shared_ptr<Engine::UiTexture>* renderTexture,
                                                    Engine::AudioSource* audioSource, std::string url,
                                                    std::string assetId, Engine::CancellationToken ct);
    // Copies the player's newest frame into `target` when it has moved on; true when it did.
    static bool CopyFrame(const Engine::VideoPlayer& player, Engine::UiTexture& target, int64_t& lastFrame);
};
