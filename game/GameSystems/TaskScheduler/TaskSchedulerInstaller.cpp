/*
 * Binds one TaskScheduler without waiting for a first request, so all users of the container push
 * into the same queue.
 */
#include "GameSystems/TaskScheduler/TaskSchedulerInstaller.h"

#include "GameSystems/TaskScheduler/TaskScheduler.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(TaskSchedulerInstaller)

void TaskSchedulerInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<TaskScheduler>().AsSingle().NonLazy();
}
