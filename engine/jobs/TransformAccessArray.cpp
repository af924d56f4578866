/*
 * Gives jobs copies of transform state instead of the transforms themselves, and carries their
 * changes back afterwards. PrepareJob fills one copy per slot, a job reads and writes those
 * copies, and SetInFlight records the handle to wait for. Complete waits for that handle and then
 * has ApplyWrites push the marked values into the transforms. Calls that change the slots or free
 * the storage go through Complete first, because copies and transforms are matched by index alone.
 */
#include "engine/jobs/TransformAccessArray.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

namespace Engine
{

// Changes the copy only and marks the value in _written; the transform gets it in ApplyWrites. The
// copy's local position and matrix stay as PrepareJob captured them.
void TransformAccess::SetPosition(const Vector3& position)
{
    _position = position;
    _written |= WrotePosition;
}

void TransformAccess::SetRotation(const Quaternion& rotation)
{
    _rotation = rotation;
    _written |= WroteRotation;
}

void TransformAccess::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

void TransformAccess::SetLocalPosition(const Vector3& position)
{
    _localPosition = position;
    _written |= WroteLocalPosition;
}

void TransformAccess::SetLocalRotation(const Quaternion& rotation)
{
    _localRotation = rotation;
    _written |= WroteLocalRotation;
}

void TransformAccess::SetLocalScale(const Vector3& scale)
{
    _localScale = scale;
    _written |= WroteLocalScale;
}

struct TransformAccessArray::Storage
{
    // Slot i here belongs to Copies[i] from PrepareJob until the writes are applied, so the order
    // must not change in between.
    std::vector<Ref<Transform>> Transforms;
    // One copy per slot, filled when a job is prepared; jobs hold a pointer into it, so it is resized
    // only after the job in flight completed.
    std::vector<TransformAccess> Copies;
    JobHandle InFlight;
    bool HasInFlight = false;
    // Set from PrepareJob's writes argument. While it is false, ApplyWrites ignores whatever a job
    // set on its copies.
    bool WritesPending = false;
};

TransformAccessArray::TransformAccessArray() = default;

// A negative capacity counts as 0. Reserving both vectors lets up to that many slots be added and
// prepared without reallocation.
TransformAccessArray::TransformAccessArray(int capacity) : _storage(std::make_unique<Storage>())
{
    _storage->Transforms.reserve(static_cast<size_t>(std::max(0, capacity)));
    _storage->Copies.reserve(static_cast<size_t>(std::max(0, capacity)));
}

TransformAccessArray::~TransformAccessArray()
{
    Dispose();
}

// Only ownership of the Storage moves. It stays at the same address, so a job in flight keeps
// valid pointers, and the source then acts as not created.
TransformAccessArray::TransformAccessArray(TransformAccessArray&& other) noexcept : _storage(std::move(other._storage))
{
}

TransformAccessArray& TransformAccessArray::operator=(TransformAccessArray&& other) noexcept
{
    if (this != &other)
    {
        // Waits for this array's own job and applies its writes before its storage is replaced.
        Dispose();
        _storage = std::move(other._storage);
    }
    return *this;
}

int TransformAccessArray::Length() const
{
    return _storage ? static_cast<int>(_storage->Transforms.size()) : 0;
}

int TransformAccessArray::Capacity() const
{
    return _storage ? static_cast<int>(_storage->Transforms.capacity()) : 0;
}

void TransformAccessArray::Add(Transform* transform)
{
    if (!_storage)
    {
        Log::Error("[TransformAccessArray] Add on an array that is not created or was disposed");
        return;
    }
    // Waits for the job in flight, so adding a slot can block the caller.
    Complete();
    _storage->Transforms.emplace_back(transform);
}

void TransformAccessArray::RemoveAtSwapBack(int index)
{
    if (!_storage || index < 0 || index >= Length())
    {
        Log::Error("[TransformAccessArray] RemoveAtSwapBack({}) outside an array of length {}", index, Length());
        return;
    }
    // Must come before the swap: with 5 slots and index 1, the transform of slot 4 moves to slot 1
    // and would otherwise receive the writes meant for the removed one.
    Complete();
    auto& transforms = _storage->Transforms;
    transforms[static_cast<size_t>(index)] = transforms.back();
    transforms.pop_back();
}

// Does not complete the job in flight, so the transform returned may not have its writes yet. Null
// also comes back for a slot that holds no transform.
Transform* TransformAccessArray::Get(int index) const
{
    if (!_storage || index < 0 || index >= Length())
    {
        Log::Error("[TransformAccessArray] Slot {} outside an array of length {}", index, Length());
        return nullptr;
    }
    return _storage->Transforms[static_cast<size_t>(index)].Get();
}

void TransformAccessArray::Set(int index, Transform* transform)
{
    if (!_storage || index < 0 || index >= Length())
    {
        Log::Error("[TransformAccessArray] Slot {} outside an array of length {}", index, Length());
        return;
    }
    // Pending writes go to the old transform before the slot changes hands.
    Complete();
    _storage->Transforms[static_cast<size_t>(index)] = Ref<Transform>(transform);
}

void TransformAccessArray::Dispose()
{
    if (!_storage)
        return;
    Complete();
    _storage.reset();
}

// The returned pointer and length hold until the next PrepareJob or Dispose. A caller that
// schedules a job on them must pass its handle to SetInFlight, or Complete would not wait for it.
TransformAccess* TransformAccessArray::PrepareJob(bool writes, int& length)
{
    length = 0;
    if (!_storage)
    {
        Log::Error("[TransformAccessArray] A job was scheduled on an array that is not created or was disposed");
        return nullptr;
    }
    // A job still running reads the copies this call is about to refill.
    Complete();
    const auto& transforms = _storage->Transforms;
    auto& copies = _storage->Copies;
    copies.resize(transforms.size());
    for (size_t i = 0; i < transforms.size(); ++i)
    {
        TransformAccess& copy = copies[i];
        // Drops values and write marks from the previous job; a slot without a transform keeps
        // this default state and is skipped in ApplyWrites.
        copy = TransformAccess();
        Transform* transform = transforms[i].Get();
        if (transform == nullptr)
            continue;
        copy._valid = true;
        transform->GetPositionAndRotation(copy._position, copy._rotation);
        copy._localPosition = transform->GetLocalPosition();
        copy._localRotation = transform->GetLocalRotation();
        copy._localScale = transform->GetLocalScale();
        copy._lossyScale = transform->GetLossyScale();
        copy._localToWorld = transform->LocalToWorldMatrix();
    }
    _storage->WritesPending = writes;
    length = static_cast<int>(copies.size());
    return copies.data();
}

// Replaces the stored handle without waiting for it, relying on PrepareJob having completed the
// earlier job.
void TransformAccessArray::SetInFlight(const JobHandle& handle)
{
    if (!_storage)
        return;
    _storage->InFlight = handle;
    _storage->HasInFlight = true;
}

void TransformAccessArray::Complete()
{
    if (!_storage)
        return;
    if (_storage->HasInFlight)
    {
        _storage->InFlight.Complete();
        _storage->InFlight = JobHandle();
        _storage->HasInFlight = false;
    }
    ApplyWrites();
}

// Touches the transforms directly, so it runs only after the job has finished; Complete keeps that
// order.
void TransformAccessArray::ApplyWrites()
{
    if (!_storage || !_storage->WritesPending)
        return;
    // Cleared up front, so a repeated Complete applies nothing twice.
    _storage->WritesPending = false;
    const auto& transforms = _storage->Transforms;
    auto& copies = _storage->Copies;
    const size_t count = std::min(transforms.size(), copies.size());
    for (size_t i = 0; i < count; ++i)
    {
        TransformAccess& copy = copies[i];
        const uint8_t written = copy._written;
        copy._written = 0;
        Transform* transform = transforms[i].Get();
        if (written == 0 || !copy._valid || transform == nullptr)
            continue;
        // Local values first, so a world value set in the same job wins.
        if ((written & TransformAccess::WroteLocalPosition) && (written & TransformAccess::WroteLocalRotation))
            transform->SetLocalPositionAndRotation(copy._localPosition, copy._localRotation);
        else if (written & TransformAccess::WroteLocalPosition)
            transform->SetLocalPosition(copy._localPosition);
        else if (written & TransformAccess::WroteLocalRotation)
            transform->SetLocalRotation(copy._localRotation);
        if (written & TransformAccess::WroteLocalScale)
            transform->SetLocalScale(copy._localScale);
        // If a job set both the local and the world position, the local one was applied above and
        // this call then overrides it. Position and rotation go in one call when both were
        // written.
        if ((written & TransformAccess::WrotePosition) && (written & TransformAccess::WroteRotation))
            transform->SetPositionAndRotation(copy._position, copy._rotation);
        else if (written & TransformAccess::WrotePosition)
            transform->SetPosition(copy._position);
        else if (written & TransformAccess::WroteRotation)
            transform->SetRotation(copy._rotation);
    }
}

} // namespace Engine
