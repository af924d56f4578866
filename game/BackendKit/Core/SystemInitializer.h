#pragma once
// Builds kit systems by type for the root's registry, in place of construction by reflection: a
// system is built from the root alone, or, for the types listed in SpecialConstructors, from
// the root, a host url and an API key. Wrong parameters and failing constructors come back as
// argument or invalid-operation errors that name the type. Stateless; main thread.

#include "BackendKit/Core/ISystemInitializer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core
{

class SystemInitializer final : public ISystemInitializer
{
public:
    // Constructor parameter types of the systems that need more than the root, by class name.
    static const std::map<std::string, std::vector<std::string>>& SpecialConstructors();

    using ISystemInitializer::Create;
    std::shared_ptr<IOmniraSystem> Create(const SystemType& type, IOmniraSDK* sdk,
                                          const SystemType::Parameters* systemParameters) override;
};

} // namespace Zandori::Omnira::Core
