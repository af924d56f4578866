/*
 * Resolves the combo record at start and listens for crashes of the referenced car, passing those
 * the player caused to the combo service. Start relies on the services from Construct and on the
 * serialised id and car reference.
 */
#include "Police/Modules/VehicleComboModule.h"

#include "Police/Combo/ComboRepository.h"
#include "Police/Combo/ComboService.h"
#include "Police/Vehicles/VehicleLogic.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(VehicleComboModule)

void VehicleComboModule::Construct(ComboRepository* comboRepository, ComboService* comboService)
{
    _comboRepository = comboRepository;
    _comboService = comboService;
}

void VehicleComboModule::Serialize(Engine::Archive& archive)
{
    archive.Field("comboRecord", comboRecord);
    archive.Field("vehicleLogic", vehicleLogic);
}

void VehicleComboModule::Start()
{
    if (_comboRepository != nullptr && !comboRecord.empty())
        _comboEntity = _comboRepository->Get(comboRecord);
    // With no car there is nothing to listen to, and the crash connection stays empty, which
    // OnDestroy can still reset.
    if (VehicleLogic* car = vehicleLogic.Get())
        _crashConnection = car->OnCrash.Subscribe([this](bool byPlayer) { OnKnockout(byPlayer); });
}

void VehicleComboModule::OnDestroy()
{
    _crashConnection.Reset();
}

void VehicleComboModule::OnKnockout(bool byPlayer)
{
    if (byPlayer && _comboService != nullptr && _comboEntity != nullptr)
        _comboService->Combo(*_comboEntity);
}
