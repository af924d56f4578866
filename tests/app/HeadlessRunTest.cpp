#include "support/GameBinary.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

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
} // namespace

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
