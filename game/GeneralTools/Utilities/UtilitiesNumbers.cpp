// Numbers, text, checksums and job sizing of the toolbox.
#include "GeneralTools/Utilities/UtilitiesNumbers.h"

#include "GeneralTools/Utilities/UtilitiesRandom.h"

#include "engine/core/Log.h"
#include "engine/core/string/Md5.h"
#include "engine/jobs/JobSystem.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

namespace VLM
{

// Formats and rounds numbers, splits totals, wraps level indices, converts text to and from bytes,
// hashes files and sizes parallel jobs. The functions keep no state of their own here. SplitNumber
// is the exception in what it touches, because it reorders its result through the shared shuffle
// generator. Input that has no sensible answer is mostly met with a logged error and a neutral
// result, so callers get a value back and not an exception.
std::string Utilities::BytesToString(int64_t byteCount)
{
    static constexpr const char* Units[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
    // Zero leaves early because its logarithm is minus infinity, which has no valid conversion to
    // int.
    if (byteCount == 0)
        return "0B";
    // Converting before taking the magnitude keeps the lowest int64_t usable, since negating it as
    // an integer would overflow.
    double bytes = std::fabs(static_cast<double>(byteCount));
    // The base-1024 logarithm picks the unit: 1536 gives about 1.06, so place 1, and 1536 / 1024 =
    // 1.5 becomes "1.5KB".
    auto place = static_cast<int>(std::floor(std::log(bytes) / std::log(1024.0)));
    place = std::clamp(place, 0, 6);
    double number = std::nearbyint(bytes / std::pow(1024.0, place) * 10.0) / 10.0;
    if (byteCount < 0)
        number = -number;
    return fmt::format("{}{}", number, Units[place]);
}

// Ceil moves toward positive infinity, so 41 gives 50 while -15 gives -10.
int Utilities::PrettifyNumber(float number)
{
    return static_cast<int>(std::ceil(number / 10.0f)) * 10;
}

std::vector<int> Utilities::SplitNumber(int n, int k)
{
    std::vector<int> parts;
    if (k < 1)
    {
        Engine::Log::Error("[Utilities] SplitNumber cannot split {} into {} parts", n, k);
        return parts;
    }
    // The remainder r is spread as one extra unit over the first r parts: 10 into 4 gives q = 2, r
    // = 2 and the parts 3, 3, 2, 2.
    int q = n / k;
    int r = n - q * k;
    for (int i = 0; i < r; ++i)
        parts.push_back(q + 1);
    // With fewer units than parts q is 0, so 2 into 5 yields just 1, 1.
    if (q >= 1)
        for (int i = r; i < k; ++i)
            parts.push_back(q);
    Shuffle(parts);
    return parts;
}

bool Utilities::IsNumberInPeriod(int start, int period, int number)
{
    if (number <= start)
        return number == start;
    // A period that never advances can reach only `start` itself.
    if (period < 1)
        return false;
    // Widening first keeps the difference from overflowing when start is far below zero and number
    // is large.
    return (static_cast<int64_t>(number) - start) % period == 0;
}

int Utilities::LoopLevelIndex(int index, int length, int offset)
{
    // Indices still inside the list, negative ones included, pass through unchanged.
    if (index <= length - 1)
        return index;
    if (length < 1)
    {
        Engine::Log::Error("[Utilities] LoopLevelIndex needs at least one level, got {}", length);
        return 0;
    }
    if (offset < 0 || offset >= length)
    {
        // Keep the result a valid level: an offset outside the list repeats the whole list or only its last level.
        Engine::Log::Warning("[Utilities] LoopLevelIndex offset {} is outside 0..{}", offset, length - 1);
        offset = std::clamp(offset, 0, length - 1);
    }
    // With length 10 and offset 4 the tail has 6 levels: index 10 gives 4, and index 17 gives 4 +
    // 7 % 6 = 5. The clamp above keeps the divisor at 1 or more.
    return offset + (index - length) % (length - offset);
}

int Utilities::Fact(int n)
{
    // Unsigned arithmetic makes the wrap well defined, where signed overflow would not be.
    uint32_t product = 1;
    for (int i = 2; i <= n; ++i)
        product *= static_cast<uint32_t>(i);
    return static_cast<int>(product);
}

float Utilities::Average(std::span<const float> numbers)
{
    if (numbers.empty())
    {
        Engine::Log::Error("[Utilities] Average of no numbers");
        return 0.0f;
    }
    double sum = 0.0;
    for (float number : numbers)
        sum += number;
    return static_cast<float>(sum / static_cast<double>(numbers.size()));
}

std::vector<uint8_t> Utilities::GetBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Copies well-formed sequences through unchanged, so the result is valid UTF-8 whatever the input.
// Each pass consumes at least one byte, which guarantees the loop ends.
std::string Utilities::GetString(std::span<const uint8_t> data)
{
    static constexpr char Replacement[] = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(data.size());
    size_t i = 0;
    while (i < data.size())
    {
        uint8_t lead = data[i];
        if (lead < 0x80)
        {
            text.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte, per the table of well-formed UTF-8.
        int length = 0;
        uint8_t secondLow = 0x80;
        uint8_t secondHigh = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            if (lead == 0xE0)
                secondLow = 0xA0; // no overlong forms
            if (lead == 0xED)
                secondHigh = 0x9F; // no surrogates
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            if (lead == 0xF0)
                secondLow = 0x90; // no overlong forms
            if (lead == 0xF4)
                secondHigh = 0x8F; // nothing past U+10FFFF
        }
        // Stray continuation bytes, C0, C1 and anything above F4 cannot start a sequence, so each
        // is replaced singly.
        if (length == 0)
        {
            text += Replacement;
            ++i;
            continue;
        }
        // Take the longest valid start of the sequence; a broken one becomes one replacement character
        // and decoding resumes at the first byte that did not fit.
        size_t valid = 1;
        // For E2 82 41 this stops with valid = 2: the first two bytes become one replacement and
        // 41 is then read as "A". A sequence cut off by the end of the data is treated the same
        // way.
        while (valid < static_cast<size_t>(length) && i + valid < data.size())
        {
            uint8_t next = data[i + valid];
            uint8_t low = valid == 1 ? secondLow : 0x80;
            uint8_t high = valid == 1 ? secondHigh : 0xBF;
            if (next < low || next > high)
                break;
            ++valid;
        }
        if (valid == static_cast<size_t>(length))
            text.append(reinterpret_cast<const char*>(data.data() + i), valid);
        else
            text += Replacement;
        i += valid;
    }
    return text;
}

std::optional<std::string> Utilities::GetMD5ChecksumFromFile(const std::string& filename)
{
    std::ifstream file(filename, std::ios::binary);
    if (!file)
    {
        Engine::Log::Error("[Utilities] Cannot open \"{}\" for its checksum", filename);
        return std::nullopt;
    }
    Engine::Md5 md5;
    char buffer[4096];
    while (file)
    {
        file.read(buffer, sizeof(buffer));
        // The last read usually falls short and sets the fail state, yet its bytes still count, so
        // the hash goes by gcount and not by the stream state.
        std::streamsize got = file.gcount();
        if (got > 0)
            md5.Update(std::string_view(buffer, static_cast<size_t>(got)));
    }
    // Reaching the end also stops the loop; only the bad bit tells a real read error from it.
    if (file.bad())
    {
        Engine::Log::Error("[Utilities] Reading \"{}\" for its checksum failed", filename);
        return std::nullopt;
    }
    std::optional<Engine::Md5::Digest> digest = md5.Finish();
    if (!digest)
        return std::nullopt;
    return Engine::Md5::ToHex(*digest);
}

int Utilities::GetThreadsCount()
{
    // The standard allows 0 here when the count is unknown.
    unsigned int count = std::thread::hardware_concurrency();
    return count > 0 ? static_cast<int>(count) : 1;
}

int Utilities::GetJobBatchSize(int length)
{
    // The job system keeps one processor for the main thread.
    return GetJobBatchSize(length, Engine::JobSystem::JobWorkerMaximumCount());
}

int Utilities::GetJobBatchSize(int length, int maxWorkerCount)
{
    // With 7 workers, 10000 elements give batches of 1428, while 300 elements give 42, raised to
    // 64. The inner max prevents division by zero.
    return std::max(64, length / std::max(1, maxWorkerCount));
}

} // namespace VLM
