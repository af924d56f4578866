/*
 * Waits in a routine and then hands over to AdsService::HandleCrossPromoAd, which decides whether
 * anything is shown. Both entry points share DelayedGate, so each call starts its own wait and its
 * own gate run.
 */
#include "AdsService/AdSystemInitializer.h"

#include "AdsService/AdsService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AdSystemInitializer)

void AdSystemInitializer::Serialize(Engine::Archive& archive)
{
    archive.Field("adService", adService);
    archive.Field("delayInSeconds", delayInSeconds);
}

void AdSystemInitializer::Start()
{
    StartRoutine(DelayedGate());
}

void AdSystemInitializer::ShowAdOnDeath()
{
    if (adService)
        StartRoutine(DelayedGate());
}

Engine::Routine AdSystemInitializer::DelayedGate()
{
    Engine::Log::Info("AdDisplayService Scene loaded. Waiting for {0} seconds...", delayInSeconds);
    Engine::WaitForSeconds delay(delayInSeconds);
    co_await delay;
    // The reference is resolved after the wait, so a target that went away meanwhile is logged
    // here instead of being called.
    Engine::GameObject* target = adService.Get();
    AdsService* service = target != nullptr ? target->GetComponent<AdsService>() : nullptr;
    if (service == nullptr)
    {
        Engine::Log::Error("AdSystemInitializer AdsService.Instance is NULL. The persistent object was likely "
                           "destroyed, or its Awake() failed to complete.");
        co_return;
    }
    service->HandleCrossPromoAd();
}
