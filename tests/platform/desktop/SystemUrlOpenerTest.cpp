/*
 * Checks the URL opener by pointing it at a small shell script that records its arguments in a
 * temporary folder. SetUp writes the script, Open launches it, and Arguments waits for the
 * recorded output, because the launched process runs detached and gives no other sign of having
 * finished. The tests cover how an address is passed on, which addresses are turned down, and what
 * Open returns when it finds no program to start.
 */
#include "platform/desktop/SystemUrlOpener.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace
{

// A stand-in for xdg-open that writes how many arguments it got and each on its own line.
class SystemUrlOpenerTest : public ::testing::Test
{
protected:
    // Must stay the first member: Program and Output are built from its path, and members
    // initialise in declaration order.
    TestSupport::TempDataFolder Folder;
    std::filesystem::path Program = Folder.Path / "fake-opener";
    std::filesystem::path Output = Folder.Path / "arguments";

    void SetUp() override
    {
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before it is made executable and run. The script writes to a .tmp name and renames
        // it last, so Output never exists half written.
        std::ofstream(Program) << "#!/bin/sh\n"
                               << "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << Output.string()
                               << ".tmp'\n"
                               << "mv '" << Output.string() << ".tmp' '" << Output.string() << "'\n";
        ::chmod(Program.c_str(), 0700);
    }

    // What the opener's process wrote, once it has (it runs detached).
    std::string Arguments()
    {
        // The ten seconds are only an upper limit for a slow machine. If Output never appears, the
        // stream fails to open and the result is empty, so the caller's comparison fails instead
        // of the test hanging.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(Output) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(Output);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(SystemUrlOpenerTest, TheAddressIsTheOpenersOneArgumentWhateverItsCharacters)
{
    // Quotes, semicolons, ampersands, pipes and substitutions all mean something to a shell. An
    // address passed through one would be split or rewritten, and the recorded count or text would
    // differ.
    const std::string url = "https://example.org/a?q=$(touch%20x);b='c'&d=`id`|e";
    Platform::SystemUrlOpener opener(Program);
    ASSERT_TRUE(opener.Open(url));
    EXPECT_EQ(Arguments(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(Folder.Path / "x"));
}

TEST_F(SystemUrlOpenerTest, OnlyHttpsAddressesWithAHostAreHandedOn)
{
    Platform::SystemUrlOpener opener(Program);
    for (const char* refused : {"http://example.org/", "file:///etc/passwd", "https://", "https:///path",
                                "https://user@/x", "https://exa mple.org/", "https://example.org/\n--help",
                                "javascript:alert(1)", "--help", "HTTPS://example.org/", ""})
        EXPECT_FALSE(opener.Open(refused)) << refused;
    EXPECT_TRUE(Platform::SystemUrlOpener::IsOpenable("https://play.google.com/store/apps/details?id=a.b"));
    EXPECT_TRUE(Platform::SystemUrlOpener::IsOpenable("https://example.org:8443"));
    // Gives a wrongly started detached process time to write its output; checking at once could
    // pass merely because the script had not run yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(Output)) << "a refused address never starts the opener";
}

TEST_F(SystemUrlOpenerTest, WithoutXdgOpenOnThePathNothingIsReportedAsOpened)
{
    const char* saved = std::getenv("PATH");
    // Copied before setenv runs, since changing the variable may invalidate the pointer getenv
    // returned.
    std::string path = saved != nullptr ? saved : "";
    ::setenv("PATH", Folder.Path.c_str(), 1); // holds only fake-opener
    Platform::SystemUrlOpener opener;
    // The result is kept and checked only after PATH is restored, so the narrowed PATH covers
    // nothing but this one call.
    bool opened = opener.Open("https://example.org/");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(opened);
}

} // namespace
