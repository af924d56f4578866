#pragma once
// Builds kit systems by type for the root's registry. The virtual takes a key of the kit's type
// registry; the template is a thin typed wrapper over it. Main thread.

#include "BackendKit/Core/SystemType.h"

#include <memory>
#include <type_traits>

namespace Zandori::Omnira::Core
{

class ISystemInitializer
{
public:
    virtual ~ISystemInitializer() = default;

    // A new, not yet initialised system of `type`; throws argument and invalid-operation errors
    // that name the type.
    virtual std::shared_ptr<IOmniraSystem> Create(const SystemType& type, IOmniraSDK* sdk,
                                                  const SystemType::Parameters* systemParameters) = 0;

    template <typename TSystem>
    requires std::is_base_of_v<IOmniraSystem, TSystem> std::shared_ptr<TSystem>
    Create(IOmniraSDK* sdk, const SystemType::Parameters* systemParameters)
    {
        return std::static_pointer_cast<TSystem>(Create(SystemType::Of<TSystem>(), sdk, systemParameters));
    }
};

} // namespace Zandori::Omnira::Core
