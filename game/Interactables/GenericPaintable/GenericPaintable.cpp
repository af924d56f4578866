/*
 * Joins a paintable surface to the shared painter: drawing here only forwards to that painter,
 * with this prop as the target.
 */
#include "Interactables/GenericPaintable/GenericPaintable.h"

#include "Interactables/GenericPaintable/GenericPainter.h"

#include <array>

BIRDTOWN_REGISTER_COMPONENT(GenericPaintable)

namespace
{
constexpr std::array<std::pair<GenericPaintableType, const char*>, 2> TypeNames{{
    {GenericPaintableType::Banner, "Banner"},
    {GenericPaintableType::Graffiti, "Graffiti"},
}};
} // namespace

// The parameter only selects the overload.
std::span<const std::pair<GenericPaintableType, const char*>> EnumNames(GenericPaintableType)
{
    return TypeNames;
}

void GenericPaintable::Construct(PersistentUpdateService* persistentUpdateService, GenericPainter* genericPainter)
{
    ConstructPaintable(persistentUpdateService);
    _genericPainter = genericPainter;
}

void GenericPaintable::Serialize(Engine::Archive& archive)
{
    ActorPaintable::Serialize(archive);
    archive.Field("_paintableType", _paintableType);
}

void GenericPaintable::Draw(const Engine::Vector3& position, float size, float hardness)
{
    // Without a painter the call does nothing.
    if (_genericPainter != nullptr)
        _genericPainter->Draw(*this, position, size, hardness);
}

bool GenericPaintable::PaintShot(const Engine::Vector3& point, float size, float hardness)
{
    // The result tells whether the prop takes shot paint, not whether paint landed: a banner
    // without a painter still returns true.
    if (_paintableType != GenericPaintableType::Banner)
        return false;
    Draw(point, size, hardness);
    return true;
}
