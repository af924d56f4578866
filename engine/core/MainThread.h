#pragma once
// The process's main thread: the one that ran static initialisation and runs the frame loop.
// Facilities documented "main thread only" check it at their public entry points with
// BIRDTOWN_ASSERT_MAIN_THREAD(), which in debug builds aborts naming the caller when another
// thread gets there, and compiles to nothing when NDEBUG is defined. Thread-safe.

namespace Engine
{

class MainThread
{
public:
    static bool IsCurrent();
    // Writes "[MainThread] <function> called off the main thread (<file>:<line>)" and aborts.
    [[noreturn]] static void FailAssertion(const char* function, const char* file, int line);
};

} // namespace Engine

#ifndef NDEBUG
#define BIRDTOWN_ASSERT_MAIN_THREAD()                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!::Engine::MainThread::IsCurrent())                                                                        \
            ::Engine::MainThread::FailAssertion(__PRETTY_FUNCTION__, __FILE__, __LINE__);                              \
    } while (false)
#else
#define BIRDTOWN_ASSERT_MAIN_THREAD() ((void)0)
#endif
