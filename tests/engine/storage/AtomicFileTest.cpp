/*
 * The tests write files through AtomicFile inside a temporary folder and check that the target
 * holds one complete content and that no temporary file is left after a success or a failed
 * replacement. They also cover the permissions of a new file, the reading of temporary file names,
 * and a writer process killed while it writes over and over. That last test relies on Generation,
 * which can rebuild the full expected content from the counter found in the file.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/core/Log.h"
#include "engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <random>
#include <string>
#include <sys/stat.h>

using namespace Engine;
using StorageTestSupport::TempFolder;

namespace
{

class AtomicFileTest : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture for each test, so folder listings show just what that test
    // created.
    TempFolder _folder;
};

TEST_F(AtomicFileTest, WriteReplacesTheContentAndLeavesNoTemporaryFile)
{
    std::filesystem::path file = _folder.Path() / "cache.json";
    // The first text is the longer one, so writing over it in place without shortening the file
    // would leave its tail behind the new text.
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("{\"old\": true, \"padding\": \"longer than the new one\"}")));
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("{\"new\": 1}")));
    EXPECT_EQ(AtomicFile::ReadText(file), std::optional<std::string>("{\"new\": 1}"));
    EXPECT_EQ(_folder.FileNames(), std::vector<std::string>{"cache.json"});
}

TEST_F(AtomicFileTest, BinaryContentReadsBackByteForByte)
{
    // Since 31 is odd, each run of 256 bytes holds every byte value once, zero and line breaks
    // included. Text-style handling or stopping at a zero byte would show up.
    std::vector<std::uint8_t> bytes(70000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 % 256);
    std::filesystem::path file = _folder.Path() / "Photo_3.jpg";
    ASSERT_TRUE(AtomicFile::Write(file, bytes));
    EXPECT_EQ(AtomicFile::ReadBytes(file), std::optional<std::vector<std::uint8_t>>(bytes));

    ASSERT_TRUE(AtomicFile::Write(file, std::span<const std::uint8_t>()));
    // An empty file reads back as a present but empty vector, which callers can tell apart from
    // the missing value returned for a file that cannot be opened.
    EXPECT_EQ(AtomicFile::ReadBytes(file), std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>()));
}

TEST_F(AtomicFileTest, FailuresAreReportedAndLogged)
{
    LogCapture log;
    // Write does not create missing parent folders; it fails as early as the temporary file.
    EXPECT_FALSE(AtomicFile::Write(_folder.Path() / "missing" / "file.txt", std::string_view("x")));
    EXPECT_TRUE(log.Contains("[AtomicFile] Could not create a temporary file"));

    EXPECT_FALSE(AtomicFile::ReadText(_folder.Path() / "absent.txt").has_value());
    EXPECT_TRUE(log.Contains("[AtomicFile] Could not open"));

    // A folder in the way of the target: the rename fails after the temporary was written.
    std::filesystem::create_directory(_folder.Path() / "occupied");
    StorageTestSupport::WriteFile(_folder.Path() / "occupied" / "inside", "kept");
    EXPECT_FALSE(AtomicFile::Write(_folder.Path() / "occupied", std::string_view("new")));
    EXPECT_TRUE(log.Contains("[AtomicFile] Could not replace"));
    // The listing shows that the temporary file is removed when the rename fails, too.
    EXPECT_EQ(_folder.FileNames(), std::vector<std::string>{"occupied"});
    EXPECT_EQ(StorageTestSupport::ReadFile(_folder.Path() / "occupied" / "inside"), "kept");
}

TEST_F(AtomicFileTest, AnOwnerOnlyFileIsTheOwnersAloneWhateverTheUmask)
{
    struct Case
    {
        AtomicFile::Access Access;
        mode_t Umask;
        mode_t Mode;
    };
    // A umask of 0277 would cut 0600 down to 0400, and one of 0000 cuts nothing, yet both must end
    // at 0600. The owner-only mode therefore cannot be left to the umask, while the shared one
    // follows it: 0666 without 0022 is 0644.
    const Case cases[] = {{AtomicFile::Access::OwnerOnly, 0000, 0600},
                          {AtomicFile::Access::OwnerOnly, 0277, 0600},
                          {AtomicFile::Access::Shared, 0022, 0644}};
    std::filesystem::path file = _folder.Path() / "GameConfig_g1_1.0";
    for (const Case& c : cases)
    {
        // The umask belongs to the whole process, so it is put back right after the write, ahead
        // of the assertions that may leave the test.
        mode_t before = ::umask(c.Umask);
        bool written = AtomicFile::Write(file, std::string_view("{\"key\": \"secret\"}"), c.Access);
        ::umask(before);
        ASSERT_TRUE(written);
        // The keyword struct is needed because a function of the same name hides the type.
        struct stat info
        {
        };
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.Mode) << "umask " << std::oct << c.Umask;
        EXPECT_EQ(AtomicFile::ReadText(file), std::optional<std::string>("{\"key\": \"secret\"}"));
        // The next case must create the file anew, not replace one that already has a mode.
        std::filesystem::remove(file);
    }
    EXPECT_TRUE(_folder.FileNames().empty());
}

TEST_F(AtomicFileTest, TemporaryNamesGiveTheirTargetAndWriter)
{
    struct Case
    {
        const char* Name;
        std::optional<std::string> Target;
        // For names that must be refused this is just a filler and is not compared.
        long Writer;
    };
    // A valid name is a dot, the target, ".tmp-", the writer's number, a dash and another number.
    // The second case has ".tmp-" inside the target as well, so the split has to be made at the
    // last one. A writer of 0, an empty target, a missing leading dot or a missing number all make
    // the name invalid.
    const Case cases[] = {
        {".cache.json.tmp-123-4", "cache.json", 123},
        {".GameConfig_g1_1.0.tmp-build.tmp-999999999-0", "GameConfig_g1_1.0.tmp-build", 999999999},
        {"cache.json.tmp-123", std::nullopt, 0},
        {".cache.json.tmp-123", std::nullopt, 0},
        {".cache.json.tmp-12x-4", std::nullopt, 0},
        {".cache.json.tmp-123-", std::nullopt, 0},
        {".cache.json.tmp-0-1", std::nullopt, 0},
        {"..tmp-5-6", std::nullopt, 0},
        {".cache.json", std::nullopt, 0},
    };
    for (const Case& c : cases)
    {
        std::optional<AtomicFile::Temporary> parsed = AtomicFile::ParseTemporaryName(c.Name);
        // Because both sides must agree here, the expected target is known to be present when it
        // is read below.
        ASSERT_EQ(parsed.has_value(), c.Target.has_value()) << c.Name;
        if (parsed)
        {
            EXPECT_EQ(parsed->Target, *c.Target) << c.Name;
            EXPECT_EQ(parsed->Writer, c.Writer) << c.Name;
        }
    }
}

// Every write carries its counter in a header and fills the body with bytes derived from it, so a file that mixes
// two writes, or was cut short, fails the check.
std::string Generation(int counter)
{
    // Counter 27, for example, gives the header "generation 00000027" and a body of 'B', as 27 %
    // 26 is 1.
    std::string content = fmt::format("generation {:08}\n", counter);
    content.resize(256 * 1024, static_cast<char>('A' + counter % 26));
    return content;
}

TEST_F(AtomicFileTest, KilledWriterLeavesTheOldOrTheNewContentWhole)
{
    std::filesystem::path file = _folder.Path() / "remote-config.json";
    std::mt19937 random(std::random_device{}());
    // The rounds share one file, so from the second round on a kill happens over content left by
    // an earlier writer.
    for (int round = 0; round < 4; ++round)
    {
        StorageTestSupport::KillWriterMidway(
            [&](const std::function<void()>& firstWriteDone)
            {
                for (int counter = 1;; ++counter)
                {
                    if (!AtomicFile::Write(file, Generation(counter)))
                        return;
                    // The signal is given after the first write, when a whole file is known to
                    // exist. That is why the check after the kill may insist on finding content.
                    if (counter == 1)
                        firstWriteDone();
                }
            },
            std::chrono::milliseconds(60), random);

        std::optional<std::string> content = AtomicFile::ReadText(file);
        ASSERT_TRUE(content.has_value());
        int counter = 0;
        // The %d conversion reads the zero-padded number as decimal, so 00000012 is 12.
        ASSERT_EQ(std::sscanf(content->c_str(), "generation %d", &counter), 1) << "round " << round;
        EXPECT_GE(counter, 1);
        EXPECT_EQ(*content, Generation(counter)) << "round " << round;
    }
}

} // namespace
