#include "BackendKit/Core/Systems/SnapshotSystem/Models/Author.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
{

Author::Author(std::string name)
{
    Validate(name);
    _name = std::move(name);
}

void Author::Validate(const std::string& name)
{
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(name))
        throw Engine::ArgumentException("Author name cannot be null or empty", "name");
}

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
