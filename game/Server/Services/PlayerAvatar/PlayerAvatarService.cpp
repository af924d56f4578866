/*
 * Remembers which avatar the player has and turns that index into a picture. The index lives in
 * the player's local data, and the pictures come from the record that Initialize fetches; until
 * then Count is 0 and both GetAvatar and ChangeAvatar stop with a warning.
 */
#include "Server/Services/PlayerAvatar/PlayerAvatarService.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "Server/Services/PlayerAvatar/PlayerAvatarRecord.h"

#include "engine/core/Log.h"

void PlayerAvatarService::Construct(RecordService& recordService, PlayerLocalDataManager& playerLocalDataManager)
{
    _recordService = &recordService;
    _playerLocalDataManager = &playerLocalDataManager;
}

void PlayerAvatarService::Initialize()
{
    _avatarRecord = _recordService->GetRecord<PlayerAvatarRecord>();
}

int PlayerAvatarService::Count() const
{
    return _avatarRecord != nullptr ? _avatarRecord->AvatarSpriteCount() : 0;
}

Engine::AssetPath PlayerAvatarService::GetAvatar()
{
    // Without pictures no index is chosen, so a later list still gets a fair first pick.
    if (Count() == 0)
    {
        Engine::Log::Warning("[PlayerAvatarService] There are no avatar pictures to show");
        return {};
    }
    PlayerLocalData& data = _playerLocalDataManager->Data();
    // An index of -1 stands for no choice yet; the random pick is saved at once, so later calls
    // start from the same picture.
    if (data.AvatarIndex == -1)
    {
        data.AvatarIndex = _avatarRecord->GetRandomIndex();
        _playerLocalDataManager->SaveData();
    }
    return _avatarRecord->GetAvatar(data.AvatarIndex);
}

void PlayerAvatarService::ChangeAvatar()
{
    if (Count() == 0)
    {
        Engine::Log::Warning("[PlayerAvatarService] There are no avatar pictures to step through");
        return;
    }
    PlayerLocalData& data = _playerLocalDataManager->Data();
    data.AvatarIndex = data.AvatarIndex + 1;
    // Wraps to the first picture: with four, 3 becomes 4 and then 0. A stored index beyond the
    // list, such as 9, also ends at 0.
    if (data.AvatarIndex >= Count() || data.AvatarIndex < 0)
        data.AvatarIndex = 0;
    _playerLocalDataManager->SaveData();
    OnAvatarChanged.Invoke();
}
