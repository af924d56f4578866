// 50 police drones wandering a few streets' worth of air, each pushed off the drones near it every step. With
// lists: each drone's sensor keeps its nearby drones from the distance-check system's enter and leave events
// of its sensing sphere, and the avoidance push of each drone is summed over its list, as its movement step
// does. Against: the same pushes from an all-pairs distance loop over every other drone. Prints ms per step
// of the pushes and of the whole frame (which holds the distance-check pass in the first case), and their
// ratios, as medians of rounds that take turns; and the mean list length, to show the lists are full.

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneSensorModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/SceneSerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
// Flies flocks of drones built from a generated scene document and times how long their avoidance
// pushes take to sum. A step moves the bodies, runs one engine frame, in which a flock with lists
// gets its enter and leave events, and then computes the pushes from the resulting positions. Two
// library benchmarks step one flock each. After them main builds a flock of either kind,
// alternates timed rounds between the two and prints medians, so both flocks carry their state
// from round to round.
constexpr int kDrones = 50;
constexpr float kAir = 60.0f;      // metres across the square the drones wander in
constexpr float kSensing = 12.0f;  // radius of a drone's sensing sphere
constexpr float kAvoidance = 2.0f; // the template's avoidance radius
constexpr float kStep = 1.0f / 60.0f;

// Builds one root object per drone, with the sensor, agent and area only when asked for. Without
// them the all-pairs flock does not pay for a distance check it has no use for.
nlohmann::json DroneDocument(bool withSensor)
{
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < kDrones; ++i)
    {
        // Each drone owns a block of ten ids: the root takes the first, then body, PID target,
        // destination and sensor area follow. Drone 2 has 21 to 25. The refs below are built from
        // the same offsets and must change with them.
        const int id = 1 + i * 10;
        nlohmann::json components = nlohmann::json::array();
        components.push_back({{"type", "DroneMovement"},
                              {"_body", {{"ref", id + 1}, {"component", "Transform"}}},
                              {"_pidTarget", {{"ref", id + 2}, {"component", "Transform"}}},
                              {"_destination", {{"ref", id + 3}, {"component", "Transform"}}},
                              {"_movementSpeed", 8},
                              {"_updateFrequency", -1},
                              {"_avoidanceRadius", kAvoidance}});
        if (withSensor)
            components.push_back({{"type", "DroneSensorModule"},
                                  {"_selfAgent", {{"ref", id + 1}, {"component", "DistanceCheckAgent"}}}});
        nlohmann::json body = {{"id", id + 1}, {"name", "Body"}, {"components", nlohmann::json::array()}};
        if (withSensor)
        {
            body["components"].push_back({{"type", "DistanceCheckAgent"}});
            // The scale is a diameter: 2 x 12 = 24 on each axis gives a sphere of radius 12. As a
            // child of the body, the area moves with the drone.
            body["children"] = {{{"id", id + 4},
                                 {"name", "SensorArea"},
                                 {"transform", {{"scale", {2 * kSensing, 2 * kSensing, 2 * kSensing}}}},
                                 {"components", {{{"type", "DistanceCheckArea"}}}}}};
        }
        // The roots start inactive so that Flock can wire up the components before they run; it
        // activates each one when that is done.
        objects.push_back(
            {{"id", id},
             {"name", "Drone"},
             {"active", false},
             {"components", components},
             {"children", {body, {{"id", id + 2}, {"name", "PidTarget"}}, {{"id", id + 3}, {"name", "Destination"}}}}});
    }
    return {{"objects", objects}};
}

// The pointers refer to objects owned by the flock's scene. Sensor is null in a flock without
// lists. Heading is the distance moved per step, not a speed: 0.1 m a step at 60 steps a second is
// 6 m/s.
struct Drone
{
    DroneMovement* Movement = nullptr;
    Engine::Transform* Body = nullptr;
    DroneSensorModule* Sensor = nullptr;
    Engine::Vector3 Heading{0.0f};
    Engine::Vector3 Push{0.0f};
};

// One flock in its own runtime: with lists (sensors fed by the distance-check system) or without.
class Flock
{
public:
    explicit Flock(bool withLists) : _runtime(Engine::RuntimeOptions{}, &_clock), _withLists(withLists)
    {
        Engine::Scene& scene = _runtime.Scenes().PersistentScene();
        DistanceCheckSystem* system = nullptr;
        if (withLists)
            system = scene.CreateGameObject("DistanceCheckSystem").AddComponent<DistanceCheckSystem>();
        auto roots = Engine::SceneSerializer::Instantiate(DroneDocument(withLists), "drones.json", scene, nullptr,
                                                          _runtime.Assets());
        // The fixed seed, and the same number of draws per drone in the same order, give both
        // kinds of flock identical starting places and headings. A draw made for one kind only
        // would make the comparison uneven.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> where(0.0f, kAir);
        std::uniform_real_distribution<float> height(6.0f, 12.0f);
        std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
        for (Engine::GameObject* root : roots)
        {
            Drone drone;
            drone.Movement = root->GetComponent<DroneMovement>();
            drone.Body = root->GetTransform().Find("Body");
            drone.Body->SetPosition({where(random), height(random), where(random)});
            const float h = heading(random);
            drone.Heading = {std::cos(h) * 0.1f, 0.0f, std::sin(h) * 0.1f};
            auto* sensor = root->GetComponent<DroneSensorModule>();
            drone.Sensor = sensor;
            if (system != nullptr)
            {
                auto* agent = drone.Body->GetGameObject().GetComponent<DistanceCheckAgent>();
                auto* area = drone.Body->GetGameObject().GetComponentInChildren<DistanceCheckArea>(true);
                agent->Construct(*system);
                area->Construct(*system);
                // What the sensor registers when its actor enables it.
                _callbacks.push_back(AreaEventCallback::Bind<&DroneSensorModule::OnDroneInArea>(*sensor));
                // The key pairs the agent type with this area's instance id, so the sensor hears
                // about its own sphere and not about those of the other drones.
                system->RegisterEventOnInAreaId(agent->agentType.Value, area->InstanceID(), _callbacks.back());
                _callbacks.push_back(AreaEventCallback::Bind<&DroneSensorModule::OnDroneLeaveArea>(*sensor));
                system->RegisterEventOnLeaveAreaId(agent->agentType.Value, area->InstanceID(), _callbacks.back());
            }
            // The sensor is passed even when null. Construction and initialisation come before
            // SetActive, so the module is fully wired when its object becomes active.
            drone.Movement->Construct(sensor);
            drone.Movement->InitializeModule();
            root->SetActive(true);
            _drones.push_back(drone);
        }
        // Lets the lists fill and the first frames pass before anyone measures. These ten steps
        // still count in _steps and in the running sums, equally for both flocks.
        for (int i = 0; i < 10; ++i)
            Step();
    }

    // Returns the milliseconds the drones' own work took; the whole frame is timed by the caller.
    double Step()
    {
        // The bodies move before the frame runs, so the distance-check pass sees the new positions
        // and the lists match the places from which the pushes are computed.
        for (Drone& drone : _drones)
        {
            Engine::Vector3 p = drone.Body->GetPosition() + drone.Heading;
            // A step that would leave the square is dropped and the whole heading reversed, so the
            // drone goes back the way it came. At x = 59.97 with a heading of 0.08 it would reach
            // 60.05, and goes to 59.89 instead. Height is not checked, since headings have no
            // vertical part.
            if (p.x < 0.0f || p.x > kAir || p.z < 0.0f || p.z > kAir)
            {
                drone.Heading = -drone.Heading;
                p = drone.Body->GetPosition() + drone.Heading;
            }
            drone.Body->SetPosition(p);
        }
        _clock.Advance(kStep);
        _runtime.Loop().RunFrame(kStep);
        // The clock starts after the frame, so the returned time covers the push loops alone and
        // not the upkeep of the lists.
        const auto start = std::chrono::steady_clock::now();
        for (Drone& drone : _drones)
        {
            const Engine::Vector3 from = drone.Body->GetPosition();
            Engine::Vector3 push(0.0f);
            if (_withLists)
                for (const Engine::Ref<DistanceCheckAgent>& near : drone.Sensor->NearbyDrones())
                {
                    // A reference that no longer resolves to an agent is skipped. The agent sits
                    // on the other drone's body, so both branches measure from body to body.
                    if (const DistanceCheckAgent* agent = near.Get())
                        push += DroneMovement::AvoidancePush(from - agent->GetTransform().GetPosition(), kAvoidance);
                }
            else
                for (const Drone& other : _drones)
                    if (&other != &drone)
                        push += DroneMovement::AvoidancePush(from - other.Body->GetPosition(), kAvoidance);
            drone.Push = push;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The sums are taken after the clock has been read, so they stay out of the returned time,
        // though Measure still counts them in the frame time. Using every push also keeps the
        // compiler from dropping the work.
        for (const Drone& drone : _drones)
            _pushSum += Engine::Magnitude(drone.Push);
        if (_withLists)
            for (const Drone& drone : _drones)
                _listEntries += static_cast<double>(drone.Sensor->NearbyDrones().size());
        ++_steps;
        return ms;
    }

    // Averages over drones and steps: 2710 steps of 50 drones are 135500 samples, so 813000
    // entries would give 6.0. A flock without lists adds no entries and reports 0.
    double MeanListLength() const { return _steps > 0 ? _listEntries / (_steps * kDrones) : 0.0; }
    double PushSum() const { return _pushSum; }

private:
    // The clock must be declared before the runtime, which receives its address in the
    // constructor. Members are destroyed in reverse order, so the clock also outlives the runtime.
    Engine::ManualClock _clock;
    Engine::Runtime _runtime;
    bool _withLists;
    std::vector<Drone> _drones;
    std::vector<AreaEventCallback> _callbacks;
    double _listEntries = 0.0;
    double _pushSum = 0.0;
    long _steps = 0;
};

struct Timing
{
    double DroneMs = 0.0;
    double FrameMs = 0.0;
};

// Both results are means per step, and FrameMs includes DroneMs because it times whole calls of
// Step. The step count must be above zero, as it is the divisor.
Timing Measure(Flock& flock, int steps)
{
    Timing timing;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
        timing.DroneMs += flock.Step();
    timing.FrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    timing.DroneMs /= steps;
    timing.FrameMs /= steps;
    return timing;
}

// Takes a copy so that sorting leaves the caller's order alone. Nine values give index 4, the true
// middle; an even count gives the upper of the two middle values, and an empty list gives 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_DroneStepsWithLists(benchmark::State& state)
{
    Flock flock(true);
    // The counter is overwritten on each iteration, so the library reports the push time of the
    // last step, not a mean. Its own timing covers the whole step.
    for (auto _ : state)
        state.counters["push_ms_per_step"] = flock.Step();
}
BENCHMARK(BM_DroneStepsWithLists)->Unit(benchmark::kMicrosecond);

void BM_DroneStepsAllPairs(benchmark::State& state)
{
    Flock flock(false);
    for (auto _ : state)
        state.counters["push_ms_per_step"] = flock.Step();
}
BENCHMARK(BM_DroneStepsAllPairs)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Flock lists(true);
    Flock pairs(false);
    std::vector<double> droneRatios, frameRatios, listMs, pairMs, listFrame, pairFrame;
    for (int round = 0; round < 9; ++round)
    {
        Timing a, b;
        // Lists go first in even rounds and pairs in odd ones, so that a slow drift of the
        // machine, such as a changing clock speed, does not always fall on the same side.
        if (round % 2 == 0)
        {
            a = Measure(lists, 300);
            b = Measure(pairs, 300);
        }
        else
        {
            b = Measure(pairs, 300);
            a = Measure(lists, 300);
        }
        listMs.push_back(a.DroneMs);
        pairMs.push_back(b.DroneMs);
        listFrame.push_back(a.FrameMs);
        pairFrame.push_back(b.FrameMs);
        // The ratio is formed within a round, from measurements taken close together, and the
        // median comes later. It can therefore differ from the ratio of the two printed medians.
        // Above 1 means that the lists were faster.
        droneRatios.push_back(b.DroneMs / a.DroneMs);
        frameRatios.push_back(b.FrameMs / a.FrameMs);
    }
    std::printf("%d drones, medians of 9 rounds of 300 steps:\n", kDrones);
    std::printf("  avoidance pushes: lists %.4f ms/step, all pairs %.4f ms/step, all pairs / lists %.1fx\n",
                Median(listMs), Median(pairMs), Median(droneRatios));
    std::printf("  whole frame:      lists %.4f ms/step (with the distance-check pass), all pairs %.4f ms/step, "
                "ratio %.2fx\n",
                Median(listFrame), Median(pairFrame), Median(frameRatios));
    // A list can hold at most the 49 other drones. Both flocks have run the same number of steps,
    // 10 + 9 x 300 = 2710, so their summed push lengths can be compared directly.
    std::printf("  mean nearby-list length %.1f drones (of %d); summed push lengths %.0f with lists, %.0f all pairs\n",
                lists.MeanListLength(), kDrones - 1, lists.PushSum(), pairs.PushSum());
    return 0;
}
