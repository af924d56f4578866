#include "engine/core/MainThread.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Engine
{

namespace
{
// Recorded on first use, which the initialiser below makes happen during static
// initialisation: that runs on the main thread before any other thread exists, whichever
// translation unit gets there first.
std::thread::id RecordedMainThread()
{
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}
const std::thread::id gRecordedAtStartup = RecordedMainThread();
} // namespace

bool MainThread::IsCurrent()
{
    return std::this_thread::get_id() == RecordedMainThread();
}

void MainThread::FailAssertion(const char* function, const char* file, int line)
{
    std::fprintf(stderr, "[MainThread] %s called off the main thread (%s:%d)\n", function, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace Engine
