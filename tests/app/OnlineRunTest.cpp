/*
 * Starts the built game as a child process and judges it from outside, by its exit code and the
 * text it prints. One helper passes the settings as environment variables, runs a fixed number of
 * headless frames on a temporary data folder and collects the result. The first test points the
 * game at a loopback server inside the test process and counts what reached it; the second passes
 * links that must end the run at start.
 */
#include "support/GameBinary.h"
#include "support/LoopbackGameServer.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace
{

struct ServerRunResult
{
    int ExitCode;
    std::string Output;
};

// The shipped program, headless, with the game-server variables set for this run only.
ServerRunResult RunWithServer(const std::vector<std::pair<std::string, std::string>>& environment, long frames)
{
    // The child inherits the environment as it stands when popen starts it, so the variables are
    // set before that and removed after pclose, which waits for the child to end.
    for (const auto& [name, value] : environment)
        setenv(name.c_str(), value.c_str(), 1);
    TestSupport::TempDataFolder data;
    std::string command = "\"";
    command += TestSupport::GameBinary();
    command += "\" --headless --frames ";
    command += std::to_string(frames);
    command += " --data-dir \"";
    command += data.Path.string();
    // popen reads standard output alone, so error text is folded into it.
    command += "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe != nullptr && fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    int status = pipe != nullptr ? pclose(pipe) : -1;
    for (const auto& [name, value] : environment)
        unsetenv(name.c_str());
    // A child ended by a signal, or a pipe that did not open, gives -1, which differs from the 0
    // to 255 a normal exit can report.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace

TEST(OnlineRunTest, TheGameLogsInAsAGuestConnectsItsSocketAndSendsMetadataOnce)
{
    TestSupport::LoopbackGameServer server;
    // The handler and the checks below both touch `metadata`, so both take this lock.
    std::mutex mutex;
    int metadata = 0;
    server.AddRpc("omnira_client_user_update_metadata_rpc",
                  [&](const std::string&, const std::string&)
                  {
                      std::lock_guard lock(mutex);
                      ++metadata;
                      return std::string("{}");
                  });
    ServerRunResult run =
        RunWithServer({{"BIRDTOWN_GAME_SERVER", "http://127.0.0.1:" + std::to_string(server.Port())},
                       {"BIRDTOWN_GAME_SERVER_KEY", server.ServerKey()},
                       {"BIRDTOWN_GAME_SERVER_SOCKET", "wss://127.0.0.1:" + std::to_string(server.Socket().Port())},
                       {"BIRDTOWN_GAME_SERVER_CA", server.Socket().CertificateFile()}},
                      240);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(server.AccountCount(), 1u) << run.Output;
    EXPECT_GE(server.RequestCount("/v2/account/authenticate/device"), 1u);
    EXPECT_GE(server.RequestCount("/v2/account"), 1u);
    ASSERT_EQ(server.Socket().Accepted().size(), 1u) << run.Output;
    std::lock_guard lock(mutex);
    EXPECT_EQ(metadata, 1) << run.Output;
    EXPECT_EQ(run.Output.find("playing offline"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("error:"), std::string::npos) << run.Output;
}

TEST(OnlineRunTest, APlainLinkOffLoopbackAndAMalformedLinkAreRefusedAtStart)
{
    // In order: plain http to a host that is not loopback, a foreign scheme, a link without a
    // host, and a port above 65535.
    for (const char* url : {"http://example.com", "ftp://127.0.0.1:21", "https://", "https://host:99999"})
    {
        ServerRunResult refused = RunWithServer({{"BIRDTOWN_GAME_SERVER", url}}, 1);
        EXPECT_EQ(refused.ExitCode, 2) << url << "\n" << refused.Output;
        EXPECT_NE(refused.Output.find("BIRDTOWN_GAME_SERVER:"), std::string::npos) << refused.Output;
    }
}
