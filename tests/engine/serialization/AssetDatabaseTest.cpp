/*
 * Writes files nested far past the limit of 128 levels into a temporary content folder and checks
 * that the scene and input action loaders refuse them by name. LoadScene reports through a false
 * return and an error string, while InputActionAsset::Load throws a SerializationError, so the two
 * are checked in different ways.
 */
#include "engine/serialization/AssetDatabase.h"
#include "engine/input/InputActionAsset.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/StorageTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// Repeats open, then close, depth times each, so Brackets(2, "[", "]") gives "[[]]". Either piece
// may hold several characters as long as one pair balances.
std::string Brackets(int depth, const char* open, const char* close)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}
} // namespace

// A deeply nested file used to overflow the stack of whichever loader copied or walked it.
TEST(AssetDatabaseTest, DeeplyNestedFilesAreRefusedByEveryLoaderNamingTheFile)
{
    StorageTestSupport::TempFolder content;
    auto write = [&](const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories((content.Path() / path).parent_path());
        StorageTestSupport::WriteFile(content.Path() / path, text);
    };
    // Each repetition opens an object and its children list, so 20000 repetitions add 40000
    // levels.
    write("scenes/DeepChildren.json",
          "{\"objects\": [" + Brackets(20000, "{\"name\": \"A\", \"children\": [", "]}") + "]}");
    // Here the depth sits inside a single component field, so the object tree itself stays one
    // level deep.
    write("scenes/DeepField.json",
          R"({"objects": [{"name": "A", "components": [{"type": "SceneContext", "installers": )" +
              Brackets(1000000, "[", "]") + "}]}]}");
    write("input/Deep.json", R"({"maps": [{"name": "M", "actions": )" + Brackets(300000, "[", "]") + "}]}");

    RuntimeOptions options;
    options.ContentDirectory = content.Path().string();
    Runtime runtime(options);
    for (const char* scene : {"DeepChildren", "DeepField"})
    {
        SCOPED_TRACE(scene);
        LogCapture log;
        std::string error;
        EXPECT_FALSE(runtime.Scenes().LoadScene(scene, &error));
        EXPECT_NE(error.find(std::string(scene) + ".json nests objects and lists deeper than 128 levels"),
                  std::string::npos)
            << error;
    }
    try
    {
        InputActionAsset::Load(runtime.Assets(), "input/Deep");
        ADD_FAILURE() << "expected a SerializationError";
    }
    catch (const SerializationError& e)
    {
        EXPECT_NE(std::string(e.what()).find("Deep.json nests objects and lists deeper than 128 levels"),
                  std::string::npos)
            << e.what();
    }
}
