#pragma once
// Hands out an actor's tear drops in turn from a fixed set, so a drop still falling may be handed out
// again. It makes the set from its drop template the first time it is filled. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <deque>
#include <string>

namespace Engine
{
class DiContainer;
class Transform;
} // namespace Engine

class Tear;

namespace Velmora::Actors
{

class TearsController final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    // Makes `_maxProjectiles` switched-off drops from the drop template; nothing when the set has drops.
    void Fill(Engine::DiContainer& container);
    void AddTearPiece(Tear& tear) { _tearPieces.emplace_back(&tear); }
    int TearPieceCount() const { return static_cast<int>(_tearPieces.size()); }
    // The drop at the head of the set, moved to its tail; none when the set is empty.
    Tear* GetTearPiece();

private:
    Engine::Vector2 _scale{1.0f, 1.0f};
    Engine::Vector2 _dissolveDelay{7.0f, 7.0f};
    Engine::Ref<Engine::Transform> _tearBuffer;
    std::string _tearPrefab = "templates/TearDrop";
    int _maxProjectiles = 10;
    std::deque<Engine::Ref<Tear>> _tearPieces;
};

} // namespace Velmora::Actors
