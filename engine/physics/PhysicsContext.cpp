/*
 * Turns a component or game object into a pointer to its scene, fetched once when constructed.
 */
#include "engine/physics/PhysicsContext.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine
{

PhysicsContext::PhysicsContext(const Component& component) : _scene(&component.GetScene()) {}

PhysicsContext::PhysicsContext(const GameObject& gameObject) : _scene(&gameObject.GetScene()) {}

} // namespace Engine
