#pragma once
// One follower's record in the spline job: its spline copy, run settings and the last evaluation.
// Owned by SplineEvaluateSystem's record array; written by the spline job while it runs, else on the main thread.

#include "NPC/Splines/NativeSplineUnsafe.h"
#include "NPC/Splines/SplineModes.h"

#include "engine/math/Quaternion.h"

struct NativeSplinePointData
{
    int32_t Index = 0;
    // Set by the job each time it evaluates the record.
    bool IsValid = false;
    NativeSplineUnsafe Spline;
    Engine::Vector3 Position{0.0f};
    Engine::Quaternion Rotation{0.0f, 0.0f, 0.0f, 0.0f};
    // Seconds of game time since the start of the run.
    float ElapsedTime = 0.0f;
    float NormalizedTime = 0.0f;
    // Seconds for one traversal.
    float Duration = 0.0f;
    // Metres per second; stored, not used by the evaluation.
    float Speed = 0.0f;
    ::EasingMode EasingMode = EasingMode::None;
    ::LoopMode LoopMode = LoopMode::Once;
    // Fraction of the spline (0..1) added to the normalised time.
    float Offset = 0.0f;
    // Metres along the evaluated rotation's right axis.
    float XOffset = 0.0f;
    SplineAxis ObjectForwardAxis = SplineAxis::ZAxis;
    SplineAxis ObjectUpAxis = SplineAxis::YAxis;
    ::AlignmentMode AlignmentMode = AlignmentMode::None;
};
