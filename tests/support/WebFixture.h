#pragma once
// A runtime on a manual clock plus real waiting, for tests of web code: RunUntil runs frames
// (sleeping a little between them, since the network takes real time) until a condition holds.

#include "support/RuntimeFixture.h"

#include "engine/async/Task.h"

#include <chrono>
#include <functional>
#include <thread>

namespace TestSupport
{

class WebFixture : public RuntimeFixture
{
protected:
    // Runs frames until `done` holds or `realSeconds` of wall time pass; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 10.0)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    template <typename T> bool RunUntilDone(const Engine::Task<T>& task, double realSeconds = 10.0)
    {
        return RunUntil([&] { return task.IsCompleted(); }, realSeconds);
    }
};

} // namespace TestSupport
