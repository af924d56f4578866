/*
 * Keeps ad creatives as files in one folder and hands back a local path for each asset. A download
 * goes to a temp file, is checked and then renamed to its final name, so a path returned here
 * names a finished file. Downloads and start-up housekeeping take turns through a single permit.
 * Room is kept in two ways: a cap on the folder's total size and a free-space check on the volume,
 * both evicting the oldest files first. Eviction reads the ad unit records to spare files on
 * screen and clears the records whose file it deletes. Configure must run before a download, which
 * uses the stored client directly.
 */
#include "AdNetwork/Core/Interstitials/VORURCache.h"

#include "AdNetwork/AdText.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/RunInBackground.h"
#include "engine/core/Log.h"
#include "engine/core/error/InvalidOperationException.h"
#include "engine/core/string/Md5.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

namespace Zandori::AdService::Core::Interstitials
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* Tag = "[VORURCache]";

// One instance serves the whole process and carries no lock, so work handed to a job worker must
// not reach it.
struct CacheState
{
    // Borrowed, not owned: the client has to outlive its use here.
    Engine::HttpClient* Client = nullptr;
    fs::path AppCacheFolder;
    // Filled by the first GetCacheDirectory call and emptied by Configure, so a new cache folder
    // takes effect at the next lookup.
    std::optional<fs::path> CachedDirPath;
    // Stands in for the file system's own answer when set; Configure leaves it as it is.
    VORURCache::FreeSpaceQuery FreeSpace;
};

CacheState& State()
{
    static CacheState state;
    return state;
}

// Whole megabytes for log texts, rounded down: 1572864 bytes give 1 and 1048575 give 0. The
// decisions compare bytes.
uint64_t Mb(uint64_t bytes)
{
    return bytes / 1048576;
}

// Paths are compared as text, so a record protects its file only when CachedVideoPath is spelled
// exactly as path.string() gives it for the cache folder. Null records and showing units without a
// path add nothing.
std::set<std::string> InUsePaths(const VORURCache::States& states)
{
    std::set<std::string> inUse;
    for (const AdUnitState* state : states)
        if (state != nullptr && state->IsShowing && !state->CachedVideoPath.empty())
            inUse.insert(state->CachedVideoPath);
    return inUse;
}

// The write time is read once per file, so the sort compares fixed values even if a file changes
// meanwhile.
struct CachedFile
{
    fs::path Path;
    fs::file_time_type WriteTime;
};

// An MP4 or QuickTime file starts with an "ftyp" box, a WebM or Matroska file with the EBML magic.
bool LooksLikeVideo(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    in.read(head, sizeof(head));
    // Both signatures lie within the first 8 bytes, and substr(4, 4) would throw on fewer than 4.
    // A file that cannot be opened reads 0 bytes and is rejected here too, while a 10-byte file
    // still passes on to the comparison.
    if (in.gcount() < 8)
        return false;
    std::string_view bytes(head, static_cast<size_t>(in.gcount()));
    return bytes.substr(4, 4) == "ftyp" || bytes.substr(0, 4) == "\x1A\x45\xDF\xA3";
}

} // namespace

void VORURCache::Configure(Engine::Runtime& runtime)
{
    Configure(Engine::HttpClient::Ensure(runtime), runtime.Data().Root() / "cache");
}

// Dropping the remembered directory matters on a second call: otherwise GetCacheDirectory would
// keep returning the folder under the previous root.
void VORURCache::Configure(Engine::HttpClient& client, fs::path appCacheFolder)
{
    State().Client = &client;
    State().AppCacheFolder = std::move(appCacheFolder);
    State().CachedDirPath.reset();
}

// An empty query brings back the file system's own figure.
void VORURCache::SetFreeSpaceQuery(FreeSpaceQuery query)
{
    State().FreeSpace = std::move(query);
}

bool VORURCache::IsConfigured()
{
    return State().Client != nullptr;
}

// One permit for the whole process. Each path that takes it must give it back, or every later
// download and housekeeping run would wait forever.
Engine::AsyncSemaphore& VORURCache::Semaphore()
{
    static Engine::AsyncSemaphore semaphore(1, 1);
    return semaphore;
}

// The folder is created on each call, so one removed while the program runs comes back at the next
// use. A creation error is not reported here; it surfaces in the file operation that follows.
fs::path VORURCache::GetCacheDirectory()
{
    CacheState& state = State();
    if (!state.CachedDirPath)
        state.CachedDirPath = state.AppCacheFolder / "ua_ad_cache";
    std::error_code error;
    fs::create_directories(*state.CachedDirPath, error);
    return *state.CachedDirPath;
}

// Turns an asset id into a file name that is the same on every run, which is what lets a later run
// find the file. "a/b" becomes "a_b-" plus the first 8 digits of the id's MD5 digest, and ".."
// becomes "_.." before its digest part. The digest is taken from the untouched id, not from the
// cleaned stem.
std::string VORURCache::SafeFileStem(const std::string& assetId)
{
    std::string stem;
    for (char c : assetId)
    {
        // Tested byte by byte, so a character encoded in several bytes becomes several
        // underscores.
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
        stem += keep ? c : '_';
    }
    // A leading dot would hide the file and ".." would name the parent; neither is a creative.
    if (stem.empty() || stem.front() == '.')
        stem.insert(stem.begin(), '_');
    // Ids that differ only in replaced characters ("a/b", "a?b") must not share one file.
    std::optional<std::string> digest = Engine::Md5::HexOf(assetId);
    // Without a digest the cleaned stem is used alone.
    if (digest)
    {
        stem.push_back('-');
        stem.append(std::string_view(*digest).substr(0, 8));
    }
    return stem;
}

fs::path VORURCache::GetLocalPathForAsset(const std::string& assetId)
{
    return GetCacheDirectory() / (SafeFileStem(assetId) + ".mp4");
}

fs::path VORURCache::GetLocalPathForHtml(const std::string& assetId)
{
    return GetCacheDirectory() / (SafeFileStem(assetId) + ".html");
}

fs::path VORURCache::GetLocalPathForIcon(const std::string& assetId)
{
    return GetCacheDirectory() / (SafeFileStem(assetId) + "_icon.png");
}

// An empty file is never reported as cached: it is deleted, so that the asset can be downloaded
// again. A size that cannot be read is handled the same way.
std::optional<fs::path> VORURCache::GetCachedFilePath(const fs::path& localPath)
{
    std::error_code error;
    if (!fs::is_regular_file(localPath, error))
        return std::nullopt;
    uint64_t length = fs::file_size(localPath, error);
    if (error || length == 0)
    {
        Engine::Log::Warning("{} Cached file is empty, deleting: {}", Tag, localPath.string());
        std::error_code removal;
        fs::remove(localPath, removal);
        if (removal)
            Engine::Log::Warning("{} Could not delete empty cached file {}: {}", Tag, localPath.string(),
                                 removal.message());
        return std::nullopt;
    }
    Engine::Log::Info("{0} File already cached: {1} ({2} bytes)", Tag, localPath.string(), length);
    return localPath;
}

// The parameters are taken by value because the coroutine needs them after it suspends. A failed
// transfer, an oversized body or a rejected file gives nullopt, while lack of storage throws
// InvalidOperationException.
Engine::Task<std::optional<fs::path>> VORURCache::DownloadFileAsync(std::string url, fs::path localPath,
                                                                    std::string assetId, std::string label,
                                                                    StatesView allStates)
{
    // Looked up before taking the permit, so a cached creative does not wait behind someone else's
    // download.
    if (auto cached = GetCachedFilePath(localPath))
        co_return cached;
    Engine::AsyncSemaphore& semaphore = Semaphore();
    Engine::Task<> permit = semaphore.WaitAsync();
    co_await permit;
    // The records are read anew at each use, since units may start or stop showing while the
    // download is suspended. An unset view counts as no units.
    auto states = [&allStates] { return allStates ? allStates() : States{}; };
    // A failure is parked here and rethrown after the permit is released, so the caller can start
    // another download as soon as it sees the exception.
    std::exception_ptr escaped;
    std::optional<fs::path> result;
    try
    {
        // A second lookup, because a download of the same asset may have finished while this one
        // waited for the permit.
        if (auto cached = GetCachedFilePath(localPath))
        {
            // This return skips the release at the end of the method, so it gives the permit back
            // itself.
            semaphore.Release();
            co_return cached;
        }
        States before = states();
        EnforceProactiveSizeCap(&before);
        // "x.mp4" is written as "x.mp4.tmp" in the same folder. The ".tmp" extension keeps it out
        // of HousekeptFiles, so neither eviction nor the sweep takes a file still being written. A
        // leftover from an interrupted run is removed first.
        fs::path tempPath = localPath;
        tempPath += ".tmp";
        DeleteTempFileSafely(tempPath);

        Engine::HttpRequest request = Engine::HttpRequest::Get(url);
        request.TimeoutSeconds = DownloadTimeLimitSeconds;
        // Creatives come from a CDN that may send us to another https address of its host.
        request.FollowRedirects = true;
        // Based on the records read before the transfer; the trim after promotion reads them
        // again.
        const uint64_t limit = DownloadLimitBytes(before);
        request.MaxBodyBytes = limit;
        // Room is made once the length is known and before the body lands, so the check counts the
        // file once and a full disk never receives it.
        auto storage = std::make_shared<std::optional<bool>>();
        // The answer is shared with the code after the await, as the request is moved into the
        // client. It has three states: unset means the client never asked, true means there was
        // room, false means the body was refused. An unknown length counts as 0, so just the
        // buffer is required.
        request.AcceptBody = [storage, assetId, allStates](std::optional<uint64_t> length)
        {
            *storage = EnsureStorageAvailable(assetId, length.value_or(0), allStates ? allStates() : States{});
            return **storage;
        };
        Engine::Task<Engine::HttpResponse> downloading = State().Client->DownloadToFile(std::move(request), tempPath);
        Engine::HttpResponse response = co_await downloading;
        // A response that succeeded without the callback being asked still gets its storage check,
        // before the file is promoted.
        std::optional<uint64_t> expected = response.ContentLength();
        if (response.Succeeded() && !storage->has_value())
            *storage = EnsureStorageAvailable(assetId, expected.value_or(0), states());
        // Tested ahead of the error branches, so that a refused body is reported as lack of
        // storage rather than as a network failure.
        if (storage->has_value() && !**storage)
        {
            DeleteTempFileSafely(tempPath);
            throw Engine::InvalidOperationException(
                "Insufficient storage for " + label + " '" + assetId + "': " +
                fmt::format("{0}MB file + {1}MB buffer required, ", Mb(expected.value_or(0)), Mb(StorageBufferBytes)) +
                "cache eviction could not free enough space.");
        }
        // The size is checked again on success, so the limit holds even when the client did not
        // report TooLarge.
        if (response.Error == Engine::HttpError::TooLarge || (response.Succeeded() && response.BodyBytes > limit))
        {
            DeleteTempFileSafely(tempPath);
            Engine::Log::Warning("{0} {1} for {2} is larger than the cache can take ({3} bytes). Discarding.", Tag,
                                 label, assetId, limit);
        }
        else if (response.Error == Engine::HttpError::TimedOut)
        {
            DeleteTempFileSafely(tempPath);
            Engine::Log::Warning("{0} {1} download timed out after {2}s for {3}", Tag, label, DownloadTimeLimitSeconds,
                                 assetId);
        }
        else if (response.Error == Engine::HttpError::Transport && response.ErrorText.starts_with("cannot "))
        {
            // The leading "cannot " in the client's error text is what tells a local file failure
            // from a network one here. Rewording it in the client would move such failures to the
            // network branch.
            DeleteTempFileSafely(tempPath);
            Engine::Log::Error("{0} {1} download failed (file write) for {2}: {3}", Tag, label, assetId,
                               response.ErrorText);
        }
        else if (!response.Succeeded())
        {
            DeleteTempFileSafely(tempPath);
            // The client's own text is used when it reported an error; otherwise the status
            // explains the failure, such as 404 in "does not indicate success: 404."
            std::string reason =
                response.Error != Engine::HttpError::None
                    ? response.ErrorText
                    : fmt::format("Response status code does not indicate success: {}.", response.StatusCode);
            Engine::Log::Error("{0} {1} download failed (network/HTTP) for {2}: {3}", Tag, label, assetId, reason);
        }
        else
        {
            result = PromoteTempFile(tempPath, localPath, expected, assetId, label);
            // The new file may take the folder past its cap; the oldest others make way for it, never
            // one that went on screen while this download ran.
            if (result)
            {
                // The new path is passed as spared because no unit record may hold it yet, so the
                // records alone would not protect it.
                States now = states();
                EnforceSizeCapIn(GetCacheDirectory(), &now, *result);
            }
        }
    }
    catch (...)
    {
        escaped = std::current_exception();
    }
    semaphore.Release();
    if (escaped)
        std::rethrow_exception(escaped);
    co_return result;
}

Engine::Task<std::optional<fs::path>> VORURCache::DownloadVideoAsync(std::string url, std::string assetId,
                                                                     StatesView allStates)
{
    // Computed in its own statement because assetId is moved in the next one, and the order in
    // which arguments are evaluated is not fixed. The label "Video" also switches on the content
    // check in PromoteTempFile.
    fs::path path = GetLocalPathForAsset(assetId);
    return DownloadFileAsync(std::move(url), std::move(path), std::move(assetId), "Video", std::move(allStates));
}

Engine::Task<std::optional<fs::path>> VORURCache::DownloadHtmlAsync(std::string url, std::string assetId,
                                                                    StatesView allStates)
{
    // The path is taken before assetId is moved, as for videos. The label "HTML" skips the video
    // signature check.
    fs::path path = GetLocalPathForHtml(assetId);
    return DownloadFileAsync(std::move(url), std::move(path), std::move(assetId), "HTML", std::move(allStates));
}

// Eviction is tried only after the plain check fails, and it must make room for the file and the
// buffer together.
bool VORURCache::EnsureStorageAvailable(const std::string& assetId, uint64_t contentLength, const States& allStates)
{
    if (CheckStorageAvailable(assetId, contentLength))
        return true;
    return EvictCacheForSpace(assetId, contentLength + StorageBufferBytes, allStates);
}

// The available figure is what an ordinary process may use, which can be less than the free
// figure. fs::space throws on failure, and both callers in this class catch it.
uint64_t VORURCache::GetAvailableDiskSpace(const fs::path& path)
{
    if (State().FreeSpace)
        return State().FreeSpace(path);
    return fs::space(path).available;
}

// The buffer must remain free on top of the file. If the free space cannot be read, the answer is
// true: a failed measurement does not stop ads from loading.
bool VORURCache::CheckStorageAvailable(const std::string& assetId, uint64_t contentLength)
{
    try
    {
        // The volume that receives the file, which is the cache folder's.
        uint64_t free = GetAvailableDiskSpace(GetCacheDirectory());
        uint64_t need = contentLength + StorageBufferBytes;
        if (free >= need)
            return true;
        Engine::Log::Warning("{} Insufficient storage for {}: {}{}", Tag, assetId,
                             fmt::format("need {0}MB ({1}MB file + {2}MB buffer), ", Mb(need), Mb(contentLength),
                                         Mb(StorageBufferBytes)),
                             fmt::format("have {0}MB available. Skipping download.", Mb(free)));
        return false;
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("{} Could not check available storage: {}. Proceeding with download.", Tag, error.what());
        return true;
    }
}

// Lists the folder's own creatives, oldest write time first, without entering subfolders. Eviction
// relies on this order. A folder that cannot be read throws, so a caller has to catch that or pass
// it on.
std::vector<fs::path> VORURCache::HousekeptFiles(const fs::path& folder)
{
    std::vector<CachedFile> files;
    for (const char* extension : {".mp4", ".html", ".png"})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == extension)
                files.push_back({entry.path(), entry.last_write_time()});
    // Files with equal write times keep the order in which they were listed.
    std::stable_sort(files.begin(), files.end(),
                     [](const CachedFile& a, const CachedFile& b) { return a.WriteTime < b.WriteTime; });
    std::vector<fs::path> paths;
    for (CachedFile& file : files)
        paths.push_back(std::move(file.Path));
    return paths;
}

// Deletes nothing unless the candidates together could meet the need, so a hopeless request does
// not cost the cache its files. Errors end in false, not in an exception.
bool VORURCache::EvictCacheForSpace(const std::string& assetId, uint64_t requiredBytes, const States& allStates)
{
    try
    {
        std::set<std::string> spared = InUsePaths(allStates);
        // The asset's own video, page and icon are not sacrificed to make room for one another.
        spared.insert(GetLocalPathForAsset(assetId).string());
        spared.insert(GetLocalPathForHtml(assetId).string());
        spared.insert(GetLocalPathForIcon(assetId).string());
        std::vector<fs::path> candidates;
        for (fs::path& path : HousekeptFiles(GetCacheDirectory()))
            if (!spared.contains(path.string()))
                candidates.push_back(std::move(path));
        if (candidates.empty())
        {
            Engine::Log::Warning("{} No evictable cached files to free space for {}", Tag, assetId);
            return false;
        }
        uint64_t free = GetAvailableDiskSpace(GetCacheDirectory());
        uint64_t evictable = 0;
        for (const fs::path& path : candidates)
            evictable += fs::file_size(path);
        // With 100 MB free, 90 MB evictable and 150 MB required, 190 covers the need and eviction
        // goes on; with 200 MB required it stops here and keeps the cache.
        if (free + evictable < requiredBytes)
        {
            Engine::Log::Warning("{} Eviction would not free enough space for {}: {}{}", Tag, assetId,
                                 fmt::format("have {0}MB free + {1}MB evictable, ", Mb(free), Mb(evictable)),
                                 fmt::format("need {0}MB. Keeping existing cache.", Mb(requiredBytes)));
            return false;
        }
        // Continuing that example, 50 MB must go. With three files of 30 MB, the two oldest are
        // deleted, freed reaches 60 and the newest stays.
        uint64_t toFree = requiredBytes - free;
        uint64_t freed = 0;
        for (const fs::path& path : candidates)
        {
            if (freed >= toFree)
                break;
            // The size has to be read before the removal. It is added to freed only once the file
            // is gone, so a failed removal makes the loop go on to the next candidate.
            uint64_t size = fs::file_size(path);
            std::error_code error;
            fs::remove(path, error);
            if (error)
            {
                Engine::Log::Warning("{} Could not evict {}: {}", Tag, path.filename().string(), error.message());
                continue;
            }
            freed += size;
            Engine::Log::Info("{0} Evicted cached file: {1} ({2}MB)", Tag, path.filename().string(), Mb(size));
            InvalidateCachedPath(path.string(), allStates);
        }
        try
        {
            // The volume is measured again because the deleted sizes do not prove the space is
            // there: other programs write to it too.
            uint64_t now = GetAvailableDiskSpace(GetCacheDirectory());
            if (now >= requiredBytes)
            {
                Engine::Log::Info("{0} Eviction complete: freed {1}MB, {2}MB now available for {3}", Tag, Mb(freed),
                                  Mb(now), assetId);
                return true;
            }
            Engine::Log::Warning("{0} Eviction freed {1}MB but still insufficient for {2}: need {3}MB, have {4}MB", Tag,
                                 Mb(freed), assetId, Mb(requiredBytes), Mb(now));
            return false;
        }
        catch (const std::exception& error)
        {
            Engine::Log::Warning("{} Could not verify storage after eviction for {}: {}. Assuming eviction sufficient.",
                                 Tag, assetId, error.what());
            // With no measurement to go by, having deleted something is taken as enough.
            return freed > 0;
        }
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("{} Cache eviction error: {}", Tag, error.what());
        return false;
    }
}

void VORURCache::EnforceProactiveSizeCap(const States* allStates)
{
    EnforceSizeCapIn(GetCacheDirectory(), allStates);
}

// Null allStates means no file counts as in use and no record is touched, which lets a job worker
// run this with just a path. An empty spared path protects nothing.
void VORURCache::EnforceSizeCapIn(const fs::path& folder, const States* allStates, const fs::path& spared)
{
    std::set<std::string> inUse = allStates != nullptr ? InUsePaths(*allStates) : std::set<std::string>{};
    if (!spared.empty())
        inUse.insert(spared.string());
    std::vector<fs::path> files = HousekeptFiles(folder);
    uint64_t total = 0;
    for (const fs::path& path : files)
        total += fs::file_size(path);
    if (total <= SizeCapBytes)
    {
        Engine::Log::Info("{} Proactive cap check: no eviction needed", Tag);
        return;
    }
    Engine::Log::Info("{0} Cache {1}MB exceeds {2}MB cap {3} evicting oldest files", Tag, Mb(total), Mb(SizeCapBytes),
                      AdText::EmDash);
    // For a cap of 100 and files of 20 (on screen), 25, 10 and 75, oldest first, the total is 130.
    // The 20 is skipped, removing 25 and 10 brings the total to 95, and the 75 stays.
    for (const fs::path& path : files)
    {
        if (total <= SizeCapBytes)
            break;
        // A protected file still counts in the total, so the folder can remain over its cap when
        // what is left is in use.
        if (inUse.contains(path.string()))
            continue;
        std::error_code error;
        uint64_t size = fs::file_size(path, error);
        if (!error)
            fs::remove(path, error);
        // Covers both steps: the size could not be read, so no removal was tried, or the removal
        // failed. The total stays unchanged and a newer file is tried instead.
        if (error)
        {
            Engine::Log::Warning("{} Could not evict {}: {}", Tag, path.filename().string(), error.message());
            continue;
        }
        total -= size;
        Engine::Log::Info("{0} Proactive eviction: {1} ({2}MB)", Tag, path.filename().string(), Mb(size));
        if (allStates != nullptr)
            InvalidateCachedPath(path.string(), *allStates);
    }
}

uint64_t VORURCache::DownloadLimitBytes(const States& allStates)
{
    // Files on screen cannot be evicted; every other file can make way under the cap.
    std::set<std::string> inUse = InUsePaths(allStates);
    uint64_t held = 0;
    for (const fs::path& path : HousekeptFiles(GetCacheDirectory()))
    {
        // A failed file_size returns the largest possible value, so it must not be added. Files
        // not in use count as 0 because they can be evicted.
        std::error_code error;
        uint64_t size = inUse.contains(path.string()) ? fs::file_size(path, error) : 0;
        if (!error)
            held += size;
    }
    // With a cap of 100 and 30 on screen, a download may take 70. The comparison comes first
    // because the unsigned subtraction would otherwise wrap to a huge limit.
    return held >= SizeCapBytes ? 0 : SizeCapBytes - held;
}

void VORURCache::SweepStaleCacheFiles(int maxAgeDays)
{
    SweepStaleFilesIn(GetCacheDirectory(), maxAgeDays);
}

// Works from its arguments alone and never touches the shared state, as it also runs on a job
// worker. No unit record is consulted or cleared.
void VORURCache::SweepStaleFilesIn(const fs::path& folder, int maxAgeDays)
{
    try
    {
        // Taken from the file system's clock so that it can be compared with write times. For 7
        // days the cutoff lies 168 hours back, and a file written exactly then is kept.
        auto cutoff = fs::file_time_type::clock::now() - std::chrono::hours(24) * maxAgeDays;
        for (const fs::path& path : HousekeptFiles(folder))
        {
            // A fresh error for each file: one that cannot be read or deleted is logged and the
            // sweep goes on.
            std::error_code error;
            auto written = fs::last_write_time(path, error);
            if (!error && written < cutoff)
                fs::remove(path, error);
            if (error)
                Engine::Log::Warning("{} Could not sweep stale file {}: {}", Tag, path.filename().string(),
                                     error.message());
        }
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("{} TTL sweep error: {}", Tag, error.what());
    }
}

// Downloads that need the permit wait until this is done. Standard exceptions are logged rather
// than passed on, so a failed clean-up does not fail the start.
Engine::Task<> VORURCache::RunStartupHousekeepingAsync(Engine::JobSystem& jobs, int maxAgeDays)
{
    // Under the download permit: a sweep must not delete a file that a download is promoting.
    Engine::AsyncSemaphore& semaphore = Semaphore();
    Engine::Task<> permit = semaphore.WaitAsync();
    co_await permit;
    try
    {
        // A folder of many old creatives takes a while to walk: off the main thread, with only the path.
        fs::path folder = GetCacheDirectory();
        // The folder was resolved beforehand, on the calling side, because GetCacheDirectory uses
        // the unlocked shared state.
        Engine::Task<> housekeeping = Engine::RunInBackground(jobs,
                                                              [folder, maxAgeDays]
                                                              {
                                                                  // The sweep goes first, so expired files no longer
                                                                  // count when the cap is applied and fewer recent
                                                                  // ones have to go.
                                                                  SweepStaleFilesIn(folder, maxAgeDays);
                                                                  EnforceSizeCapIn(folder, nullptr);
                                                              });
        co_await housekeeping;
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("{} Start-up housekeeping failed: {}", Tag, error.what());
    }
    semaphore.Release();
}

// The last gate before a file becomes visible under its final name. Every rejection deletes the
// temp file and gives nullopt.
std::optional<fs::path> VORURCache::PromoteTempFile(const fs::path& tempPath, const fs::path& localPath,
                                                    std::optional<uint64_t> expectedLength, const std::string& assetId,
                                                    const std::string& label)
{
    std::error_code error;
    // A missing or unreadable temp file counts as 0 bytes, so it fails against any other declared
    // length.
    uint64_t received = fs::file_size(tempPath, error);
    if (error)
        received = 0;
    // A declared 5000 bytes with 4200 received is a cut-off transfer. When the server declared no
    // length, this check is skipped.
    if (expectedLength && *expectedLength != received)
    {
        Engine::Log::Warning(
            "{} Download incomplete for {}: {}", Tag, assetId,
            fmt::format("expected {0} bytes, received {1} bytes. Discarding.", *expectedLength, received));
        DeleteTempFileSafely(tempPath);
        return std::nullopt;
    }
    // A server can answer with success and still send something else, such as an error page, which
    // would otherwise be cached as an .mp4.
    if (label == "Video" && !LooksLikeVideo(tempPath))
    {
        Engine::Log::Warning("{} Download for {} is not a video. Discarding.", Tag, assetId);
        DeleteTempFileSafely(tempPath);
        return std::nullopt;
    }
    // The error carries through the three steps: if the old file cannot be checked or removed, the
    // rename is not tried.
    if (fs::exists(localPath, error))
        fs::remove(localPath, error);
    if (!error)
        fs::rename(tempPath, localPath, error);
    if (error)
    {
        DeleteTempFileSafely(tempPath);
        Engine::Log::Error("{} Failed to promote temp file for {}: {}", Tag, assetId, error.message());
        return std::nullopt;
    }
    Engine::Log::Info("{} {} downloaded successfully.", Tag, label);
    return localPath;
}

// Ready flag and path are cleared together, so no unit claims to be ready with a deleted file. The
// loop does not stop at the first match, since several units may hold the same creative.
void VORURCache::InvalidateCachedPath(const std::string& filePath, const States& allStates)
{
    for (AdUnitState* state : allStates)
        if (state != nullptr && state->CachedVideoPath == filePath)
        {
            state->IsReady = false;
            state->CachedVideoPath.clear();
        }
}

// A temp file that does not exist is no error, so this can be called before a download as well as
// after a failure.
void VORURCache::DeleteTempFileSafely(const fs::path& tempPath)
{
    std::error_code error;
    if (fs::exists(tempPath, error))
        fs::remove(tempPath, error);
    if (error)
        Engine::Log::Warning("{} Could not delete temp file {}: {}", Tag, tempPath.string(), error.message());
}

// An empty, missing or foreign path is ignored without a log entry. Unit records are not cleared
// here, unlike in eviction, so a caller that holds one has to update it.
void VORURCache::DeleteCachedFileSafely(const std::string& cachedPath)
{
    if (cachedPath.empty())
        return;
    std::error_code error;
    if (!fs::exists(cachedPath, error))
        return;
    // Only files of our own folder are ours to delete.
    if (fs::path(cachedPath).parent_path() != GetCacheDirectory())
        return;
    fs::remove(cachedPath, error);
    if (error)
        Engine::Log::Warning("{} Could not delete unplayable cached file {}: {}", Tag, cachedPath, error.message());
    else
        Engine::Log::Info("{} Deleted unplayable cached file: {}", Tag, cachedPath);
}

} // namespace Zandori::AdService::Core::Interstitials
