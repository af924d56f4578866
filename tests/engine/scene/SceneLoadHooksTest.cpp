/*
 * Registers three hooks at namespace scope and checks that RunBeforeFirstScene calls them in
 * order, logging the one that throws instead of ending the run. The hooks report through the
 * shared gRuns list, which the test clears before the run and compares afterwards.
 */
#include "engine/scene/SceneLoadHooks.h"

#include "engine/core/Log.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace
{

std::vector<std::string> gRuns;

BIRDTOWN_BEFORE_FIRST_SCENE("first", [](Engine::Runtime&) { gRuns.push_back("first"); });
BIRDTOWN_BEFORE_FIRST_SCENE("broken", [](Engine::Runtime&) { throw std::runtime_error("no settings"); });
BIRDTOWN_BEFORE_FIRST_SCENE("last",
                            [](Engine::Runtime& runtime) {
                                // Records what the hook saw: an active scene would push plain
                                // "last" and fail the comparison.
                                gRuns.push_back(runtime.Scenes().ActiveScene() == nullptr ? "last, before any scene"
                                                                                          : "last");
                            });

class SceneLoadHooksTest : public TestSupport::RuntimeFixture
{
};

TEST_F(SceneLoadHooksTest, HooksRunInOrderAndAFailingOneDoesNotStopTheOthers)
{
    gRuns.clear();
    Engine::LogCapture log;

    Engine::SceneLoadHooks::RunBeforeFirstScene(Runtime);

    EXPECT_EQ(gRuns, (std::vector<std::string>{"first", "last, before any scene"}));
    EXPECT_TRUE(log.Contains("[SceneLoadHooks] broken failed before the first scene: no settings"));
}

} // namespace
