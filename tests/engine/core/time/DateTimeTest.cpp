/*
 * Checks reading and writing of ISO date texts and the tick values behind them, and also the
 * UTF-16 length of UTF-8 strings. Texts with an offset or Z are turned into UTC; those without one
 * depend on the process's time zone, which LocalZone swaps for the length of a test.
 */
#include "engine/core/time/DateTime.h"
#include "engine/core/string/Utf16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace Engine;

namespace
{
// Runs a block with the local time zone set to `zone`, restoring the old one after.
class LocalZone
{
public:
    // The old value is copied before setenv, which may overwrite or free the text getenv pointed
    // to. tzset makes the C library read the changed variable.
    explicit LocalZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        if (old != nullptr)
            _old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~LocalZone()
    {
        // A variable that was not set is removed again, not set to an empty text.
        if (_old)
            ::setenv("TZ", _old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> _old;
};
} // namespace

TEST(DateTimeTest, IsoTextsGiveTheirInstantInUtc)
{
    // A tick is 100 ns, so half a second is 5,000,000 ticks. Digits after the seventh are cut, not
    // rounded: .123456789 gives 1,234,567. Offsets are subtracted: 14:30 at +02:30 and 07:00 at
    // -0500 are both 12:00 UTC.
    const DateTime noon = DateTime::FromUtc(2026, 12, 27, 12, 0, 0);
    struct Case
    {
        const char* Text;
        int64_t TicksAfterNoon;
    };
    const Case cases[] = {
        {"2026-12-27T12:00:00Z", 0},
        {"2026-12-27T12:00:00.5Z", 5'000'000},
        {"2026-12-27T12:00:00.123456789Z", 1'234'567},
        {"2026-12-27T14:30:00+02:30", 0},
        {"2026-12-27T07:00:00-0500", 0},
        {"2026-12-27 12:00:00z", 0},
        {"2026-12-27T12:00Z", 0},
    };
    for (const Case& c : cases)
    {
        std::optional<DateTime> parsed = DateTime::ParseIso(c.Text);
        ASSERT_TRUE(parsed.has_value()) << c.Text;
        EXPECT_EQ(parsed->Ticks() - noon.Ticks(), c.TicksAfterNoon) << c.Text;
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc) << c.Text;
    }
}

TEST(DateTimeTest, TextsThatAreNotDateTimesAreRejected)
{
    // Among the refused are a 29 February outside a leap year, hour 24, an offset of 15 hours,
    // text after the Z, year 0 and a decimal point with no digits.
    for (const char* text : {"", "garbage", "2026-13-01T00:00:00Z", "2026-02-29T00:00:00Z", "2026-12-27T24:00:00Z",
                             "2026-12-27T12:00:00+15:00", "2026-12-27T12:00:00Zjunk", "0000-01-01T00:00:00Z",
                             "2026-12-27T12:00:00.Z", "27/12/2026"})
        EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << text;
    // 2024 is a leap year, so the same day is accepted and the refusal above is about the year.
    EXPECT_TRUE(DateTime::ParseIso("2024-02-29T00:00:00Z").has_value());
}

TEST(DateTimeTest, TextWithoutOffsetIsReadAsLocalTime)
{
    LocalZone zone("UTC-3"); // POSIX sign: three hours ahead of UTC
    std::optional<DateTime> parsed = DateTime::ParseIso("2026-06-01T03:00:00");
    ASSERT_TRUE(parsed.has_value());
    // 03:00 local time less three hours is midnight UTC.
    EXPECT_EQ(*parsed, DateTime::FromUtc(2026, 6, 1, 0, 0, 0));
}

TEST(DateTimeTest, IsoStringRoundTripsAndMinValueIsYearOne)
{
    DateTime time = DateTime::FromUtc(1999, 3, 4, 5, 6, 7);
    EXPECT_EQ(time.ToIsoString(), "1999-03-04T05:06:07.0000000Z");
    EXPECT_EQ(DateTime::ParseIso(time.ToIsoString()), time);
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(DateTime::ParseIso("0001-01-01T00:00:00Z")->Ticks(), 0);
    // A tolerance of 0 asks for exact equality.
    EXPECT_NEAR(DateTime::FromUnixSeconds(0).Ticks(), DateTime::UnixEpochTicks, 0);
}

TEST(Utf16Test, LengthCountsUtf16CodeUnits)
{
    struct Case
    {
        std::string Text;
        size_t Units;
    };
    // The mixed literal is split before its b, which would otherwise be read as a further hex
    // digit of \xA6. It counts 1 + 2 + 1 = 4 units.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9", 1},         // é: 2 bytes, 1 unit
        {"\xE2\x82\xAC", 1},     // €: 3 bytes, 1 unit
        {"\xF0\x9F\x90\xA6", 2}, // bird emoji: outside the BMP, a surrogate pair
        {"a\xF0\x9F\x90\xA6"
         "b",
         4},             // mixed
        {"\xFF\xC3", 2}, // malformed bytes count one each
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf16::Length(c.Text), c.Units) << c.Text;
}
