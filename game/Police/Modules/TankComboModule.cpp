/*
 * Resolves the combo record when the module initialises and listens to the tank's health module,
 * so that a knock-out flows through OnKnockout into the combo service. Construct must come first,
 * as the health module is used without a null check.
 */
#include "Police/Modules/TankComboModule.h"

#include "Police/Combo/ComboRepository.h"
#include "Police/Combo/ComboService.h"
#include "Police/Tank/TankHealthModule.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TankComboModule)

void TankComboModule::Construct(TankHealthModule& healthModule, ComboRepository* comboRepository,
                                ComboService* comboService)
{
    _healthModule = &healthModule;
    _comboRepository = comboRepository;
    _comboService = comboService;
}

void TankComboModule::Serialize(Engine::Archive& archive)
{
    archive.Field("comboRecord", comboRecord);
}

void TankComboModule::InitializeModule()
{
    if (_comboRepository != nullptr && !comboRecord.empty())
        _comboEntity = _comboRepository->Get(comboRecord);
    _knockoutConnection = _healthModule->OnKnockout.Subscribe([this](bool byPlayer) { OnKnockout(byPlayer); });
}

void TankComboModule::OnDestroy()
{
    _knockoutConnection.Reset();
}

void TankComboModule::OnKnockout(bool byPlayer)
{
    // A knock-out the player did not cause scores nothing, nor does one without a combo service or
    // a resolved record.
    if (byPlayer && _comboService != nullptr && _comboEntity != nullptr)
        _comboService->Combo(*_comboEntity);
}
