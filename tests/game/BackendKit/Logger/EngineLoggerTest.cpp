/*
 * Checks the prefix, engine level and placeholder filling of EngineLogger by capturing what it
 * writes to the engine log.
 */
#include "BackendKit/Logger/EngineLogger.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Zandori::Omnira::Logger;
using Engine::LogCapture;
using Engine::LogLevel;

TEST(EngineLoggerTest, EachOperationWritesItsPrefixAtItsLevel)
{
    LogCapture capture;
    EngineLogger logger;
    logger.Info("a");
    logger.Warning("b");
    logger.Error("c", nullptr);
    logger.InfoFormat("count {0} of {1}", {"3", "5"});
    logger.WarnFormat("w {0}", {"x"});
    // Doubled braces are an escape: "{{0}}" comes out as a literal "{0}" and takes no argument.
    logger.ErrorFormat("e {0} {{0}}", {"y"});
    // Index 1 has no argument here, so the placeholder stays as written and nothing is thrown.
    logger.DebugFormat("d {1}", {"only one"});
    logger.Info("");

    auto entries = capture.Entries();
    // Fatal on a mismatch, because the loop below indexes the expected table by the number of
    // captured entries.
    ASSERT_EQ(entries.size(), 8u);
    struct Expected
    {
        LogLevel Level;
        const char* Text;
    };
    const Expected expected[] = {
        {LogLevel::Info, "[Info] a"},
        {LogLevel::Info, "[Warning] b"}, // a plain line, not the engine's warning level
        {LogLevel::Error, "[Error] c"},
        {LogLevel::Info, "[Info] count 3 of 5"},
        {LogLevel::Info, "[Warning] w x"},
        {LogLevel::Error, "[Error] e y {0}"},
        {LogLevel::Info, "[Debug] d {1}"},
        {LogLevel::Info, "[Info] "},
    };
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].Level, expected[i].Level) << i;
        EXPECT_EQ(entries[i].Message, expected[i].Text) << i;
    }
}
