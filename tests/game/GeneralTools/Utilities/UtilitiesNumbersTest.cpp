/*
 * Runs the number, text, hashing and job-batch helpers of VLM::Utilities against tables of inputs
 * with known results. The fixture gives each test a fresh scratch directory, which only the MD5
 * test fills, through Write, while Decode feeds raw byte values to GetString for the malformed
 * UTF-8 cases. Where a helper is expected to complain, a LogCapture is created before the call and
 * then searched for the [Utilities] tag. The last test takes the worker count from the job system,
 * so its lengths scale with the machine.
 */
#include "GeneralTools/Utilities/UtilitiesNumbers.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <unistd.h>

namespace Utilities = VLM::Utilities;

namespace
{
class UtilitiesNumbersTest : public ::testing::Test
{
protected:
    void SetUp() override { std::filesystem::create_directories(_dir); }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::string Write(const std::string& name, const std::string& content)
    {
        std::filesystem::path path = _dir / name;
        // The temporary stream closes at the end of this statement, so the content is written out
        // before the path is returned. Binary mode keeps newlines untranslated, which matters once
        // the bytes are hashed.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    static std::string Decode(std::initializer_list<int> bytes)
    {
        std::vector<uint8_t> data;
        for (int b : bytes)
            data.push_back(static_cast<uint8_t>(b));
        return Utilities::GetString(data);
    }

    // The process id keeps test runs going on at the same time out of each other's directory,
    // which TearDown deletes whole.
    std::filesystem::path _dir =
        std::filesystem::path(::testing::TempDir()) / ("utilities_numbers_" + std::to_string(::getpid()));
};

const std::string Bad = "\xEF\xBF\xBD";
} // namespace

TEST_F(UtilitiesNumbersTest, BytesToStringPicksTheUnitThenRoundsToEven)
{
    struct Case
    {
        int64_t bytes;
        const char* text;
    };
    // The unit is chosen before rounding, so 1048575 stays in KB: 1023.999 becomes 1024KB, not
    // 1MB. Ties go to the even digit: 1280 / 1024 = 1.25 gives 1.2, and 1792 / 1024 = 1.75 gives
    // 1.8. The int64 minimum has no positive counterpart in its type, so plain negation cannot
    // drop its sign.
    const Case cases[] = {
        {0, "0B"},
        {1, "1B"},
        {1023, "1023B"},
        {1024, "1KB"},
        {1100, "1.1KB"},
        {1536, "1.5KB"},
        {1280, "1.2KB"},
        {1792, "1.8KB"},
        {1048575, "1024KB"},
        {-2048, "-2KB"},
        {int64_t{1} << 30, "1GB"},
        {std::numeric_limits<int64_t>::max(), "8EB"},
        {std::numeric_limits<int64_t>::min(), "-8EB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Utilities::BytesToString(c.bytes)) << c.bytes;
}

TEST_F(UtilitiesNumbersTest, PrettifyRoundsUpToTens)
{
    // Rounding goes towards positive infinity: 10.5 goes up to 20, and -15 goes to -10, not -20.
    const std::pair<float, int> cases[] = {{0, 0}, {1, 10}, {10, 10}, {10.5f, 20}, {-15, -10}, {99.9f, 100}};
    for (auto [number, expected] : cases)
        EXPECT_EQ(expected, Utilities::PrettifyNumber(number)) << number;
}

TEST_F(UtilitiesNumbersTest, SplitNumberGivesNearEqualParts)
{
    struct Case
    {
        int n;
        int k;
        std::vector<int> sortedParts;
    };
    // Parts of 0 are left out: 2 into 5 gives two ones, and 0 or a negative number gives an empty
    // list.
    const Case cases[] = {
        {10, 3, {3, 3, 4}}, {9, 3, {3, 3, 3}}, {2, 5, {1, 1}}, {0, 4, {}}, {-3, 2, {}}, {7, 1, {7}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> parts = Utilities::SplitNumber(c.n, c.k);
        // The order of the parts is not part of the contract, so they are sorted before comparing.
        std::sort(parts.begin(), parts.end());
        EXPECT_EQ(c.sortedParts, parts) << c.n << " into " << c.k;
    }
    Engine::LogCapture log;
    EXPECT_TRUE(Utilities::SplitNumber(5, 0).empty());
    EXPECT_TRUE(log.Contains("[Utilities]"));
}

TEST_F(UtilitiesNumbersTest, PeriodsAndLoopingLevels)
{
    // The numbers hit are 5, 8, 11 and so on. Going down does not count, so 2 = 5 - 3 misses,
    // while the start itself hits.
    EXPECT_TRUE(Utilities::IsNumberInPeriod(5, 3, 11));
    EXPECT_FALSE(Utilities::IsNumberInPeriod(5, 3, 12));
    EXPECT_FALSE(Utilities::IsNumberInPeriod(5, 3, 2));
    EXPECT_TRUE(Utilities::IsNumberInPeriod(5, 3, 5));
    // One more step would reach 3000000000, past a 32-bit int, so the check must not step beyond
    // the target.
    EXPECT_TRUE(Utilities::IsNumberInPeriod(0, 1000000000, 2000000000));
    // A period that never advances returns instead of looping for ever.
    EXPECT_FALSE(Utilities::IsNumberInPeriod(5, 0, 7));
    EXPECT_FALSE(Utilities::IsNumberInPeriod(5, -2, 7));
    EXPECT_TRUE(Utilities::IsNumberInPeriod(5, 0, 5));

    struct Case
    {
        int index;
        int length;
        int offset;
        int expected;
    };
    // Past the end, levels repeat from offset to length - 1. With length 10 and offset 3 the cycle
    // has 7 levels: 16 gives 3 + (16 - 10) % 7 = 9, and 17 wraps to 3.
    const Case cases[] = {
        {9, 10, 3, 9},
        {10, 10, 3, 3},
        {16, 10, 3, 9},
        {17, 10, 3, 3},
        {0, 10, 3, 0},
        {25, 10, 0, 5},
        // Offsets outside the list are pulled back in, so the result is always a valid level.
        {12, 10, 10, 9},
        {12, 10, 15, 9},
        {12, 10, -2, 2},
    };
    Engine::LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Utilities::LoopLevelIndex(c.index, c.length, c.offset))
            << c.index << " " << c.length << " " << c.offset;
    EXPECT_EQ(0, Utilities::LoopLevelIndex(5, 0, 0));
}

TEST_F(UtilitiesNumbersTest, FactorialAndAverage)
{
    EXPECT_EQ(1, Utilities::Fact(-3));
    EXPECT_EQ(1, Utilities::Fact(0));
    EXPECT_EQ(1, Utilities::Fact(1));
    EXPECT_EQ(120, Utilities::Fact(5));
    EXPECT_EQ(479001600, Utilities::Fact(12));
    // 13! is 6227020800, too big for 32 bits, and 6227020800 - 4294967296 leaves this value. 12!
    // is the last one that fits.
    EXPECT_EQ(1932053504, Utilities::Fact(13));

    EXPECT_FLOAT_EQ(2.5f, Utilities::Average(std::vector<float>{1, 2, 3, 4}));
    // Summed in double precision: the 1 survives next to the large values.
    EXPECT_FLOAT_EQ(1.0f / 3.0f, Utilities::Average(std::vector<float>{1e8f, 1.0f, -1e8f}));
    Engine::LogCapture log;
    EXPECT_EQ(0.0f, Utilities::Average({}));
    EXPECT_TRUE(log.Contains("[Utilities]"));
}

TEST_F(UtilitiesNumbersTest, Utf8RoundTripAndReplacement)
{
    std::string text = "h\xC3\xA9llo \xF0\x9F\x98\x80";
    std::vector<uint8_t> bytes = Utilities::GetBytes(text);
    EXPECT_EQ(text.size(), bytes.size());
    EXPECT_EQ(text, Utilities::GetString(bytes));

    struct Case
    {
        std::initializer_list<int> bytes;
        std::string text;
    };
    // A sequence cut short after a valid start gives one replacement for the whole prefix, as with
    // E2 82. Where the second byte can never follow the first (overlong C0 AF, surrogate ED A0 80,
    // F4 90 above the Unicode range), each byte gets its own.
    const Case cases[] = {
        {{0x80}, Bad},
        {{0x41, 0xC3}, "A" + Bad},
        {{0xE2, 0x82}, Bad},
        {{0xE2, 0x82, 0x41}, Bad + "A"},
        {{0xC0, 0xAF}, Bad + Bad},
        {{0xED, 0xA0, 0x80}, Bad + Bad + Bad},
        {{0xF4, 0x90, 0x80, 0x80}, Bad + Bad + Bad + Bad},
        {{0xFF, 0x41}, Bad + "A"},
        {{0xE2, 0x82, 0xAC}, "\xE2\x82\xAC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Decode(c.bytes));
}

TEST_F(UtilitiesNumbersTest, Md5OfFiles)
{
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Utilities::GetMD5ChecksumFromFile(Write("empty", "")));
    EXPECT_EQ("9e107d9d372bb6826bd81d3542a419d6",
              Utilities::GetMD5ChecksumFromFile(Write("fox", "The quick brown fox jumps over the lazy dog")));
    // Larger than one read buffer.
    EXPECT_EQ("0d0c9c4db6953fee9e03f528cafd7d3e",
              Utilities::GetMD5ChecksumFromFile(Write("many", std::string(10000, 'a'))));

    Engine::LogCapture log;
    EXPECT_FALSE(Utilities::GetMD5ChecksumFromFile((_dir / "missing").string()).has_value());
    // On Linux a directory can open and fail only when read, so checking the open alone would not
    // cover this case.
    EXPECT_FALSE(Utilities::GetMD5ChecksumFromFile(_dir.string()).has_value());
    EXPECT_EQ(2, log.Count("[Utilities]"));
}

TEST_F(UtilitiesNumbersTest, JobBatchSizes)
{
    struct Case
    {
        int Length;
        int Workers;
        int Expected;
    };
    // Truncating division with a floor of 64; no workers puts everything in one batch.
    const Case cases[] = {{910, 14, 65},     {2807, 14, 200}, {100, 8, 64}, {10000, 8, 1250},
                          {10000, 0, 10000}, {895, 14, 64},   {0, 14, 64}};
    // 2807 / 14 = 200.5 is cut to 200, while 895 / 14 = 63.9 and 100 / 8 = 12.5 are lifted to 64.
    for (const Case& c : cases)
        EXPECT_EQ(Utilities::GetJobBatchSize(c.Length, c.Workers), c.Expected) << c.Length << "/" << c.Workers;
    EXPECT_EQ(64, Utilities::GetJobBatchSize(0));
    EXPECT_GE(Utilities::GetThreadsCount(), 1);
}

TEST_F(UtilitiesNumbersTest, JobBatchSizeSplitsAmongTheJobSystemsWorkers)
{
    // One processor runs the main thread, not a worker: dividing by the processors would give less.
    const int workers = std::max(1, Engine::JobSystem::JobWorkerMaximumCount());
    // 65 sits just above the floor, so one divisor too many shows: with 8 workers 520 / 8 = 65,
    // but 520 / 9 = 57 would be lifted to 64.
    EXPECT_EQ(65, Utilities::GetJobBatchSize(65 * workers));
    EXPECT_EQ(200, Utilities::GetJobBatchSize(200 * workers + workers / 2));
}
