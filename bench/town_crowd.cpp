// Main-thread CPU time per frame of the town scene with its people multiplied: the game's own town
// (physics, the game-wide context, the HUD, colour culling and outlines, as the app runs it),
// headless on Mesa at 1280 x 720, with the pedestrians it places copied 1, 2, 4 and 8 times and the
// actor pool as many times larger. Each copy of a walker comes with its own copy of its route, each
// idle or reacting pedestrian and spawn point with its own spot, moved whole street blocks (40 m) so
// they stay on the streets; the pool spawns K times as often so it fills as fast as at 1x. After
// the warm-up each step prints `crowd=K people=N main_thread_ms=... draw_calls=... triangles=...`
// (the CPU time the main thread spent per frame, the driver's work on it included), and the run ends
// with `ms per added actor=...`, the slope from 1x to the largest crowd. A counting operator new gives
// each step's `allocations_per_frame=...` too (every thread's, over the measured frames).

#include "support/CountingNew.h"
#include "support/TownRun.h"

#include "Actors/Modules/Scripts/Base/Actor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr float c_block = 40.0f;    // street spacing
constexpr float c_townEdge = 82.0f; // the outer streets' far side, less a step
constexpr int c_warmupFrames = 900; // 30 s of game time at 30 fps: the pool has spawned
constexpr int c_measuredFrames = 300;

using nlohmann::json;

struct Summary
{
    int People = 0;
    double MainThreadMs = 0;
    int DrawCalls = 0;
    int Triangles = 0;
    double AllocationsPerFrame = 0;
};

std::map<int, Summary>& Summaries()
{
    static std::map<int, Summary> summaries;
    return summaries;
}

json* FindObject(json& objects, const std::string& name)
{
    for (json& object : objects)
        if (object.value("name", "") == name)
            return &object;
    return nullptr;
}

void VisitObjects(json& object, const std::function<void(json&)>& visit)
{
    visit(object);
    if (object.contains("children"))
        for (json& child : object["children"])
            VisitObjects(child, visit);
}

int MaxId(json& objects)
{
    int result = 0;
    for (json& object : objects)
        VisitObjects(object, [&](json& o) { result = std::max(result, o.value("id", 0)); });
    return result;
}

// Every {"ref": id} inside `value` whose id the copy renumbered points at the copy's object.
void RemapRefs(json& value, const std::map<int, int>& ids)
{
    if (value.is_object())
    {
        if (auto ref = value.find("ref"); ref != value.end() && ref->is_number_integer())
            if (auto to = ids.find(ref->get<int>()); to != ids.end())
                *ref = to->second;
        for (auto& [key, item] : value.items())
            if (key != "ref")
                RemapRefs(item, ids);
    }
    else if (value.is_array())
        for (json& item : value)
            RemapRefs(item, ids);
}

void Offset(json& object, float dx, float dz)
{
    json& position = object["transform"]["position"];
    if (!position.is_array())
        position = json::array({0, 0, 0});
    position[0] = position[0].get<float>() + dx;
    position[2] = position[2].get<float>() + dz;
}

// Offsets by whole blocks that keep every one of `xs`/`zs` inside the town, nearest first.
std::vector<std::pair<float, float>> BlockOffsets(const std::vector<float>& xs, const std::vector<float>& zs)
{
    auto [xLow, xHigh] = std::minmax_element(xs.begin(), xs.end());
    auto [zLow, zHigh] = std::minmax_element(zs.begin(), zs.end());
    std::vector<std::pair<int, int>> steps;
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j)
            if ((i != 0 || j != 0) && *xLow + i * c_block >= -c_townEdge && *xHigh + i * c_block <= c_townEdge &&
                *zLow + j * c_block >= -c_townEdge && *zHigh + j * c_block <= c_townEdge)
                steps.emplace_back(i, j);
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& a, const auto& b)
                     { return std::abs(a.first) + std::abs(a.second) < std::abs(b.first) + std::abs(b.second); });
    std::vector<std::pair<float, float>> result;
    for (auto [i, j] : steps)
        result.emplace_back(i * c_block, j * c_block);
    return result;
}

// The town scene with its people copied `crowd` times in all.
json CrowdedTown(Engine::AssetDatabase& assets, int crowd)
{
    json document = assets.LoadJson(std::string("scenes/") + BenchSupport::TownScene);
    json& objects = document["objects"];
    int nextId = MaxId(objects) + 1;
    json* actors = FindObject(objects, "Actors");
    json* walkPoints = FindObject(objects, "WalkPoints");
    json* world = FindObject(objects, "ActorWorld");
    if (actors == nullptr || walkPoints == nullptr || world == nullptr)
        throw std::runtime_error("the town's people are not where the bench expects them");

    // A person with the route points it refers to, copied together.
    struct Group
    {
        json* parent;
        json person;
        json* routeParent;
        json route; // null for people without a route
    };
    std::vector<Group> groups;
    for (const json& person : (*actors)["children"])
    {
        Group group{&(*actors)["children"], person, nullptr, nullptr};
        int firstPoint = -1;
        for (const json& component : person.value("components", json::array()))
            if (component.value("type", "") == "WalkRoute" && !component["points"].empty())
                firstPoint = component["points"][0]["ref"].get<int>();
        for (const json& route : (*walkPoints)["children"])
            for (const json& point : route.value("children", json::array()))
                if (point.value("id", 0) == firstPoint)
                {
                    group.routeParent = &(*walkPoints)["children"];
                    group.route = route;
                }
        groups.push_back(std::move(group));
    }
    for (const char* name : {"IdlePedestrians", "ReactingPedestrians"})
        if (json* holder = FindObject(objects, name))
            for (const json& person : (*holder)["children"])
                groups.push_back({&(*holder)["children"], person, nullptr, nullptr});
    json* spawnPoints = nullptr;
    for (json& child : (*world)["children"])
        if (child.value("name", "") == "SpawnPoints")
            spawnPoints = &child;
    if (spawnPoints != nullptr)
        for (const json& point : (*spawnPoints)["children"])
            groups.push_back({&(*spawnPoints)["children"], point, nullptr, nullptr});

    json* spawnRefs = nullptr;
    for (json& component : (*world)["components"])
        if (component.value("type", "") == "ActorWorldPoints")
            spawnRefs = &component["_spawnPoints"];
        else if (component.value("type", "") == "ActorsLifecycle" && component.contains("_spawnPeriod"))
            for (json& bound : component["_spawnPeriod"])
                bound = bound.get<float>() / static_cast<float>(crowd);
    for (json& child : (*world)["children"])
        if (child.contains("components"))
            for (json& component : child["components"])
                if (component.value("type", "") == "ActorPool")
                    component["_actorCount"] = component.value("_actorCount", 5) * crowd;

    for (const Group& group : groups)
    {
        std::vector<float> xs;
        std::vector<float> zs;
        auto collect = [&](const json& o)
        {
            if (o.contains("transform") && o["transform"].contains("position"))
            {
                xs.push_back(o["transform"]["position"][0].get<float>());
                zs.push_back(o["transform"]["position"][2].get<float>());
            }
        };
        collect(group.person);
        if (!group.route.is_null())
            for (const json& point : group.route["children"])
                collect(point);
        if (xs.empty())
            continue;
        std::vector<std::pair<float, float>> offsets = BlockOffsets(xs, zs);
        for (int copy = 1; copy < crowd && !offsets.empty(); ++copy)
        {
            auto [dx, dz] = offsets[static_cast<size_t>(copy - 1) % offsets.size()];
            // More copies than blocks: the later ones stand a little along.
            float along = static_cast<float>(static_cast<size_t>(copy - 1) / offsets.size()) * 1.5f;
            std::map<int, int> ids;
            json person = group.person;
            json route = group.route;
            auto renumber = [&](json& o)
            {
                if (o.contains("id"))
                {
                    ids[o["id"].get<int>()] = nextId;
                    o["id"] = nextId++;
                }
            };
            VisitObjects(person, renumber);
            if (!route.is_null())
                VisitObjects(route, renumber);
            RemapRefs(person, ids);
            Offset(person, dx + along, dz);
            person["name"] = person.value("name", "Person") + "_copy" + std::to_string(copy);
            if (!route.is_null())
            {
                RemapRefs(route, ids);
                for (json& point : route["children"])
                    Offset(point, dx + along, dz);
                route["name"] = route.value("name", "Route") + "_copy" + std::to_string(copy);
                group.routeParent->push_back(route);
            }
            if (group.parent == &(*spawnPoints)["children"] && spawnRefs != nullptr)
                spawnRefs->push_back({{"ref", person["id"]}, {"component", "Transform"}});
            group.parent->push_back(std::move(person));
        }
    }
    return document;
}

struct Town : BenchSupport::TownRun
{
    bool Open(int crowd)
    {
        if (!Start(Engine::LogLevel::Warning))
            return false;
        json document = CrowdedTown(Runtime->Assets(), crowd);
        return Load(&document);
    }

    // The people out in the scene: walkers, idlers, reacting and spawned pooled pedestrians alike.
    int People()
    {
        return static_cast<int>(
            Runtime->Scenes().ActiveScene()->FindObjectsOfType<Velmora::Actors::Actor>(false).size());
    }
};

void CrowdFrame(benchmark::State& state)
{
    const int crowd = static_cast<int>(state.range(0));
    Town town;
    try
    {
        if (!town.Open(crowd))
        {
            state.SkipWithError(town.Error.c_str());
            return;
        }
    }
    catch (const std::exception& e)
    {
        state.SkipWithError(e.what());
        return;
    }
    for (int i = 0; i < c_warmupFrames; ++i)
        town.Frame(1.0f / 30.0f);
    double cpuSeconds = 0.0;
    const size_t allocationsBefore = BenchSupport::allocations.load();
    for (auto _ : state)
    {
        double start = BenchSupport::ThreadCpuSeconds();
        town.Frame(1.0f / 60.0f);
        cpuSeconds += BenchSupport::ThreadCpuSeconds() - start;
    }
    const double frames = static_cast<double>(state.iterations());
    const double allocations = static_cast<double>(BenchSupport::allocations.load() - allocationsBefore);
    const Engine::FrameStats& stats = town.Renderer->LastFrameStats();
    Summary summary{town.People(), frames > 0 ? cpuSeconds * 1000.0 / frames : 0.0, stats.DrawCalls, stats.Triangles,
                    frames > 0 ? allocations / frames : 0.0};
    state.counters["main_thread_ms"] = summary.MainThreadMs;
    state.counters["people"] = summary.People;
    state.counters["draw_calls"] = summary.DrawCalls;
    state.counters["triangles"] = summary.Triangles;
    state.counters["allocations_per_frame"] = summary.AllocationsPerFrame;
    Summaries()[crowd] = summary;
}

} // namespace

BENCHMARK(CrowdFrame)
    ->ArgName("crowd")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(c_measuredFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [crowd, s] : Summaries())
        std::printf("crowd=%d people=%d main_thread_ms=%.3f draw_calls=%d triangles=%d allocations_per_frame=%.1f\n",
                    crowd, s.People, s.MainThreadMs, s.DrawCalls, s.Triangles, s.AllocationsPerFrame);
    if (Summaries().size() >= 2)
    {
        const Summary& first = Summaries().begin()->second;
        const Summary& last = Summaries().rbegin()->second;
        if (last.People > first.People)
            std::printf("ms per added actor=%.4f\n",
                        (last.MainThreadMs - first.MainThreadMs) / static_cast<double>(last.People - first.People));
    }
    return 0;
}
