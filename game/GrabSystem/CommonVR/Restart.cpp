/*
 * Times a button hold: a press stamps the time, a release cancels, and Update compares the span
 * each frame. With time at 1, a press at 10.0 s reloads in the first frame past 11.0 s.
 */
#include "GrabSystem/CommonVR/Restart.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialization/Archive.h"

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(Restart)

void Restart::OnButtonLowerPressedRight()
{
    _lastTimePressed = GetRuntime().GetTime().GameTime();
    _isPressed = true;
    Engine::Log::Info("[Restart] PRESS");
}

void Restart::OnButtonLowerReleasedRight()
{
    _isPressed = false;
}

void Restart::Update()
{
    if (!_isPressed || !(GetRuntime().GetTime().GameTime() - _lastTimePressed > time))
        return;
    // Cleared before the load is asked for, so one hold gives one reload.
    _isPressed = false;
    if (const Engine::Scene* active = GetRuntime().Scenes().ActiveScene())
        GetRuntime().Scenes().LoadSceneAsync(active->GetName());
}

void Restart::Serialize(Engine::Archive& archive)
{
    archive.Field("time", time);
}

} // namespace Velmora::VR
