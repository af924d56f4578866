/*
 * Sorts followers into three FollowMachines by their UpdateType and runs one machine from each
 * engine callback. Awake creates the machines, so a registration or removal before it finds none
 * and is dropped without a log entry. OnDestroy and the destructor both lead to Dispose, which
 * disposes the machines but keeps the objects, so later calls still reach a machine.
 */
#include "GeneralTools/FollowService/FollowService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

BIRDTOWN_REGISTER_COMPONENT(FollowService)

FollowService::~FollowService()
{
    Dispose();
}

void FollowService::Awake()
{
    // The three are created together, so the first stands for the set; a repeated Awake keeps the
    // machines and the followers in them.
    if (!_fixedFlowersData)
    {
        _fixedFlowersData = std::make_unique<FollowMachine>();
        _regularFlowersData = std::make_unique<FollowMachine>();
        _lateFlowersData = std::make_unique<FollowMachine>();
    }
}

void FollowService::OnDestroy()
{
    Dispose();
}

FollowMachine* FollowService::MachineFor(FollowingUpdateType type) const
{
    switch (type)
    {
    case FollowingUpdateType::FixedUpdate:
        return _fixedFlowersData.get();
    case FollowingUpdateType::Update:
        return _regularFlowersData.get();
    case FollowingUpdateType::LateUpdate:
        return _lateFlowersData.get();
    }
    return nullptr;
}

FollowMachine* FollowService::MachineOf(const FollowScript& followScript, const char* operation) const
{
    // The enum can hold any 32-bit number, so it is checked as an integer before the lookup: 0 to
    // 2 pass, while -1 or 3 is logged and yields null.
    const auto type = static_cast<int32_t>(followScript.UpdateType);
    if (type < 0 || type > 2)
    {
        Engine::Log::Error("[FollowService] {} of '{}' refused: update type {} is out of range", operation,
                           followScript.GetGameObject().GetName(), type);
        return nullptr;
    }
    return MachineFor(followScript.UpdateType);
}

void FollowService::RegisterFollower(FollowScript& followScript)
{
    if (FollowMachine* machine = MachineOf(followScript, "RegisterFollower"))
        machine->RegisterFollower(followScript);
}

void FollowService::RemoveFollower(FollowScript& followScript)
{
    if (FollowMachine* machine = MachineOf(followScript, "RemoveFollower"))
        machine->RemoveFollower(followScript);
}

void FollowService::FixedUpdate()
{
    if (_fixedFlowersData)
        _fixedFlowersData->Update();
}

void FollowService::Update()
{
    if (_regularFlowersData)
        _regularFlowersData->Update();
}

void FollowService::LateUpdate()
{
    if (_lateFlowersData)
        _lateFlowersData->Update();
}

void FollowService::Dispose()
{
    // The pointers are null when Awake never ran.
    for (auto* machine : {_fixedFlowersData.get(), _regularFlowersData.get(), _lateFlowersData.get()})
        if (machine != nullptr)
            machine->Dispose();
}
