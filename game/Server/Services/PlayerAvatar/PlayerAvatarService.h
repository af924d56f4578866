#pragma once
// The player's avatar picture: an index into the avatar record's pictures, chosen at random on
// first use, stepped on request, and kept in the player record ("PlayerData"). Bound single by
// ServiceInstaller; main thread only.

#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"
#include "engine/serialization/Archive.h"

class PlayerAvatarRecord;
class PlayerLocalDataManager;
class RecordService;

class PlayerAvatarService final : public Engine::IInitializable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable>;

    void Construct(RecordService& recordService, PlayerLocalDataManager& playerLocalDataManager);
    void Initialize() override;

    // The player's picture; an empty path (logged) when there is no picture to show.
    Engine::AssetPath GetAvatar();
    // Steps to the next picture, wrapping to the first, saves and raises OnAvatarChanged.
    void ChangeAvatar();

    Engine::Event<> OnAvatarChanged;

private:
    int Count() const;

    RecordService* _recordService = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    PlayerAvatarRecord* _avatarRecord = nullptr;
};
