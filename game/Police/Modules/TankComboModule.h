#pragma once
// Turns a knock-out of the tank that the player caused into one hit of the combo, worth what the
// named combo record says. On the tank template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"

#include <string>

struct ComboEntity;
class ComboRepository;
class ComboService;
class TankHealthModule;

class TankComboModule final : public Velmora::Actors::ActorModuleOf<TankComboModule>
{
public:
    void Construct(TankHealthModule& healthModule, ComboRepository* comboRepository, ComboService* comboService);
    void InitializeModule() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnKnockout(bool byPlayer);

private:
    // The id of the combo record in the master record's list.
    std::string comboRecord;
    const ComboEntity* _comboEntity = nullptr;
    ComboRepository* _comboRepository = nullptr;
    TankHealthModule* _healthModule = nullptr;
    ComboService* _comboService = nullptr;
    Engine::ScopedConnection _knockoutConnection;
};
