#include "engine/core/MainThread.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class MainThreadDeathTest : public TestSupport::RuntimeFixture
{
};
} // namespace

TEST(MainThreadTest, OnlyTheThreadThatStartedTheProgramIsTheMainThread)
{
    EXPECT_TRUE(Engine::MainThread::IsCurrent());
    bool workerIsMain = true;
    std::thread([&] { workerIsMain = Engine::MainThread::IsCurrent(); }).join();
    EXPECT_FALSE(workerIsMain);
}

#ifndef NDEBUG
TEST_F(MainThreadDeathTest, AWorkerCreatingAnObjectAbortsNamingTheCall)
{
    // The runtime has job workers running: re-run the test in a fresh process rather than fork this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Engine::Scene& scene = PersistentScene();
    EXPECT_DEATH(std::thread([&] { scene.CreateGameObject("Stray"); }).join(),
                 "\\[MainThread\\] .*Engine::Scene::CreateGameObject.* called off the main thread \\(.*Scene\\.cpp:");
}
#endif
