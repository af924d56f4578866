// Playing a 120-frame 320x180 clip (made at start with FFmpeg) through the VideoPlayer, one frame
// per Advance with the texture upload, against decoding the same clip with FFmpeg alone (no RGBA
// conversion, no upload). Prints frames per second of each and the plain line
// `ratio (decode only / player): X`, the decode-only CPU time per clip over the player's (near 1:
// the player adds little beyond decoding; smaller: conversion and upload cost more).

#include "engine/core/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/video/TestVideoEncoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

namespace
{

constexpr int c_frames = 120;
constexpr int c_fps = 30;

const std::filesystem::path& Clip()
{
    static std::filesystem::path path = []
    {
        auto file =
            std::filesystem::temp_directory_path() / ("bench_video_frames_" + std::to_string(::getpid()) + ".mp4");
        std::vector<std::array<uint8_t, 3>> colours;
        for (int i = 0; i < 12; ++i)
            colours.push_back({uint8_t(i * 20), uint8_t(255 - i * 20), uint8_t(i * 7)});
        TestSupport::WriteTestVideo(file, 320, 180, c_frames, c_fps, colours);
        return file;
    }();
    return path;
}

void BM_Player(benchmark::State& state)
{
    Engine::ManualClock clock;
    Engine::Runtime runtime({}, &clock);
    Engine::VideoPlayer player(runtime);
    Engine::Task<bool> preparing = player.PrepareAsync(Clip(), 10.0);
    while (!preparing.IsCompleted())
    {
        runtime.Loop().RunFrame(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!preparing.Result())
    {
        state.SkipWithError(player.Error().c_str());
        return;
    }
    for (auto _ : state)
    {
        player.Play();
        while (player.IsPlaying())
            player.Advance(1.0 / c_fps);
        benchmark::DoNotOptimize(player.Texture()->RawData());
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Player)->Unit(benchmark::kMillisecond);

void BM_DecodeOnly(benchmark::State& state)
{
    Engine::VideoDecoder decoder(Clip(), std::chrono::steady_clock::now() + std::chrono::seconds(10));
    for (auto _ : state)
    {
        decoder.Rewind();
        int frames = 0;
        while (decoder.DecodeNext())
            ++frames;
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> CpuSeconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0 && !run.error_occurred)
                CpuSeconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.CpuSeconds.count("BM_Player") && reporter.CpuSeconds.count("BM_DecodeOnly"))
        std::printf("ratio (decode only / player): %.3f\n",
                    reporter.CpuSeconds["BM_DecodeOnly"] / reporter.CpuSeconds["BM_Player"]);
    std::error_code ignored;
    std::filesystem::remove(Clip(), ignored);
    benchmark::Shutdown();
}
