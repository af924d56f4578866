#pragma once
// Waits for tasks, resolved by the scheduler's timer list once per frame (see AsyncScheduler;
// a runtime's is Runtime::Tasks()):
//   co_await Delay(tasks, 2.0, token);          2 s of game time: follows the time scale
//   co_await DelayRealtime(tasks, 2.0, token);  2 s of real time, whatever the time scale
//   co_await Yield(tasks);                      the next frame
// A cancelled token or the runtime's shutdown ends the wait with a TaskCanceledException.
// The rule on temporaries in a co_await (Task.h) holds for these calls' arguments too.
// Main thread only.

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Engine
{

class AsyncScheduler;

Task<> Delay(AsyncScheduler& tasks, double seconds, CancellationToken token = {});
Task<> DelayRealtime(AsyncScheduler& tasks, double seconds, CancellationToken token = {});
Task<> Yield(AsyncScheduler& tasks, CancellationToken token = {});

} // namespace Engine
