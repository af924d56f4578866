#pragma once
// Small vocabulary shared by tweens, sequences and the tween manager.
// Plain values; usable from any thread, though tweens themselves are main-thread only.

namespace Engine
{

// Named easing curves. Each maps a normalised time in [0, 1] to a progress that starts at 0 and ends at 1
// (Back and Elastic overshoot in between).
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How a looping tween starts its next loop.
enum class LoopType
{
    Restart,     // jump back to the start value
    Yoyo,        // play the loop backwards, then forwards again
    Incremental, // continue from where the last loop ended
};

// Which pass of the frame advances a tween. Manual tweens move only when the owner calls Update with Manual.
enum class TweenUpdateType
{
    Normal, // frame update, scaled frame time
    Fixed,  // each physics step
    Late,   // late update
    Manual,
};

// Restricts a vector tween to one component; the other components keep whatever the target holds.
enum class AxisConstraint
{
    None,
    X,
    Y,
    Z,
    W,
};

enum class PathType
{
    Linear,
    CatmullRom,
};

} // namespace Engine
