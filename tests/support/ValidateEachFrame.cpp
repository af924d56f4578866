// Every test program runs the frame loop's Validate passes after each frame, in release builds too, so
// a test that breaks the behaviour runner's or a physics world's invariants fails where it did so.

#include "engine/core/error/Assert.h"

namespace
{
const bool gValidating = (Engine::Assert::SetValidatesEachFrame(true), true);
} // namespace
