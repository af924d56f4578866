// Loading the level-of-detail meshes of 20 actor skins (three levels each, 60 files of generated body
// meshes) cold: one MeshBatch call against one RenderAssets::LoadMesh call per mesh, each round with a
// fresh asset database so nothing comes from a cache. Rounds take turns so a drifting machine load weighs
// on both alike. Prints ms for each (medians) and the ratio.

#include "engine/render/assets/MeshBatch.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/AssetDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int kSkins = 20;
constexpr int kLevels[] = {1, 2, 3};

// A body of rings around the vertical axis; finer at lower levels, like the generator's meshes.
std::string BodyMesh(int skin, int level)
{
    // Both divisions drop the remainder: level 1 gives 80 rings of 48 segments, level 2 gives 40
    // of 24 and level 3 gives 26 of 16, so a higher level is a coarser mesh.
    int rings = 80 / level;
    int segments = 48 / level;
    std::string positions;
    std::string normals;
    std::string uvs;
    // Runs to rings inclusive, since the triangle loop joins each row to the one above it: 80
    // rings need 81 rows, or 81 * 48 = 3888 vertices at level 1.
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            double a = 2.0 * 3.14159265 * s / segments;
            double y = 1.8 * r / rings;
            // Stays between 0.10 and 0.20, and the skin index shifts the wave, so the skins get
            // different positions.
            double radius = 0.15 + 0.05 * std::sin(y * 3.0 + skin);
            char buffer[160];
            std::snprintf(buffer, sizeof buffer, "[%.5f,%.5f,%.5f],", radius * std::cos(a), y, radius * std::sin(a));
            positions += buffer;
            std::snprintf(buffer, sizeof buffer, "[%.5f,0,%.5f],", std::cos(a), std::sin(a));
            normals += buffer;
            std::snprintf(buffer, sizeof buffer, "[%.5f,%.5f],", double(s) / segments, double(r) / rings);
            uvs += buffer;
        }
    std::string triangles;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            // The last segment wraps to the row's first vertex instead of needing a doubled seam
            // column. With 16 segments, r = 0 and s = 15 give a = 15, b = 0, c = 31 and d = 16.
            int a = r * segments + s, b = r * segments + (s + 1) % segments;
            int c = a + segments, d = b + segments;
            triangles += std::to_string(a) + "," + std::to_string(c) + "," + std::to_string(b) + "," +
                         std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d) + ",";
        }
    // Each element was written with a comma after it, and JSON allows none before a closing
    // bracket. pop_back needs a non-empty string, which holds because even level 3 writes vertices
    // and triangles.
    positions.pop_back();
    normals.pop_back();
    uvs.pop_back();
    triangles.pop_back();
    return R"({"positions":[)" + positions + R"(],"normals":[)" + normals + R"(],"uvs":[)" + uvs +
           R"(],"triangles":[)" + triangles + "]}";
}

struct Content
{
    std::filesystem::path Root = std::filesystem::temp_directory_path() / "birdtown-bench-skin-load";
    std::vector<std::string> Paths;
    Content()
    {
        std::filesystem::create_directories(Root / "meshes");
        for (int skin = 0; skin < kSkins; ++skin)
            for (int level : kLevels)
            {
                std::string name = "meshes/Skin" + std::to_string(skin) + "_LOD" + std::to_string(level);
                // The stream is a temporary, so the file is flushed and closed at the end of this
                // statement, before any load reads it.
                std::ofstream(Root / (name + ".json")) << BodyMesh(skin, level);
                Paths.push_back(name);
            }
    }
    ~Content() { std::filesystem::remove_all(Root); }
};

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Takes a copy, so sorting leaves the caller's rounds in order. Nine rounds pick index 4, the true
// middle; the vector must hold at least one value.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Content content;
    Engine::Runtime runtime(Engine::RuntimeOptions{});
    std::vector<double> batchMs;
    std::vector<double> singleMs;
    size_t vertices = 0;
    for (int round = 0; round < 9; ++round)
    {
        {
            // Built before the clock starts, so constructing the database is not part of the batch
            // figure.
            Engine::AssetDatabase assets(content.Root);
            double start = Now();
            Engine::MeshBatch batch = Engine::MeshBatch::Load(assets, runtime.Jobs(), content.Paths);
            batchMs.push_back(Now() - start);
            if (!batch.Succeeded())
                return 1;
            // Reset each round, so the printed total covers one set of 60 meshes and not nine.
            vertices = 0;
            for (const auto& result : batch.Results())
                vertices += static_cast<size_t>(result.Loaded->VertexCount());
        }
        {
            Engine::AssetDatabase assets(content.Root);
            Engine::RenderAssets render(assets);
            double start = Now();
            size_t loaded = 0;
            for (const std::string& path : content.Paths)
                loaded += render.LoadMesh(path) != nullptr ? 1 : 0;
            singleMs.push_back(Now() - start);
            // A mesh that failed to load could make the round look faster, so any null result ends
            // the program with exit code 1 and no figures.
            if (loaded != content.Paths.size())
                return 1;
        }
    }
    double batch = Median(batchMs);
    double single = Median(singleMs);
    std::printf("skin_load: %d skins, %zu meshes, %zu vertices\n", kSkins, content.Paths.size(), vertices);
    std::printf("  batch load:       %8.2f ms\n", batch);
    std::printf("  one call per mesh: %8.2f ms\n", single);
    std::printf("  ratio (one call per mesh / batch): %.2fx\n", single / batch);
    return 0;
}
