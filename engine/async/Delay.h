#pragma once
// Waits for tasks, resolved by the runtime's timer list once per frame (see AsyncScheduler):
//   co_await Delay(runtime, 2.0, token);          2 s of game time: follows the time scale
//   co_await DelayRealtime(runtime, 2.0, token);  2 s of real time, whatever the time scale
//   co_await Yield(runtime);                      the next frame
// A cancelled token or the runtime's shutdown ends the wait with a TaskCanceledException.
// The rule on temporaries in a co_await (Task.h) holds for these calls' arguments too.
// Main thread only.

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Engine
{

class Runtime;

Task<> Delay(Runtime& runtime, double seconds, CancellationToken token = {});
Task<> DelayRealtime(Runtime& runtime, double seconds, CancellationToken token = {});
Task<> Yield(Runtime& runtime, CancellationToken token = {});

} // namespace Engine
