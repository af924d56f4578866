/*
 * Sends the scene-loaded milestone once from Initialize and ignores the result.
 */
#include "AdsService/GamePointAnalyticsReporter.h"

#include "AdsService/GamePointAnalytics.h"

void GamePointAnalyticsReporter::Initialize()
{
    GamePointAnalytics::Send(GamePointAnalytics::GAME_SCENE_LOADED_ID);
}
