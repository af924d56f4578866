/*
 * Finds the runtime's one consent record or adds it on the first call, so callers share the same
 * state.
 */
#include "platform/consent/ConsentSdkStandIn.h"

#include "engine/core/MainThread.h"

namespace Platform
{

ConsentSdkStandIn& ConsentSdkStandIn::Ensure(Engine::Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* existing = runtime.GetSubsystem<ConsentSdkStandIn>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<ConsentSdkStandIn>());
}

} // namespace Platform
