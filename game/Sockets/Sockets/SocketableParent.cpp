/*
 * Resolves the parent at call time: the one set, otherwise the component's own transform.
 */
#include "Sockets/Sockets/SocketableParent.h"

#include "engine/core/Transform.h"

BIRDTOWN_REGISTER_COMPONENT(SocketableParent)

Engine::Transform& SocketableParent::ParentTransform()
{
    return _transform.Get() != nullptr ? *_transform.Get() : GetTransform();
}
