#pragma once
// One snapshot record as the kit hands it out: id and name not blank, the other texts as the web
// API sent them (the dates unparsed). Immutable value.

#include "BackendKit/Core/Systems/SnapshotSystem/Models/Author.h"

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
{

class SnapshotEntity
{
public:
    using Text = std::optional<std::string>;

    SnapshotEntity() = default;
    // Throws Engine::ArgumentException for a blank id or name.
    SnapshotEntity(Text id, Models::Author author, Text name, Text version, Text location, Text description,
                   Text createdAt, Text updatedAt);

    static void Validate(const Text& id, const Text& name);

    const std::string& Id() const { return _id; }
    const Models::Author& Author() const { return _author; }
    const std::string& Name() const { return _name; }
    const Text& Version() const { return _version; }
    const Text& Location() const { return _location; }
    const Text& Description() const { return _description; }
    const Text& CreatedAt() const { return _createdAt; }
    const Text& UpdatedAt() const { return _updatedAt; }

private:
    std::string _id;
    Models::Author _author;
    std::string _name;
    Text _version;
    Text _location;
    Text _description;
    Text _createdAt;
    Text _updatedAt;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
