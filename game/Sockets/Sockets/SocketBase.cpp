#include "Sockets/Sockets/SocketBase.h"

#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(SocketBase)

void SocketBase::Serialize(Engine::Archive& archive)
{
    archive.Field("_attachOnStart", _attachOnStart);
}

void SocketBase::Start()
{
    for (const Engine::Ref<Socketable>& socketable : _attachOnStart)
        if (socketable)
            ForceAttach(*socketable);
}

bool SocketBase::Holds(const Socketable& socketable) const
{
    return std::any_of(_socketables.begin(), _socketables.end(),
                       [&](const Engine::Ref<Socketable>& held) { return held.Get() == &socketable; });
}

void SocketBase::AttachSocketable(Socketable& socketable, bool forced)
{
    if (Holds(socketable))
        return;
    if (SocketBase* previous = socketable._socket.Get())
        previous->Unattach(socketable);
    Engine::Transform& transform = socketable.GetTransform();
    transform.SetParent(&GetTransform(), false);
    transform.SetLocalPosition(Engine::Vector3(0.0f));
    transform.SetLocalRotation(Engine::Quaternions::Identity);
    socketable._socket = this;
    _socketables.emplace_back(&socketable);
    Attached.Invoke(&socketable, forced);
}

void SocketBase::Unattach(Socketable& socketable)
{
    auto it = std::find_if(_socketables.begin(), _socketables.end(),
                           [&](const Engine::Ref<Socketable>& held) { return held.Get() == &socketable; });
    if (it == _socketables.end())
        return;
    _socketables.erase(it);
    socketable._socket.Reset();
    // The prop stays where it was in the world, no longer carried.
    socketable.GetTransform().SetParent(nullptr, true);
    Unattached.Invoke(&socketable);
}

void SocketBase::Forget(const Socketable& socketable)
{
    std::erase_if(_socketables, [&](const Engine::Ref<Socketable>& held) { return held.Get() == &socketable; });
}

void SocketBase::ForceUnattach(bool)
{
    while (!_socketables.empty())
    {
        Engine::Ref<Socketable> last = _socketables.back();
        if (Socketable* socketable = last.Get())
            Unattach(*socketable);
        else
            _socketables.pop_back();
    }
}
