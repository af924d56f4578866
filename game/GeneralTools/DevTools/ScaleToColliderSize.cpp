/*
 * Trades size between an object's local scale and its own collider. Scale 1 stands for a sphere of
 * radius 0.5, a capsule of height 2 and radius 0.5, or a box of size 1. Execute and ExecuteBack
 * run in opposite directions, and colliderType picks the collider they look for; if it is missing,
 * that is logged and nothing changes. CopyToParent handles boxes only and leaves this object as it
 * is.
 */
#include "GeneralTools/DevTools/ScaleToColliderSize.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(ScaleToColliderSize)

namespace
{

template <typename TCollider> TCollider* FindCollider(Engine::Component& self, const char* colliderName)
{
    auto* collider = self.GetComponent<TCollider>();
    if (collider == nullptr)
        Engine::Log::Error("[ScaleToColliderSize] {} have no {}!", self.GetGameObject().GetName(), colliderName);
    return collider;
}

} // namespace

void ScaleToColliderSize::Serialize(Engine::Archive& archive)
{
    archive.Field("colliderType", colliderType);
}

// The collider's earlier dimensions are overwritten, not scaled. A second run in a row reads scale
// 1 and so puts the collider back to unit size.
void ScaleToColliderSize::Execute()
{
    Engine::Transform& transform = GetTransform();
    Engine::Vector3 scale = transform.GetLocalScale();
    switch (colliderType)
    {
    case ColliderType::Sphere:
        if (auto* sphere = FindCollider<Engine::SphereCollider>(*this, "SphereCollider"))
        {
            // A sphere has one radius, so the largest axis decides: scale (1, 3, 2) gives radius
            // 1.5, and ExecuteBack then returns (3, 3, 3).
            sphere->SetRadius(0.5f * std::max({scale.x, scale.y, scale.z}));
            transform.SetLocalScale(Engine::Vector3(1.0f));
        }
        break;
    case ColliderType::Capsule:
        if (auto* capsule = FindCollider<Engine::CapsuleCollider>(*this, "CapsuleCollider"))
        {
            // Takes the capsule as standing along y: scale (1, 2, 3) gives height 4 and radius
            // 1.5, which ExecuteBack turns into (3, 2, 3).
            capsule->SetHeight(2.0f * scale.y);
            capsule->SetRadius(0.5f * std::max(scale.x, scale.z));
            transform.SetLocalScale(Engine::Vector3(1.0f));
        }
        break;
    case ColliderType::Box:
        if (auto* box = FindCollider<Engine::BoxCollider>(*this, "BoxCollider"))
        {
            box->SetSize(scale);
            transform.SetLocalScale(Engine::Vector3(1.0f));
        }
        break;
    }
}

void ScaleToColliderSize::ExecuteBack()
{
    Engine::Transform& transform = GetTransform();
    switch (colliderType)
    {
    case ColliderType::Sphere:
        if (auto* sphere = FindCollider<Engine::SphereCollider>(*this, "SphereCollider"))
        {
            // The scale must be set before the radius is reset, or the size would be lost; the
            // other two cases keep the same order.
            transform.SetLocalScale(Engine::Vector3(2.0f * sphere->GetRadius()));
            sphere->SetRadius(0.5f);
        }
        break;
    case ColliderType::Capsule:
        if (auto* capsule = FindCollider<Engine::CapsuleCollider>(*this, "CapsuleCollider"))
        {
            float width = 2.0f * capsule->GetRadius();
            transform.SetLocalScale(Engine::Vector3(width, 0.5f * capsule->GetHeight(), width));
            capsule->SetHeight(2.0f);
            capsule->SetRadius(0.5f);
        }
        break;
    case ColliderType::Box:
        if (auto* box = FindCollider<Engine::BoxCollider>(*this, "BoxCollider"))
        {
            transform.SetLocalScale(box->GetSize());
            box->SetSize(Engine::Vector3(1.0f));
        }
        break;
    }
}

void ScaleToColliderSize::CopyToParent()
{
    if (colliderType != ColliderType::Box)
    {
        Engine::Log::Error("[ScaleToColliderSize] Non-box types not ready eat.");
        return;
    }
    auto* box = FindCollider<Engine::BoxCollider>(*this, "BoxCollider");
    if (box == nullptr)
        return;
    Engine::Transform* parent = GetTransform().GetParent();
    if (parent == nullptr)
    {
        Engine::Log::Error("[ScaleToColliderSize] '{}' has no parent to copy its box to", GetGameObject().GetName());
        return;
    }
    // Reached only after all checks, so a refused call adds nothing to the parent. Each successful
    // call adds one more box.
    auto* copy = parent->GetGameObject().AddComponent<Engine::BoxCollider>();
    // Position and centre are simply added: (1, 0, 0) and (0, 0.5, 0) give (1, 0.5, 0). This
    // object's rotation and scale take no part, so the copy matches when it is unrotated and at
    // scale 1.
    copy->SetCenter(GetTransform().GetLocalPosition() + box->GetCenter());
    copy->SetSize(box->GetSize());
}
