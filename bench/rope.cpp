// A frame of the town's ropes: 20 ropes of 50 particles, 4 sub-steps of 2 solver iterations each, stepped as
// the rope manager does it (one job per rope, whole ropes to a worker, one flush, one wait) on 14 workers and on
// none, against the same solver run rope after rope on the main thread. Ends with the milliseconds per frame of
// each (real time, the least of the repetitions), the ratios, and a check that all give the same particles.
// As in the rope, a job holds a pointer to its rope's step, which lives until the job completed.

#include "Plugins/Ropes/SimulateRopeJob.h"

#include "engine/jobs/JobSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
using Velmora::Cordelle::CollisionPlane;
using Velmora::Cordelle::NativeRope;
using Velmora::Cordelle::ParticleSettings;
using Velmora::Cordelle::ParticleTarget;
using Velmora::Cordelle::SimulateRopeJob;

constexpr int c_ropes = 20;
constexpr int c_particles = 50;
constexpr int c_workers = 14;
constexpr float c_spacing = 0.1f;

// Washing lines pinned at both ends, sagging under gravity from a start that is straight: every frame moves.
std::vector<SimulateRopeJob> MakeRopes()
{
    std::vector<SimulateRopeJob> ropes(c_ropes);
    for (int r = 0; r < c_ropes; ++r)
    {
        SimulateRopeJob& job = ropes[static_cast<size_t>(r)];
        job.rope.positions = Engine::NativeList<Engine::Vector3>(c_particles);
        job.rope.prevPositions = Engine::NativeList<Engine::Vector3>(c_particles);
        job.rope.particleSettings = Engine::NativeList<ParticleSettings>(c_particles);
        for (int i = 0; i < c_particles; ++i)
        {
            const Engine::Vector3 p(static_cast<float>(i) * c_spacing, 3.0f, static_cast<float>(r));
            job.rope.positions.Add(p);
            job.rope.prevPositions.Add(p);
            ParticleSettings settings;
            settings.massMultiplier = i == 0 || i == c_particles - 1 ? 0.0f : 1.0f;
            job.rope.particleSettings.Add(settings);
        }
        job.ropesToCollide = Engine::NativeList<NativeRope>(1);
        job.collisionPlanesActive = Engine::NativeArray<int32_t>(c_particles);
        job.collisionPlanes = Engine::NativeArray<CollisionPlane>(3 * c_particles);
        job.particleTargets = Engine::NativeArray<ParticleTarget>(3);
        job.particleTargetFeedbacks = Engine::NativeArray<Engine::Vector3>(3);
        job.isChanged = Engine::NativeArray<char>(1);
        job.sweepForward = Engine::NativeArray<char>(1);
        job.sweepForward[0] = 1;
        // The rope's defaults: self-collision on with radius 0, planes only when collisions are on.
        job.substepTime = 0.02f / 4.0f;
        job.substeps = 4;
        job.solverIterations = 2;
        job.externalAcceleration = {0.0f, -9.81f, 0.0f};
        job.energyKept = 1.0f - 0.0025f;
        job.stiffness = 1.0f;
        job.desiredSpacing = c_spacing * 0.9f;
        job.selfCollision = true;
        job.radius = 0.075f;
    }
    return ropes;
}

void JobFrame(Engine::JobSystem& jobs, const std::vector<SimulateRopeJob>& ropes, std::vector<Engine::JobHandle>& ends)
{
    ends.clear();
    for (const SimulateRopeJob& rope : ropes)
        ends.push_back(jobs.Schedule([step = &rope] { step->Execute(); }));
    jobs.ScheduleBatchedJobs();
    Engine::JobHandle::CombineDependencies(ends).Complete();
}

void SerialFrame(const std::vector<SimulateRopeJob>& ropes)
{
    for (const SimulateRopeJob& rope : ropes)
        rope.Execute();
}

void BM_RopesInJobs(benchmark::State& state)
{
    Engine::JobSystem jobs(static_cast<int>(state.range(0)));
    const std::vector<SimulateRopeJob> ropes = MakeRopes();
    std::vector<Engine::JobHandle> ends;
    ends.reserve(c_ropes);
    for (auto _ : state)
        JobFrame(jobs, ropes, ends);
}
BENCHMARK(BM_RopesInJobs)->Arg(c_workers)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_RopesSerial(benchmark::State& state)
{
    const std::vector<SimulateRopeJob> ropes = MakeRopes();
    for (auto _ : state)
        SerialFrame(ropes);
}
BENCHMARK(BM_RopesSerial)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Prints as usual and keeps each benchmark's least real seconds per iteration over its repetitions.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> Seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            auto it = Seconds.find(name);
            if (it == Seconds.end() || seconds < it->second)
                Seconds[name] = seconds;
        }
    }
};

bool SameParticles(const std::vector<SimulateRopeJob>& a, const std::vector<SimulateRopeJob>& b)
{
    for (size_t r = 0; r < a.size(); ++r)
        for (int i = 0; i < c_particles; ++i)
            if (a[r].rope.positions[i] != b[r].rope.positions[i])
                return false;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double jobs = reporter.Seconds["BM_RopesInJobs/" + std::to_string(c_workers)];
    const double none = reporter.Seconds["BM_RopesInJobs/0"];
    const double serial = reporter.Seconds["BM_RopesSerial"];
    if (jobs > 0.0 && none > 0.0 && serial > 0.0)
        std::printf("ropes in jobs (%d workers): %.3f ms per frame, in jobs (0 workers): %.3f ms, serial: %.3f ms; "
                    "serial / %d workers %.2fx, serial / 0 workers %.2fx\n",
                    c_workers, jobs * 1e3, none * 1e3, serial * 1e3, c_workers, serial / jobs, serial / none);

    // Sixty frames each way from the same start must end on the same particles.
    std::vector<SimulateRopeJob> inJobs = MakeRopes();
    std::vector<SimulateRopeJob> onMain = MakeRopes();
    Engine::JobSystem system(c_workers);
    std::vector<Engine::JobHandle> ends;
    for (int frame = 0; frame < 60; ++frame)
    {
        JobFrame(system, inJobs, ends);
        SerialFrame(onMain);
    }
    const bool same = SameParticles(inJobs, onMain);
    std::printf("particles after 60 frames: %s\n", same ? "equal" : "DIFFERENT");
    return same ? 0 : 1;
}
