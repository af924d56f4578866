/*
 * Turns mouse and keyboard state into a rotation and a position step once per frame. Start takes
 * yaw and pitch from the object's transform; from then on Update keeps its own angles and writes
 * them back while a button is held, so a rotation set elsewhere is replaced by the next drag.
 */
#include "engine/controllers/FreeLookCamera.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/window/DesktopInput.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(FreeLookCamera)

void FreeLookCamera::Serialize(Archive& archive)
{
    archive.Field("moveSpeed", _moveSpeed);
    archive.Field("fastMultiplier", _fastMultiplier);
    archive.Field("lookSensitivity", _lookSensitivity);
}

void FreeLookCamera::Start()
{
    Vector3 euler = GetTransform().GetEulerAngles();
    _yaw = euler.y;
    // Brings the angle into -180 to 180: 350 becomes -10. Left at 350, the first drag would clamp
    // it to 89.
    _pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
}

void FreeLookCamera::Update()
{
    // Read every frame so a drag starts from zero, not from movement since the last drag.
    Vector2 delta = DesktopInput::MouseDelta();
    if (!DesktopInput::IsAvailable())
        return;
    Transform& t = GetTransform();
    if (DesktopInput::IsMouseButtonDown(MouseButton::Left) || DesktopInput::IsMouseButtonDown(MouseButton::Right))
    {
        _yaw += delta.x * _lookSensitivity;
        _pitch = Mathf::Clamp(_pitch - delta.y * _lookSensitivity, -89.0f, 89.0f);
        t.SetRotation(Euler(_pitch, _yaw, 0.0f));
    }
    // W/A/S/D follow the rotation just set; E and Q use the fixed up axis, whatever the view's
    // tilt.
    Vector3 move(0.0f);
    if (DesktopInput::IsKeyDown(KeyCode::W) || DesktopInput::IsKeyDown(KeyCode::UpArrow))
        move += t.Forward();
    if (DesktopInput::IsKeyDown(KeyCode::S) || DesktopInput::IsKeyDown(KeyCode::DownArrow))
        move -= t.Forward();
    if (DesktopInput::IsKeyDown(KeyCode::D) || DesktopInput::IsKeyDown(KeyCode::RightArrow))
        move += t.Right();
    if (DesktopInput::IsKeyDown(KeyCode::A) || DesktopInput::IsKeyDown(KeyCode::LeftArrow))
        move -= t.Right();
    if (DesktopInput::IsKeyDown(KeyCode::E))
        move += Vectors::Up;
    if (DesktopInput::IsKeyDown(KeyCode::Q))
        move -= Vectors::Up;
    float speed = _moveSpeed * (DesktopInput::IsKeyDown(KeyCode::LeftShift) ? _fastMultiplier : 1.0f);
    t.SetPosition(t.GetPosition() + Normalize(move) * speed * GetRuntime().GetTime().UnscaledDeltaTime());
}

} // namespace Engine
