/*
 * Supplies the default step routine, which waits one frame and ends.
 */
#include "Actors/Modules/StateMachine/Base/StateBase.h"

namespace Velmora::Actors
{

Engine::Routine StateBase::StepByStep()
{
    co_await Engine::WaitForNextFrame{};
}

} // namespace Velmora::Actors
