/*
 * Starts the built game as a separate process and judges it from outside, by exit code, printed
 * text, peak memory and the files it leaves. Most tests run it through a shell and wait for it to
 * end; the memory test spawns it directly, and the link test forks so that one game keeps running
 * while a second starts. Runs that are meant to reach a scene get a temporary data folder, which
 * makes them begin with a fresh record.
 */
#include "support/GameBinary.h"
#include "support/RuntimeFixture.h"

#include "engine/core/Sanitizers.h"
#include "engine/runtime/ContentDirectory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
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
    // The exit status, or -1 when the shell could not be started or did not exit normally.
    int ExitCode;
    std::string Output;
};

RunResult RunCommand(const std::string& shellCommand)
{
    // The redirection binds to the last command of a list only, so callers pass a single command
    // if they want all of its error output.
    std::string command = shellCommand + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    // Reads until the pipe closes, before pclose: a child with much to say would otherwise block
    // on a full pipe or fail writing to a closed one. Lines longer than the buffer arrive in
    // pieces and are joined again.
    while (pipe != nullptr && fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    int status = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
RunResult RunBirdtown(const std::string& arguments)
{
    // The program path is quoted, but the arguments reach the shell as they are. Callers must
    // quote paths themselves, and can use shell features such as command substitution.
    return RunCommand(fmt::format(R"("{}" {})", TestSupport::GameBinary(), arguments));
}
// Runs the game with its output thrown away; the peak resident memory of the run in MB, or -1 when it failed.
long PeakResidentMegabytes(const std::vector<std::string>& arguments)
{
    // All words must be in place before argv takes pointers into them, because growing the vector
    // would move the strings.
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
    // Spawned without a shell, so the memory measured is the game's own.
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child. The total for all children keeps the largest peak
    // so far, so a later, smaller run could not be told from an earlier one.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // Linux gives ru_maxrss in kilobytes: 204800 becomes 200.
    return usage.ru_maxrss / 1024;
}
} // namespace

// Nothing swaps in a headless run, so the renderer itself must keep the driver from queueing frame upon frame:
// the splash, left waiting, draws 300 frames in about the memory of its first 50.
TEST(HeadlessRunTest, ASplashLeftWaitingKeepsItsMemoryFlat)
{
#if BIRDTOWN_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer's quarantine grows with every allocation; memory is judged without it";
#endif
    TestSupport::TempDataFolder data;
    auto run = [&](int frames)
    {
        return PeakResidentMegabytes({"--headless", "--scene", "SplashScene", "--frames", std::to_string(frames),
                                      "--data-dir", data.Path.string()});
    };
    long early = run(50);
    long late = run(300);
    // A failed run gives -1, which would pass the comparison below if it were the later one, so
    // both results are checked first.
    ASSERT_GT(early, 0);
    ASSERT_GT(late, 0);
    // The allowance of 100 MB over 250 more frames means that steady growth of 0.4 MB a frame
    // fails.
    EXPECT_LT(late, early + 100) << "after 50 frames: " << early << " MB, after 300: " << late << " MB";
}

TEST(HeadlessRunTest, SplashFlowRunsAndQuitsCleanly)
{
    TestSupport::TempDataFolder data;
    RunResult result = RunBirdtown("--headless --frames 150 --data-dir \"" + data.Path.string() + "\"");
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("Loaded scene 'SplashScene'"), std::string::npos) << result.Output;
    // A fresh record starts on the tutorial course.
    EXPECT_NE(result.Output.find("Loaded scene 'TutorialScene'"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("quit cleanly"), std::string::npos) << result.Output;
}

TEST(HeadlessRunTest, TheFirstLoadWarmsTheShadersUpAndLaterStartsSkipIt)
{
    // Both starts share this folder, and it must begin empty: the first has to find no earlier
    // warm-up, and the second has to find the first one's.
    TestSupport::TempDataFolder data;
    const std::string arguments = "--headless --frames 150 --data-dir \"" + data.Path.string() + "\"";
    RunResult first = RunBirdtown(arguments);
    EXPECT_EQ(first.ExitCode, 0) << first.Output;
    EXPECT_NE(first.Output.find("[ShadersWarmupLoader] Starting shader warmup"), std::string::npos) << first.Output;
    EXPECT_NE(first.Output.find("[ShadersWarmupLoader] Pipeline warmup completed in"), std::string::npos)
        << first.Output;
    // The warm-up runs in the splash's load, before the scene it opens (the tutorial, on a fresh record).
    EXPECT_NE(first.Output.find("Loaded scene 'TutorialScene'"), std::string::npos) << first.Output;

    RunResult second = RunBirdtown(arguments);
    EXPECT_EQ(second.ExitCode, 0) << second.Output;
    EXPECT_NE(second.Output.find("[ShadersWarmupLoader] Shaders already warmed up"), std::string::npos)
        << second.Output;
    // The message above does not by itself rule out a second warm-up, so its starting line must
    // also be absent.
    EXPECT_EQ(second.Output.find("[ShadersWarmupLoader] Starting shader warmup"), std::string::npos) << second.Output;
    EXPECT_NE(second.Output.find("Loaded scene 'TutorialScene'"), std::string::npos) << second.Output;
}

TEST(HeadlessRunTest, BadArgumentsAndScenesFailWithAMessage)
{
    struct Case
    {
        const char* Arguments;
        const char* Message;
    };
    // An option that needs a value must refuse a following option instead of swallowing it: in
    // "--frames --scene HubScene" the message names --scene. The last case has the shell's printf
    // put a control byte, octal 001, inside the link.
    const Case cases[] = {
        {"--fly-away", "unknown option"},
        {"--scene --headless", "--scene needs a value, got the option '--headless'"},
        {"--headless --frames --scene HubScene", "--frames needs a value, got the option '--scene'"},
        {"--headless --data-dir", "--data-dir needs a value"},
        {"--headless --content-dir", "--content-dir needs a value"},
        {"--headless --content-dir /nonexistent-birdtown-content", "holds no game content"},
        {"--headless --deeplink", "--deeplink needs a value"},
        {"--deeplink \"$(printf 'birdtown://a\\001b')\"", "--deeplink needs a link"},
    };
    for (const Case& c : cases)
    {
        RunResult bad = RunBirdtown(c.Arguments);
        // Bad arguments have their own exit code, 2; the unknown scene below only has to fail with
        // some non-zero code and name the scene.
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
    EXPECT_NE(help.Output.find("--deeplink URL"), std::string::npos);
    EXPECT_NE(help.Output.find("BIRDTOWN_GAME_SERVER_CA=FILE"), std::string::npos);
    EXPECT_NE(help.Output.find("--content-dir DIR"), std::string::npos);
    EXPECT_NE(help.Output.find("BIRDTOWN_CONTENT_DIR=DIR"), std::string::npos);
}

// An installed copy reads the content installed beside it, and the variable points any copy elsewhere. Each run
// is given a private mount namespace with an empty folder over the source tree's content, so nothing can fall
// back to the path the build was configured with; where namespaces are not allowed the runs still show which
// folder the game read.
TEST(HeadlessRunTest, AnInstalledCopyRunsFromTheContentInstalledBesideIt)
{
    TestSupport::TempDataFolder scratch;
    const std::filesystem::path prefix = scratch.Path / "prefix";
    const std::filesystem::path empty = scratch.Path / "empty";
    std::filesystem::create_directories(empty);
    // Installs from the build folder into the scratch prefix, so the build must be complete before
    // this test runs.
    RunResult install = RunCommand(fmt::format(R"("{}" --install "{}" --prefix "{}")", TestSupport::CMakeProgram(),
                                               TestSupport::BuildFolder(), prefix.string()));
    ASSERT_EQ(install.ExitCode, 0) << install.Output;
    const std::filesystem::path installedContent = prefix / "share" / "birdtown" / "content";

    // Tries the same namespace options on a command that does nothing; failure here means the
    // system refuses them, and the runs below go without the mount.
    const bool hidden = RunCommand("unshare --user --map-root-user --mount true").ExitCode == 0;
    if (!hidden)
        std::fprintf(stderr, "no private mount namespace here: the source tree's content stays in reach\n");
    struct Case
    {
        std::string Program;
        // The value for BIRDTOWN_CONTENT_DIR; empty leaves it unset.
        std::string Variable;
        int Frames;
    };
    // The installed program must find its content with no help from the variable, while the
    // program from the build folder is pointed at that same content. Both are therefore expected
    // to report one folder.
    const Case cases[] = {
        {(prefix / "bin" / "birdtown").string(), "", 100},
        {TestSupport::GameBinary(), installedContent.string(), 2},
    };
    for (const Case& c : cases)
    {
        TestSupport::TempDataFolder data;
        std::string variable = c.Variable.empty() ? "" : fmt::format(R"(BIRDTOWN_CONTENT_DIR="{}" )", c.Variable);
        // First clears any value inherited from the environment of the test run, then sets the
        // case's own. The whole line is later placed inside single quotes for sh -c, so none of
        // its paths may contain a single quote.
        std::string game = fmt::format(R"(env -u BIRDTOWN_CONTENT_DIR {}"{}" --headless --frames {} --data-dir "{}")",
                                       variable, c.Program, c.Frames, data.Path.string());
        // sh's $0 and $1 are the empty folder and the source tree's content it covers.
        std::string command =
            hidden
                ? fmt::format(
                      R"(unshare --user --map-root-user --mount sh -c 'mount --bind "$0" "$1" && exec {}' "{}" "{}")",
                      game, empty.string(), Engine::BuiltInContentDirectory())
                : game;
        // In the hidden case the bind mount exists only inside the private namespace and goes away
        // with it. The exec replaces sh with the game, so the exit code is the game's, and a
        // failed mount stops it from starting.
        RunResult run = RunCommand(command);
        EXPECT_EQ(run.ExitCode, 0) << c.Program << ": " << run.Output;
        EXPECT_NE(run.Output.find("Content from " + installedContent.string()), std::string::npos)
            << c.Program << ": " << run.Output;
        EXPECT_NE(run.Output.find("quit cleanly"), std::string::npos) << c.Program << ": " << run.Output;
    }
}

TEST(HeadlessRunTest, ASecondStartWithALinkHandsItToTheRunningGameAndExits)
{
    TestSupport::TempDataFolder data;
    // The log lies beside the data folder and not in it, so it has to be removed separately below.
    const std::filesystem::path log = data.Path.parent_path() / (data.Path.filename().string() + ".log");
    // Both strings are made before the fork, which leaves the child little to do besides system
    // calls before it becomes the game.
    const std::string binary = TestSupport::GameBinary();
    const std::string dataDir = data.Path.string();
    pid_t first = fork();
    // Needed before the kill below: with -1 as the process id, kill would signal every process
    // this user may signal.
    ASSERT_GE(first, 0);
    if (first == 0)
    {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // The frame count is far more than the test waits for, so the game runs until it is told
        // to stop. The cast gives the variadic call a true null pointer to end its list.
        execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "100000000", "--data-dir", dataDir.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output copied
        // from the test process, and 127 is the shell's code for a command not found.
        _exit(127);
    }
    auto readLog = [&]
    {
        // Read afresh on each call, since the game is still writing; a file that does not exist
        // yet gives an empty text.
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    auto waitFor = [](const std::function<bool()>& done)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Asks once more after the deadline, so a condition met during the last sleep still
        // counts.
        return done();
    };
    // Only recorded here. A fatal assertion at this point would leave the test with the first game
    // still running.
    bool listening = waitFor([&] { return std::filesystem::exists(data.Path / "deeplink.sock"); });
    // The link is answered from the frame loop, which the town's load holds up for a long time on a busy machine:
    // the hand-over is tested once the splash has led on (a fresh record goes to the tutorial).
    waitFor([&] { return readLog().find("Loaded scene 'TutorialScene'") != std::string::npos; });

    // The same data folder is what lets the two starts meet, as the socket lies in it.
    RunResult second = RunBirdtown("--deeplink \"birdtown://nest/7?from=mail\" --data-dir \"" + dataDir + "\"");
    bool taken = waitFor([&] { return readLog().find("A second start handed over a link") != std::string::npos; });

    // Stopping the game, waiting for it and removing the log all come before the assertions, so a
    // failed one leaves no process or file behind. The log is read after the wait, so it includes
    // what the game prints while closing.
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    std::string firstOutput = readLog();
    std::filesystem::remove(log);

    ASSERT_TRUE(listening) << firstOutput;
    EXPECT_EQ(second.ExitCode, 0) << second.Output;
    EXPECT_NE(second.Output.find("The link went to the game already running"), std::string::npos) << second.Output;
    EXPECT_EQ(second.Output.find("Loaded scene"), std::string::npos) << "the second start runs no game";
    EXPECT_TRUE(taken) << firstOutput;
    // The signal must lead to an orderly end: a game killed by SIGTERM itself would not count as
    // exited, whatever its status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << firstOutput;
    EXPECT_FALSE(std::filesystem::exists(data.Path / "deeplink.sock")) << "the game removes its socket when it ends";
}
