#pragma once
// Helpers for storage tests: a fresh folder per test under the system temp folder, removed afterwards, and a
// forked child process for tests that need a real second process (restart, kill during a write).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace StorageTestSupport
{

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "birdtown-storage-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        char* made = ::mkdtemp(buffer.data());
        EXPECT_NE(made, nullptr);
        _path = made != nullptr ? made : pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    std::vector<std::string> FileNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path _path;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Runs body in a forked child, which ends with _exit(body's result) so no test teardown runs twice.
inline pid_t StartChild(const std::function<int()>& body)
{
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    return pid;
}

// Waits for the child; its exit code, or 128 + signal number when a signal ended it.
inline int WaitForChild(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Starts writer in a child that reports through a pipe once its first write is done, then kills it with
// SIGKILL after a random delay of up to maxDelay, while it keeps writing. The child's own result is ignored.
inline void KillWriterMidway(const std::function<void(const std::function<void()>& firstWriteDone)>& writer,
                             std::chrono::milliseconds maxDelay, std::mt19937& random)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t pid = StartChild(
        [&]
        {
            ::close(pipeEnds[0]);
            writer(
                [&]
                {
                    char ready = 1;
                    (void)!::write(pipeEnds[1], &ready, 1);
                    ::close(pipeEnds[1]);
                });
            return 0;
        });
    ASSERT_GT(pid, 0);
    ::close(pipeEnds[1]);
    char ready = 0;
    ASSERT_EQ(::read(pipeEnds[0], &ready, 1), 1) << "the writer never finished its first write";
    ::close(pipeEnds[0]);
    std::uniform_int_distribution<int> delay(1, static_cast<int>(maxDelay.count()));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    ::kill(pid, SIGKILL);
    EXPECT_EQ(WaitForChild(pid), 128 + SIGKILL) << "the writer ended before it was killed";
}

} // namespace StorageTestSupport
