#pragma once
// Shows the hair clamps an actor wears: each clamp in one of the head's sockets lays its mask into a
// small clamp texture (white when none is worn) that the hair materials read as "_HairClampTex". The
// texture is rebuilt whenever a clamp comes or goes. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine
{
class Material;
class Renderer;
class RenderTexture;
} // namespace Engine
class HairClampWearing;
class SocketBase;
class Socketable;

class HairClampController final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnAttached(Socketable* socketable, bool flag);
    void OnUnattached(Socketable* socketable);
    // Clears the clamp texture and lays every worn clamp into it.
    void OnAttachChanged();

    size_t ClampCount() const { return _clamps.size(); }
    size_t SubscriptionCount() const { return _connections.size(); }
    const std::shared_ptr<Engine::RenderTexture>& ClampTexture() const { return _texture; }

private:
    Engine::Ref<Engine::Renderer> _renderer;
    std::vector<Engine::Ref<SocketBase>> _headSockets;
    int _resolution = 64;
    Engine::AssetPath _blitMaterial;
    std::shared_ptr<Engine::Material> _blitMaterialCopy;
    std::shared_ptr<Engine::RenderTexture> _texture;
    std::shared_ptr<Engine::RenderTexture> _textureCopy;
    // By the socketable's instance id, so the order of laying is the order of ids, not of addresses.
    std::map<int, std::pair<Engine::Ref<Socketable>, Engine::Ref<HairClampWearing>>> _clamps;
    std::vector<Engine::ScopedConnection> _connections;
};
