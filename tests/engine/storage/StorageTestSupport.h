#pragma once
// Helpers for storage tests: a fresh folder per test under the system temp folder, removed afterwards, a forked
// child process for tests that need a real second process (restart, kill during a write, a user without root's
// rights), and ways to damage a database file as a failing disk or a crashed writer would.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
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

// Overwrites one byte of the file in place.
inline void SetByte(const std::filesystem::path& path, std::size_t offset, unsigned char value)
{
    std::string content = ReadFile(path);
    ASSERT_LT(offset, content.size());
    content[offset] = static_cast<char>(value);
    WriteFile(path, content);
}

inline std::size_t PageSize(const std::string& database)
{
    std::size_t size = (static_cast<unsigned char>(database.at(16)) << 8) | static_cast<unsigned char>(database.at(17));
    return size == 1 ? 65536 : size;
}

// Writes "<file>-journal" as a writer in rollback-journal mode leaves it when it dies mid-transaction: the next
// connection to read the file plays these page images (page number to content) back into it first.
inline void WriteHotJournal(const std::filesystem::path& file, const std::map<std::uint32_t, std::string>& pages)
{
    const std::string database = ReadFile(file);
    const std::size_t pageSize = PageSize(database);
    const std::uint32_t sectorSize = 512;
    auto put32 = [](std::string& out, std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((value >> shift) & 0xff));
    };
    std::string journal = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
    put32(journal, static_cast<std::uint32_t>(pages.size()));
    const std::uint32_t nonce = 0x5eed;
    put32(journal, nonce);
    put32(journal, static_cast<std::uint32_t>(database.size() / pageSize));
    put32(journal, sectorSize);
    put32(journal, static_cast<std::uint32_t>(pageSize));
    journal.resize(sectorSize, '\0');
    for (const auto& [number, content] : pages)
    {
        ASSERT_EQ(content.size(), pageSize);
        put32(journal, number);
        journal += content;
        // SQLite's journal checksum: the nonce plus every 200th byte, counted down from the page's end.
        std::uint32_t checksum = nonce;
        for (std::size_t i = pageSize - 200; i > 0 && i < pageSize; i -= 200)
            checksum += static_cast<unsigned char>(content[i]);
        put32(journal, checksum);
    }
    WriteFile(file.string() + "-journal", journal);
}

inline void Exec(sqlite3* handle, const char* sql)
{
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message ? message : "");
    sqlite3_free(message);
}

// Damages the file under a store that has it open, as a failing disk would: every page but the first is
// overwritten, and another connection commits a small change so the store drops the pages it had cached.
inline void DamageUnderOpenStore(const std::filesystem::path& file)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    Exec(other, "PRAGMA wal_checkpoint(TRUNCATE);");
    std::string content = ReadFile(file);
    const std::size_t pageSize = PageSize(content);
    ASSERT_GT(content.size(), pageSize);
    std::fill(content.begin() + static_cast<std::ptrdiff_t>(pageSize), content.end(), '\xA5');
    {
        // In place, as the disk would do it, so the store's open file sees the change.
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    Exec(other, "PRAGMA user_version = 77;");
    sqlite3_close(other);
}

// Runs body in a forked child without root's rights (as user "nobody" when the tests run as root, so file
// permissions hold) and returns what body returned, or a note when the child failed to report.
inline std::string RunUnprivileged(const std::function<std::string()>& body)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    pid_t pid = StartChild(
        [&]
        {
            ::close(pipeEnds[0]);
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                return 2;
            std::string report = body();
            (void)!::write(pipeEnds[1], report.data(), report.size());
            ::close(pipeEnds[1]);
            return 0;
        });
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int result = WaitForChild(pid);
    if (result != 0)
        report += "the child ended with " + std::to_string(result);
    return report;
}

} // namespace StorageTestSupport
