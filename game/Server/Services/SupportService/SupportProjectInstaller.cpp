/*
 * Reads the extra link hosts from scene data and binds them as an instance beside the single
 * SupportService, whose Construct takes a pointer to them.
 */
#include "Server/Services/SupportService/SupportProjectInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SupportProjectInstaller)

void SupportProjectInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("allowedLinkHosts", _linkHosts.Hosts);
}

void SupportProjectInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.Bind<SupportLinkHosts>().FromInstance(_linkHosts);
    container.Bind<SupportService>().AsSingle();
}
