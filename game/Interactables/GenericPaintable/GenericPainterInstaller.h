#pragma once
// Binds the scene's one GenericPainter: a new instance of `_genericPainterPrefab`, placed under this
// installer's parent with the template's local placement, created when the container starts, and
// given to every GenericPaintable.

#include "engine/di/MonoInstaller.h"
#include "engine/serialization/Archive.h"

class GenericPainterInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::AssetPath _genericPainterPrefab{"templates/GenericPainter"};
};
