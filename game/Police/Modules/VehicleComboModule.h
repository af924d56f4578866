#pragma once
// Turns a crash of its car that the player caused into one hit of the combo, worth what the named combo
// record says. On the traffic and police car templates beside their VehicleLogic; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

struct ComboEntity;
class ComboRepository;
class ComboService;
class VehicleLogic;

class VehicleComboModule final : public Engine::Behaviour
{
public:
    void Construct(ComboRepository* comboRepository, ComboService* comboService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnKnockout(bool byPlayer);

private:
    // The id of the combo record in the master record's list.
    std::string comboRecord;
    Engine::Ref<VehicleLogic> vehicleLogic;
    const ComboEntity* _comboEntity = nullptr;
    ComboRepository* _comboRepository = nullptr;
    ComboService* _comboService = nullptr;
    Engine::ScopedConnection _crashConnection;
};
