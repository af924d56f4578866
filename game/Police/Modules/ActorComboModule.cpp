/*
 * Passes a person's knock-out on to the combo service as a scored hit. InitializeModule resolves
 * the combo entry by its id and subscribes to the health module, so Construct must have run before
 * it.
 */
#include "Police/Modules/ActorComboModule.h"

#include "Actors/Modules/HealthModule.h"
#include "Police/Combo/ComboRepository.h"
#include "Police/Combo/ComboService.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ActorComboModule)

void ActorComboModule::Construct(Velmora::Actors::HealthModule& healthModule, ComboRepository* comboRepository,
                                 ComboService* comboService)
{
    _healthModule = &healthModule;
    _comboRepository = comboRepository;
    _comboService = comboService;
}

void ActorComboModule::Serialize(Engine::Archive& archive)
{
    archive.Field("comboRecord", comboRecord);
}

void ActorComboModule::InitializeModule()
{
    // The entry is kept as a plain pointer, so it must stay alive as long as this module listens.
    if (_comboRepository != nullptr && !comboRecord.empty())
        _comboEntity = _comboRepository->Get(comboRecord);
    _knockoutConnection = _healthModule->OnKnockout.Subscribe([this](bool byPlayer) { OnKnockout(byPlayer); });
}

void ActorComboModule::OnDestroy()
{
    _knockoutConnection.Reset();
}

void ActorComboModule::OnKnockout(bool byPlayer)
{
    // Knock-outs the player did not cause score nothing.
    if (byPlayer && _comboService != nullptr && _comboEntity != nullptr)
        _comboService->Combo(*_comboEntity);
}
