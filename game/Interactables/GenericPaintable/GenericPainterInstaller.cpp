/*
 * Tells the container to build a single GenericPainter from a template and share it.
 */
#include "Interactables/GenericPaintable/GenericPainterInstaller.h"

#include "Interactables/GenericPaintable/GenericPainter.h"

#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(GenericPainterInstaller)

void GenericPainterInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_genericPainterPrefab", _genericPainterPrefab);
}

void GenericPainterInstaller::InstallBindings(Engine::DiContainer& container)
{
    // The painter becomes a sibling of this installer, and NonLazy creates it even if nothing has
    // asked for it yet.
    container.Bind<GenericPainter>()
        .FromComponentInNewTemplate(_genericPainterPrefab.Path)
        .UnderTransform(GetTransform().GetParent())
        .AsSingle()
        .NonLazy();
}
