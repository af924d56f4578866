#pragma once
// The disk cache of full-screen ad creatives in "ua_ad_cache": one file per creative, named after
// its sanitised asset id so a path never leaves the folder. Downloads run one at a time under one
// permit, stream to "<file>.tmp" and are promoted only after a length check; room is made by
// deleting the oldest files (never one on screen), the folder stays under a size cap, and old
// files are swept. Housekeeping and downloads share the permit. Deleting a file clears the
// readiness of every unit that pointed at it. Static; main thread, except the start-up housekeeping,
// which walks the folder on a job worker (under the permit).

#include "AdNetwork/Core/Interstitials/AdUnitState.h"
#include "engine/async/AsyncSemaphore.h"
#include "engine/async/Task.h"
#include "engine/jobs/JobSystem.h"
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
    // The unit records as they stand when it is called. A download reads them each time it needs them:
    // it outlives the frame it started in, and records may be added, start showing or go meanwhile.
    // An empty view has no records.
    using StatesView = std::function<States()>;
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
    // The asset id as a file name: letters, digits, '-', '_' and '.' kept, anything else '_', then '-' and
    // the first 8 hex digits of the id's MD5, so ids that sanitise alike keep files of their own.
    static std::string SafeFileStem(const std::string& assetId);
    static std::optional<std::filesystem::path> GetCachedFilePath(const std::filesystem::path& localPath);

    // The cached file's path, or none when the download failed; throws InvalidOperationException
    // when no room can be made for the file. Room is made once the answer's headers are in, before
    // any of its body is written.
    static Engine::Task<std::optional<std::filesystem::path>> DownloadFileAsync(std::string url,
                                                                                std::filesystem::path localPath,
                                                                                std::string assetId, std::string label,
                                                                                StatesView allStates);
    static Engine::Task<std::optional<std::filesystem::path>> DownloadVideoAsync(std::string url, std::string assetId,
                                                                                 StatesView allStates);
    static Engine::Task<std::optional<std::filesystem::path>> DownloadHtmlAsync(std::string url, std::string assetId,
                                                                                StatesView allStates);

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
    // The most bytes one download may bring: the size cap less the files on screen, which cannot make way.
    static uint64_t DownloadLimitBytes(const States& allStates);
    // The start-up housekeeping (sweep, then size cap without records) on a worker of `jobs`, under the
    // download permit; resumes on the main thread.
    static Engine::Task<> RunStartupHousekeepingAsync(Engine::JobSystem& jobs, int maxAgeDays);

private:
    static Engine::AsyncSemaphore& Semaphore();
    // These three touch only the files of `folder`, so workers may run them.
    static std::vector<std::filesystem::path> HousekeptFiles(const std::filesystem::path& folder);
    static void SweepStaleFilesIn(const std::filesystem::path& folder, int maxAgeDays);
    // `spared` (a file just downloaded) is kept like a file on screen.
    static void EnforceSizeCapIn(const std::filesystem::path& folder, const States* allStates,
                                 const std::filesystem::path& spared = {});
};

} // namespace Zandori::AdService::Core::Interstitials
