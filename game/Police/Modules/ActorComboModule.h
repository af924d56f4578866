#pragma once
// Turns a knock-out of a person (pedestrian, officer) that the player caused into one hit of the combo, worth what the
// named combo record says. On the person templates; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"

#include <string>

struct ComboEntity;
class ComboRepository;
class ComboService;
namespace Velmora::Actors
{
class HealthModule;
}

class ActorComboModule final : public Velmora::Actors::ActorModuleOf<ActorComboModule>
{
public:
    void Construct(Velmora::Actors::HealthModule& healthModule, ComboRepository* comboRepository,
                   ComboService* comboService);
    void InitializeModule() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnKnockout(bool byPlayer);

private:
    // The id of the combo record in the master record's list.
    std::string comboRecord;
    const ComboEntity* _comboEntity = nullptr;
    ComboRepository* _comboRepository = nullptr;
    Velmora::Actors::HealthModule* _healthModule = nullptr;
    ComboService* _comboService = nullptr;
    Engine::ScopedConnection _knockoutConnection;
};
