#include "support/GameBinary.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct RunResult
{
    int ExitCode;
    std::string Output;
};

RunResult RunBirdtown(const std::string& arguments)
{
    std::string command = "\"";
    command += TestSupport::GameBinary();
    command += "\" " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe != nullptr && fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    int status = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
// Runs the game with its output thrown away; the peak resident memory of the run in MB, or -1 when it failed.
long PeakResidentMegabytes(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{TestSupport::GameBinary()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024;
}
} // namespace

// Nothing swaps in a headless run, so the renderer itself must keep the driver from queueing frame upon frame:
// the splash, left waiting, draws 300 frames in about the memory of its first 50.
TEST(HeadlessRunTest, ASplashLeftWaitingKeepsItsMemoryFlat)
{
    TestSupport::TempDataFolder data;
    auto run = [&](int frames)
    {
        return PeakResidentMegabytes({"--headless", "--scene", "SplashScene", "--frames", std::to_string(frames),
                                      "--data-dir", data.Path.string()});
    };
    long early = run(50);
    long late = run(300);
    ASSERT_GT(early, 0);
    ASSERT_GT(late, 0);
    EXPECT_LT(late, early + 100) << "after 50 frames: " << early << " MB, after 300: " << late << " MB";
}

TEST(HeadlessRunTest, SplashFlowRunsAndQuitsCleanly)
{
    TestSupport::TempDataFolder data;
    RunResult result = RunBirdtown("--headless --frames 150 --data-dir \"" + data.Path.string() + "\"");
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("Loaded scene 'SplashScene'"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Loaded scene 'NonVrBlocking_04 Logic'"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("quit cleanly"), std::string::npos) << result.Output;
}

TEST(HeadlessRunTest, BadArgumentsAndScenesFailWithAMessage)
{
    struct Case
    {
        const char* Arguments;
        const char* Message;
    };
    const Case cases[] = {
        {"--fly-away", "unknown option"},
        {"--scene --headless", "--scene needs a value, got the option '--headless'"},
        {"--headless --frames --scene HubScene", "--frames needs a value, got the option '--scene'"},
        {"--headless --data-dir", "--data-dir needs a value"},
    };
    for (const Case& c : cases)
    {
        RunResult bad = RunBirdtown(c.Arguments);
        EXPECT_EQ(bad.ExitCode, 2) << c.Arguments << ": " << bad.Output;
        EXPECT_NE(bad.Output.find(c.Message), std::string::npos) << c.Arguments << ": " << bad.Output;
    }

    TestSupport::TempDataFolder data;
    RunResult scene =
        RunBirdtown("--headless --frames 2 --scene NoSuchPlace --data-dir \"" + data.Path.string() + "\"");
    EXPECT_NE(scene.ExitCode, 0);
    EXPECT_NE(scene.Output.find("NoSuchPlace"), std::string::npos) << scene.Output;

    RunResult help = RunBirdtown("--help");
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Output.find("--headless"), std::string::npos);
}
