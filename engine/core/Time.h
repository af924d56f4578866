#pragma once
// Frame timing, owned by the Runtime, advanced by the FrameLoop and read by everyone. Seconds throughout.
// During a physics step DeltaTime() reads the fixed step length, as gameplay code expects.
// Main thread only.

#include "engine/core/Clock.h"

#include <cstdint>

namespace Engine
{

class Time
{
public:
    explicit Time(const IClock& clock);

    // Scaled frame delta (fixed delta inside a physics step).
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _inFixedStep ? _fixedUnscaledDeltaTime : _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);
    // Scaled game time at the start of the frame (fixed time inside a physics step).
    float GameTime() const { return _inFixedStep ? static_cast<float>(_fixedTime) : static_cast<float>(_time); }
    double GameTimeAsDouble() const { return _inFixedStep ? _fixedTime : _time; }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }
    // Unscaled time of the current physics step.
    float FixedUnscaledTime() const { return static_cast<float>(_fixedUnscaledTime); }
    float FixedTime() const { return static_cast<float>(_fixedTime); }
    // Read from the clock at each call.
    float RealtimeSinceStartup() const { return static_cast<float>(_clock.Now() - _startup); }
    double RealtimeSinceStartupAsDouble() const { return _clock.Now() - _startup; }
    float TimeSinceLevelLoad() const { return static_cast<float>(_time - _levelLoadTime); }
    // Starts TimeSinceLevelLoad from now; the scene manager calls it when a scene becomes active.
    void MarkLevelLoaded() { _levelLoadTime = _time; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale);
    // Longest frame delta the loop accepts; longer frames are slowed down.
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }
    int64_t FrameCount() const { return _frameCount; }
    bool InFixedTimeStep() const { return _inFixedStep; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    friend class FrameLoop;

    const IClock& _clock;
    double _startup;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime = 0.02f;
    float _fixedUnscaledDeltaTime = 0.02f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _fixedTime = 0.0;
    double _fixedUnscaledTime = 0.0;
    double _levelLoadTime = 0.0;
    float _timeScale = 1.0f;
    float _maximumDeltaTime = 1.0f / 3.0f;
    int64_t _frameCount = 0;
    bool _inFixedStep = false;
    int _targetFrameRate = 60;
};

} // namespace Engine
