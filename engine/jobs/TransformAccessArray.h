#pragma once
// Transforms handed to jobs. The owner adds and removes transforms on the main thread; scheduling a job
// takes a job-safe copy of every transform's pose (TransformAccess) there, the job reads or changes those
// copies on worker threads, and the changes are written back to the transforms on the main thread when the
// owner completes the job (Complete, or any later change of the array, which completes it first).
// Main thread only, except the job bodies, which touch nothing but the copies.

#include "engine/core/Ref.h"
#include "engine/jobs/JobSystem.h"
#include "engine/math/Quaternion.h"

#include <concepts>
#include <cstdint>
#include <memory>

namespace Engine
{

class Transform;

// One transform's pose as a job sees it. Reads return the copy taken at scheduling (or the value the job
// set). Setting a world value does not re-derive the local one in the job, nor the matrix; the transform
// derives them when the change is written back.
class TransformAccess
{
public:
    // False for a slot whose transform is missing or was destroyed; such a slot reads identity and
    // ignores writes.
    bool IsValid() const { return _valid; }

    const Vector3& GetPosition() const { return _position; }
    const Quaternion& GetRotation() const { return _rotation; }
    const Vector3& GetLocalPosition() const { return _localPosition; }
    const Quaternion& GetLocalRotation() const { return _localRotation; }
    const Vector3& GetLocalScale() const { return _localScale; }
    // World scale as far as it can be expressed without shear.
    const Vector3& GetLossyScale() const { return _lossyScale; }
    const Matrix4x4& LocalToWorldMatrix() const { return _localToWorld; }

    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);

private:
    friend class TransformAccessArray;
    enum Written : uint8_t
    {
        WrotePosition = 1,
        WroteRotation = 2,
        WroteLocalPosition = 4,
        WroteLocalRotation = 8,
        WroteLocalScale = 16,
    };

    Vector3 _position{0.0f};
    Quaternion _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Vector3 _lossyScale{1.0f};
    Matrix4x4 _localToWorld{1.0f};
    uint8_t _written = 0;
    bool _valid = false;
};

class TransformAccessArray
{
public:
    TransformAccessArray();
    // Room for `capacity` transforms before the storage grows (values below 0 count as 0).
    explicit TransformAccessArray(int capacity);
    // Completes a job still running on the array (its writes are applied) before the storage goes.
    ~TransformAccessArray();
    TransformAccessArray(TransformAccessArray&& other) noexcept;
    TransformAccessArray& operator=(TransformAccessArray&& other) noexcept;
    TransformAccessArray(const TransformAccessArray&) = delete;
    TransformAccessArray& operator=(const TransformAccessArray&) = delete;

    bool IsCreated() const { return _storage != nullptr; }
    int Length() const;
    int Capacity() const;

    // A null or later destroyed transform takes a slot like any other and reads as not valid.
    void Add(Transform* transform);
    // Moves the last transform into `index`; out of range is logged and changes nothing.
    void RemoveAtSwapBack(int index);
    // The transform of a slot, or null when it is gone.
    Transform* Get(int index) const;
    void Set(int index, Transform* transform);

    // Completes the job in flight, then frees the storage. Disposing twice does nothing.
    void Dispose();

    // fn(index, const TransformAccess&) once per slot on the worker threads, in batches of minBatchSize.
    // The copies are taken now; the array must stay alive until the job completed.
    template <typename Fn>
    requires std::invocable<const Fn&, int, const TransformAccess&>
        JobHandle ScheduleReadOnly(JobSystem& jobs, int minBatchSize, Fn fn, const JobHandle& dependsOn = {})
    {
        int length = 0;
        TransformAccess* copies = PrepareJob(false, length);
        JobHandle handle = jobs.ScheduleParallelFor(
            length, minBatchSize, [copies, fn = std::move(fn)](int index) { fn(index, copies[index]); }, dependsOn);
        SetInFlight(handle);
        return handle;
    }

    // fn(index, TransformAccess&) once per slot on the worker threads; what it sets is written back to the
    // transforms, in slot order, when the job is completed through Complete() or a later call on the array.
    template <typename Fn>
    requires std::invocable<const Fn&, int, TransformAccess&> JobHandle Schedule(JobSystem& jobs, int minBatchSize,
                                                                                 Fn fn, const JobHandle& dependsOn = {})
    {
        int length = 0;
        TransformAccess* copies = PrepareJob(true, length);
        JobHandle handle = jobs.ScheduleParallelFor(
            length, minBatchSize, [copies, fn = std::move(fn)](int index) { fn(index, copies[index]); }, dependsOn);
        SetInFlight(handle);
        return handle;
    }

    // The same work at once on the calling thread; Run writes back before it returns.
    template <typename Fn>
    requires std::invocable<Fn&, int, const TransformAccess&>
    void RunReadOnly(Fn&& fn)
    {
        int length = 0;
        TransformAccess* copies = PrepareJob(false, length);
        for (int index = 0; index < length; ++index)
            fn(index, static_cast<const TransformAccess&>(copies[index]));
    }
    template <typename Fn>
    requires std::invocable<Fn&, int, TransformAccess&>
    void Run(Fn&& fn)
    {
        int length = 0;
        TransformAccess* copies = PrepareJob(true, length);
        for (int index = 0; index < length; ++index)
            fn(index, copies[index]);
        ApplyWrites();
    }

    // Waits for the job scheduled last on this array and writes its changes back to the transforms.
    void Complete();

private:
    struct Storage;

    TransformAccess* PrepareJob(bool writes, int& length);
    void SetInFlight(const JobHandle& handle);
    void ApplyWrites();

    std::unique_ptr<Storage> _storage;
};

} // namespace Engine
