#pragma once
// A snapshot's author as the kit hands it out: a name that is not blank. Immutable value.

#include <string>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
{

class Author
{
public:
    Author() = default;
    // Throws Engine::ArgumentException for a blank name.
    explicit Author(std::string name);

    static void Validate(const std::string& name);
    const std::string& Name() const { return _name; }

private:
    std::string _name;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
