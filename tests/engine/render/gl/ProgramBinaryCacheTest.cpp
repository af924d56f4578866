/*
 * Builds one small program repeatedly against a cache kept in a temporary folder, and tells from
 * the cache's hit and refusal counters whether a build was served from disk. The fixture points
 * the static cache at its folder before each test and away from it afterwards. The tests reach the
 * stored file itself through Entry, to see that it exists or to damage it between builds.
 */
#include "engine/render/gl/ProgramBinaryCache.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/gl/ShaderProgram.h"

#include "support/OpenedContext.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Engine;

namespace
{

const char* const CacheTestVertex = R"(#version 320 es
layout(location = 0) in vec3 a_Position;
uniform mat4 _MatrixVP;
void main() { gl_Position = _MatrixVP * vec4(a_Position, 1.0); })";

const char* const CacheTestFragment = R"(#version 320 es
precision mediump float;
uniform vec4 _BaseColor;
out vec4 o_Color;
void main() { o_Color = _BaseColor; })";

class ProgramBinaryCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Gl.Open) << Gl.Error;
        ProgramBinaryCache::SetDirectory(Folder.Path / "shader-cache");
    }
    void TearDown() override { ProgramBinaryCache::SetDirectory({}); }

    std::unique_ptr<ShaderProgram> Build()
    {
        std::string error;
        auto program = ShaderProgram::Build(CacheTestVertex, CacheTestFragment, error);
        EXPECT_NE(program, nullptr) << error;
        return program;
    }
    // With one program built, the folder's first file is its entry. An empty path means the folder
    // holds nothing; a folder that does not exist makes directory_iterator throw.
    std::filesystem::path Entry() const
    {
        for (const auto& file : std::filesystem::directory_iterator(Folder.Path / "shader-cache"))
            return file.path();
        return {};
    }

    TestSupport::OpenedContext Gl;
    TestSupport::TempDataFolder Folder;
};

} // namespace

TEST_F(ProgramBinaryCacheTest, ALaterBuildReadsTheLinkedProgramBackWithItsUniforms)
{
    auto first = Build();
    ASSERT_FALSE(Entry().empty()) << "the linked program was stored";
    // Read after the first build and compared by difference, because the counter is static and may
    // already hold hits from earlier tests.
    const int hits = ProgramBinaryCache::Hits();
    auto second = Build();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ProgramBinaryCache::Hits(), hits + 1);
    EXPECT_NE(second->FindUniform(Engine::Shader::PropertyToID("_BaseColor")), nullptr);
}

TEST_F(ProgramBinaryCacheTest, DamagedEntriesAreCompiledAgainAndReplaced)
{
    Build();
    const std::filesystem::path entry = Entry();
    ASSERT_FALSE(entry.empty());
    for (const char* damage : {"truncated", "flipped"})
    {
        std::string bytes;
        {
            std::ifstream in(entry, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Halving loses the end of the file; the flip changes one byte and keeps the length, so
        // size alone cannot betray it.
        if (std::string(damage) == "truncated")
            bytes.resize(bytes.size() / 2);
        else
            bytes[bytes.size() - 3] ^= 0x5a;
        // The temporary stream closes at the end of the statement, so the next Build finds the
        // whole damaged file on disk.
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
        const int refused = ProgramBinaryCache::Refused();
        EXPECT_NE(Build(), nullptr) << damage;
        EXPECT_EQ(ProgramBinaryCache::Refused(), refused + 1) << damage;
        const int hits = ProgramBinaryCache::Hits();
        EXPECT_NE(Build(), nullptr) << damage;
        EXPECT_EQ(ProgramBinaryCache::Hits(), hits + 1) << damage << ": the entry was written anew";
    }
}
