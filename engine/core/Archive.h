#pragma once
// The named fields a component (or any struct with a `void Serialize(Archive&)` member) reads or
// writes with the same code: in read mode a field missing from the data keeps its code default.
// Core's own kinds (Vector3, Quaternion) need nothing more than this header; every other kind and the
// file format come with engine/serialization/Archive.h, where the only implementation, JsonArchive,
// lives. Made by the serializer for one Serialize call; main thread only.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

struct SerializationContext;

class Archive
{
public:
    enum class Mode
    {
        Read,
        Write,
    };

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsReading() const { return _mode == Mode::Read; }
    bool IsWriting() const { return _mode == Mode::Write; }
    // File, object and component being read or written, and how references and assets resolve.
    SerializationContext& Context() const { return _context; }

    // Any field kind; defined beside the kinds in engine/serialization/Archive.h.
    template <typename T> void Field(std::string_view name, T& value);
    void Field(std::string_view name, Vector3& value) { VectorField(name, value); }
    void Field(std::string_view name, Quaternion& value) { RotationField(name, value); }

    // Read mode: whether the data names `field` at all.
    virtual bool Has(std::string_view field) const = 0;
    // Data keys no Field claimed (read mode), for the strict check after Serialize.
    virtual std::vector<std::string> UnclaimedKeys(std::initializer_list<std::string_view> ignored = {}) const = 0;
    // Marks a key as handled by code outside Field (read mode).
    virtual void Claim(std::string_view key) = 0;

    // Raises SerializationError naming file, object, component and field.
    [[noreturn]] virtual void Fail(std::string_view field, std::string_view message) const = 0;
    virtual std::string Where(std::string_view field) const = 0;

private:
    // JsonArchive is the one implementation: Field<T> relies on it.
    friend class JsonArchive;
    Archive(Mode mode, SerializationContext& context) : _mode(mode), _context(context) {}
    ~Archive() = default;

    virtual void VectorField(std::string_view name, Vector3& value) = 0;
    virtual void RotationField(std::string_view name, Quaternion& value) = 0;

    Mode _mode;
    SerializationContext& _context;
};

} // namespace Engine
