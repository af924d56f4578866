#pragma once
// The disk cache of full-screen ad creatives in "ua_ad_cache": one file per creative, named after
// its sanitised asset id so a path never leaves the folder. Downloads run one at a time under one
// permit, stream to "<file>.tmp" and are promoted only after a length check; room is made by
// deleting the oldest files (never one on screen), the folder stays under a size cap, and old
// files are swept. Housekeeping and downloads share the permit. Deleting a file clears the
// readiness of every unit that pointed at it. Static; main thread (sweeps take the permit).

#include "AdNetwork/Core/Interstitials/AdUnitState.h"
#include "engine/async/AsyncSemaphore.h"
#include "engine/async/Task.h"
#include "engine/web/HttpClient.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::AdService::Core::Interstitials
{

class VORURCache
{
public:
    using States = std::vector<AdUnitState*>;
    using FreeSpaceQuery = std::function<uint64_t(const std::filesystem::path&)>;

    static constexpr uint64_t StorageBufferBytes = 262144000;
    static constexpr uint64_t SizeCapBytes = 314572800;
    static constexpr int DownloadTimeLimitSeconds = 60;

    // Binds the cache to the runtime's HTTP client and its cache folder ("<data>/cache").
    static void Configure(Engine::Runtime& runtime);
    // For tests and platforms: the folder that holds "ua_ad_cache", and the free-space query.
    static void Configure(Engine::HttpClient& client, std::filesystem::path appCacheFolder);
    static void SetFreeSpaceQuery(FreeSpaceQuery query);
    static bool IsConfigured();

    static std::filesystem::path GetCacheDirectory();
    static std::filesystem::path GetLocalPathForAsset(const std::string& assetId);
    static std::filesystem::path GetLocalPathForHtml(const std::string& assetId);
    static std::filesystem::path GetLocalPathForIcon(const std::string& assetId);
    // The asset id as a file name: letters, digits, '-', '_' and '.' kept, anything else '_'.
    static std::string SafeFileStem(const std::string& assetId);
    static std::optional<std::filesystem::path> GetCachedFilePath(const std::filesystem::path& localPath);

    // The cached file's path, or none when the download failed; throws InvalidOperationException
    // when no room can be made for the file.
    static Engine::Task<std::optional<std::filesystem::path>> DownloadFileAsync(std::string url,
                                                                                std::filesystem::path localPath,
                                                                                std::string assetId, std::string label,
                                                                                States allStates);
    static Engine::Task<std::optional<std::filesystem::path>> DownloadVideoAsync(std::string url, std::string assetId,
                                                                                 States allStates);
    static Engine::Task<std::optional<std::filesystem::path>> DownloadHtmlAsync(std::string url, std::string assetId,
                                                                                States allStates);

    static bool EnsureStorageAvailable(const std::string& assetId, uint64_t contentLength, const States& allStates);
    static bool CheckStorageAvailable(const std::string& assetId, uint64_t contentLength);
    static bool EvictCacheForSpace(const std::string& assetId, uint64_t requiredBytes, const States& allStates);
    static uint64_t GetAvailableDiskSpace(const std::filesystem::path& path);
    static std::optional<std::filesystem::path> PromoteTempFile(const std::filesystem::path& tempPath,
                                                                const std::filesystem::path& localPath,
                                                                std::optional<uint64_t> expectedLength,
                                                                const std::string& assetId, const std::string& label);
    static void InvalidateCachedPath(const std::string& filePath, const States& allStates);
    static void DeleteTempFileSafely(const std::filesystem::path& tempPath);
    static void DeleteCachedFileSafely(const std::string& cachedPath);
    static void SweepStaleCacheFiles(int maxAgeDays);
    static void EnforceProactiveSizeCap(const States* allStates);
    // The start-up housekeeping (sweep, then size cap without records) under the download permit.
    static Engine::Task<> RunStartupHousekeepingAsync(int maxAgeDays);

private:
    static Engine::AsyncSemaphore& Semaphore();
    static std::vector<std::filesystem::path> HousekeptFiles();
};

} // namespace Zandori::AdService::Core::Interstitials
