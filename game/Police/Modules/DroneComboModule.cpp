/*
 * Passes a drone's knock-out on to the combo service as a scored hit. The combo entry is looked up
 * once at initialisation, and the health module's event then triggers the scoring until OnDestroy.
 */
#include "Police/Modules/DroneComboModule.h"

#include "Police/Combo/ComboRepository.h"
#include "Police/Combo/ComboService.h"
#include "Police/Drones/DroneHealthModule.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DroneComboModule)

void DroneComboModule::Construct(DroneHealthModule& healthModule, ComboRepository* comboRepository,
                                 ComboService* comboService)
{
    _healthModule = &healthModule;
    _comboRepository = comboRepository;
    _comboService = comboService;
}

void DroneComboModule::Serialize(Engine::Archive& archive)
{
    archive.Field("comboRecord", comboRecord);
}

void DroneComboModule::InitializeModule()
{
    if (_comboRepository != nullptr && !comboRecord.empty())
        _comboEntity = _comboRepository->Get(comboRecord);
    // The health module is used without a null check, so Construct must come first.
    _knockoutConnection = _healthModule->OnKnockout.Subscribe([this](bool byPlayer) { OnKnockout(byPlayer); });
}

void DroneComboModule::OnDestroy()
{
    _knockoutConnection.Reset();
}

void DroneComboModule::OnKnockout(bool byPlayer)
{
    // With an empty id or no repository the entry is null, and the knock-out goes unscored.
    if (byPlayer && _comboService != nullptr && _comboEntity != nullptr)
        _comboService->Combo(*_comboEntity);
}
