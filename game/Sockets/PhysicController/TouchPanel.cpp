#include "Sockets/PhysicController/TouchPanel.h"

#include "Player/PlayerLocal/SurfaceDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

BIRDTOWN_REGISTER_COMPONENT(TouchPanel)

bool TouchPanel::IsPaw(const Engine::Collision& collision)
{
    // The detector sits on the paw's body; its collider may be on a child of it.
    if (collision.collider != nullptr && collision.collider->GetComponent<SurfaceDetector>() != nullptr)
        return true;
    return collision.rigidbody != nullptr && collision.rigidbody->GetComponent<SurfaceDetector>() != nullptr;
}

void TouchPanel::OnCollisionEnter(const Engine::Collision& collision)
{
    if (IsPaw(collision))
        ChangeStateController(1);
}

void TouchPanel::OnCollisionExit(const Engine::Collision& collision)
{
    if (IsPaw(collision))
        ResetStateController();
}
