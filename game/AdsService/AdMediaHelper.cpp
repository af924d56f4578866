/*
 * Takes a video ad from its address to playback on the popup, as coroutines that report failure
 * through a result pair. LoadAndPlayMediaAsync checks the media type and hands over to
 * PlayVideoAsync, which downloads the file, prepares the player, fits the texture, and starts
 * picture and sound. Both waits are polled once a frame, so cancellation and the shared time limit
 * take effect while work is still running. CopyFrame moves decoded frames into the popup's
 * texture; only the first copy is attempted here, and later frames need further calls.
 */
#include "AdsService/AdMediaHelper.h"

#include "AdNetwork/Core/Interstitials/AdLoadRequest.h"
#include "AdNetwork/Core/Interstitials/VORUR.h"
#include "AdNetwork/Core/Interstitials/VORURCache.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Delay.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/video/VideoPlayer.h"

#include <chrono>
#include <cstring>

using Zandori::AdService::Core::Interstitials::VORUR;
using Zandori::AdService::Core::Interstitials::VORURCache;

namespace
{

// Common end of every cancelled path: it stops the player, so no half-prepared video is left
// behind.
AdMediaHelper::MediaResult Cancelled(Engine::VideoPlayer& player)
{
    Engine::Log::Warning("[AdMediaHelper] (AdsService) Video prepare cancelled.");
    player.Stop();
    return {false, "Video prepare cancelled"};
}

// Serves both this helper's timer and the player's own time limit, so callers get the same failure
// text from either.
AdMediaHelper::MediaResult TimedOut(Engine::VideoPlayer& player)
{
    Engine::Log::Error("[AdMediaHelper] (AdsService) Video prepare timed out after {} seconds.",
                       AdMediaHelper::VIDEO_PREPARE_TIMEOUT_SECONDS);
    player.Stop();
    return {false, "Video prepare timed out after " + std::to_string(AdMediaHelper::VIDEO_PREPARE_TIMEOUT_SECONDS) +
                       " seconds"};
}

} // namespace

// The strings are taken by value because a coroutine outlives the call expression and reference
// parameters could dangle after the first suspension. The runtime, widgets and texture slot are
// not copied and must stay alive until the task ends.
Engine::Task<AdMediaHelper::MediaResult>
AdMediaHelper::LoadAndPlayMediaAsync(Engine::Runtime& runtime, std::string url, std::string mediaType,
                                     std::string assetId, Engine::VideoPlayer* videoPlayer, Engine::RawImage* rawImage,
                                     std::shared_ptr<Engine::UiTexture>* renderTexture,
                                     Engine::AudioSource* audioSource, Engine::CancellationToken ct)
{
    if (mediaType != "video/mp4")
    {
        Engine::Log::Warning("[AdMediaHelper] (AdsService) Unsupported media type: {}", mediaType);
        co_return MediaResult{false, "Unsupported media type: " + mediaType};
    }
    // Happens only once the type is accepted, and is not undone if the video fails later.
    if (rawImage != nullptr)
        rawImage->GetGameObject().SetActive(true);
    Engine::Task<MediaResult> playing =
        PlayVideoAsync(runtime, videoPlayer, rawImage, renderTexture, audioSource, url, assetId, ct);
    MediaResult result = co_await playing;
    co_return result;
}

Engine::Task<AdMediaHelper::MediaResult>
AdMediaHelper::PlayVideoAsync(Engine::Runtime& runtime, Engine::VideoPlayer* videoPlayer, Engine::RawImage* rawImage,
                              std::shared_ptr<Engine::UiTexture>* renderTexture, Engine::AudioSource* audioSource,
                              std::string url, std::string assetId, Engine::CancellationToken ct)
{
    if (videoPlayer == nullptr)
    {
        Engine::Log::Error("[AdMediaHelper] (AdsService) VideoPlayer is not assigned.");
        co_return MediaResult{false, "VideoPlayer is not assigned"};
    }
    // The address comes from the ad network: nothing is fetched but over https.
    if (!Zandori::AdService::Core::Interstitials::AdLoadRequest::IsHttpsUrl(url))
    {
        Engine::Log::Error("[AdMediaHelper] (AdsService) VideoPlayer error during prepare: not an https address");
        co_return MediaResult{false, "VideoPlayer error: not an https address"};
    }
    // The whole way to a playing video, download included, shares the one limit of real time (the
    // runtime's unscaled clock, so the game's pause does not stretch it).
    Engine::CancellationTokenSource limit;
    // Started before the download, so a slow transfer leaves less time for preparing.
    limit.CancelAfter(runtime.Tasks(), VIDEO_PREPARE_TIMEOUT_SECONDS);
    Engine::CancellationToken timer = limit.Token();
    const auto started = std::chrono::steady_clock::now();
    // With no asset id, the address itself is passed in its place.
    Engine::Task<std::optional<std::filesystem::path>> download =
        VORURCache::DownloadVideoAsync(url, assetId.empty() ? url : assetId, &VORUR::UnitStates);
    // Looks at the tokens each frame rather than awaiting the download directly, which would
    // notice them only after it had ended. Cancellation is tested first, so it is the one reported
    // when both have happened.
    while (!download.IsCompleted())
    {
        if (ct.IsCancellationRequested())
        {
            // The download is let go without waiting for its result, so a slow transfer does not
            // hold up the return.
            download.Forget();
            co_return Cancelled(*videoPlayer);
        }
        if (timer.IsCancellationRequested())
        {
            download.Forget();
            co_return TimedOut(*videoPlayer);
        }
        Engine::Task<> frame = Engine::Yield(runtime.Tasks());
        co_await frame;
    }
    std::optional<std::filesystem::path> file;
    std::string failure;
    try
    {
        // The task has completed by now, so this only collects its file or rethrows its exception,
        // whose text becomes the failure message.
        file = co_await download;
    }
    catch (const std::exception& error)
    {
        failure = error.what();
    }
    // Cancellation may arrive in the same frame in which the download ends, so it is tested again,
    // before any download error is reported.
    if (ct.IsCancellationRequested())
        co_return Cancelled(*videoPlayer);
    if (!file)
    {
        // Having no file and no exception is also a failure, and needs a text of its own.
        if (failure.empty())
            failure = "download failed";
        Engine::Log::Error("[AdMediaHelper] (AdsService) VideoPlayer error during prepare: {}", failure);
        co_return MediaResult{false, "VideoPlayer error: " + failure};
    }
    // The player's own limit guards the reads of the file on its worker.
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The player gets what the download left over: after 4 seconds, 15 - 4 = 11. The floor of 0.1
    // keeps the limit positive when the time is nearly used up.
    Engine::Task<bool> prepare = videoPlayer->PrepareAsync(*file, std::max(0.1, VIDEO_PREPARE_TIMEOUT_SECONDS - spent));
    while (!prepare.IsCompleted())
    {
        if (ct.IsCancellationRequested())
        {
            prepare.Forget();
            co_return Cancelled(*videoPlayer);
        }
        if (timer.IsCancellationRequested())
        {
            prepare.Forget();
            co_return TimedOut(*videoPlayer);
        }
        Engine::Task<> frame = Engine::Yield(runtime.Tasks());
        co_await frame;
    }
    bool prepared = co_await prepare;
    if (ct.IsCancellationRequested())
        co_return Cancelled(*videoPlayer);
    if (!prepared)
    {
        // The comparison relies on the exact wording of the player's error; if that text changes,
        // a timeout falls through to the general error below.
        if (videoPlayer->Error() == "prepare timed out")
            co_return TimedOut(*videoPlayer);
        Engine::Log::Error("[AdMediaHelper] (AdsService) VideoPlayer error during prepare: {}", videoPlayer->Error());
        videoPlayer->Stop();
        co_return MediaResult{false, "VideoPlayer error: " + videoPlayer->Error()};
    }
    // Unlike a missing player, a missing image raises an exception, which reaches whoever awaits
    // the task instead of a failure result.
    if (rawImage == nullptr)
        throw std::runtime_error("[AdMediaHelper] (AdsService) RawImage is not assigned.");
    std::shared_ptr<Engine::UiTexture> local;
    // A reference to the caller's own slot when there is one, so a newly made texture is stored
    // there for later frames. A texture of the same size is reused; going from 1280x720 to
    // 720x1280 makes a new one.
    std::shared_ptr<Engine::UiTexture>& target = renderTexture != nullptr ? *renderTexture : local;
    if (!target || target->Width() != videoPlayer->Width() || target->Height() != videoPlayer->Height())
        target = std::make_shared<Engine::UiTexture>(videoPlayer->Width(), videoPlayer->Height());
    rawImage->SetTexture(target);
    videoPlayer->Play();
    // Starts below any real frame count, so the first available frame counts as new.
    int64_t shown = -1;
    CopyFrame(*videoPlayer, *target, shown);
    // Sound is optional: a silent video or a missing source still ends in success. The clip is set
    // even on a disabled source, but playback starts only on an active one.
    if (audioSource != nullptr && videoPlayer->AudioTrack())
    {
        audioSource->SetClip(videoPlayer->AudioTrack());
        if (audioSource->IsActiveAndEnabled())
            audioSource->Play();
    }
    co_return MediaResult{true, ""};
}

bool AdMediaHelper::CopyFrame(const Engine::VideoPlayer& player, Engine::UiTexture& target, int64_t& lastFrame)
{
    std::shared_ptr<Engine::Texture2D> texture = player.Texture();
    // A refused copy leaves lastFrame untouched, so the same frame can still be copied once the
    // target has the video's size.
    if (!texture || player.FramesShown() == lastFrame || target.Width() != player.Width() ||
        target.Height() != player.Height())
        return false;
    lastFrame = player.FramesShown();
    // Both keep their bottom row first.
    std::memcpy(target.Pixels().data(), texture->RawData(), std::min(target.Pixels().size(), texture->RawDataSize()));
    // The pixels were written straight into memory, so the texture has to be told that they
    // changed.
    target.MarkChanged();
    return true;
}
