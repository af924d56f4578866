/*
 * Creates the evaluator from its template and binds it under its own type and its interfaces, so
 * requests for either reach the same single instance.
 */
#include "NPC/Splines/SplineEvaluateSystemInstaller.h"

#include "NPC/Splines/SplineEvaluateSystem.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(SplineEvaluateSystemInstaller)

void SplineEvaluateSystemInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<SplineEvaluateSystem>()
        .FromComponentInNewTemplate("templates/SplineEvaluateSystem")
        .UnderTransform(&GetTransform())
        .WithGameObjectName("SplineEvaluateSystem")
        .AsSingle()
        .NonLazy();
}
