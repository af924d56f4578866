#pragma once
// The five frame buffers a batched physics query factory rotates: commands queued since the last batch and
// the records the batch fills, which buffer collects, which one is being worked on, and which hold results
// that may be read. Owned by one factory component; main thread only, except the batch jobs it schedules.

#include "engine/core/Log.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeList.h"

#include <algorithm>
#include <string_view>

namespace Engine
{
class Component;
class PhysicsSystem;
} // namespace Engine

// What a batch about to go out needs: where to schedule it, how to split it, and the physics world it reads.
struct BatchedQueryStart
{
    Engine::JobSystem* jobs = nullptr;
    int minPerJob = 1;
    // nullptr when the runtime has no physics system.
    Engine::PhysicsSystem* physics = nullptr;
};

// Jobs see the world as the main thread last synced it, so moved and new colliders are brought in here.
BatchedQueryStart StartBatchedQuery(const Engine::Component& owner, int count);

template <typename TCommand, typename TRecord> class BatchedQueryRing
{
public:
    static constexpr int FrameBufferCount = 5;

    // firstWriteIndex: the buffer that collects first; firstInflightIndex: what InflightIndex reads once
    // created, before any batch went out; clearsInflightIndex: a completed batch's index then reads -1.
    BatchedQueryRing(int firstWriteIndex, int firstInflightIndex, bool clearsInflightIndex)
        : _firstWriteIndex(firstWriteIndex), _firstInflightIndex(firstInflightIndex),
          _clearsInflightIndex(clearsInflightIndex), _idxWrite(firstWriteIndex)
    {
    }
    BatchedQueryRing(const BatchedQueryRing&) = delete;
    BatchedQueryRing& operator=(const BatchedQueryRing&) = delete;

    bool IsCreated() const { return _isCreated; }
    int WriteIndex() const { return _idxWrite; }
    int InflightIndex() const { return _idxInflight; }
    // The buffer of the batch completed last; -1 before the first.
    int ReadIndex() const { return _idxRead; }
    bool HasInflight() const { return _hasInflight; }

    // Allocates every buffer's lists with `capacity` (values below 1 count as 1); does nothing when created.
    void Create(int capacity)
    {
        if (_isCreated)
            return;
        capacity = std::max(1, capacity);
        for (int i = 0; i < FrameBufferCount; ++i)
        {
            _cmd[i] = Engine::NativeList<TCommand>(capacity, Engine::Allocator::Persistent);
            _res[i] = Engine::NativeList<TRecord>(capacity, Engine::Allocator::Persistent);
            _done[i] = false;
        }
        _idxWrite = _firstWriteIndex;
        _idxInflight = _firstInflightIndex;
        _idxRead = -1;
        _hasInflight = false;
        _isCreated = true;
    }

    // Waits for a batch in flight and releases the buffers; does nothing unless created.
    void Release()
    {
        if (!_isCreated)
            return;
        _isCreated = false;
        if (_hasInflight)
        {
            _inflightHandle.Complete();
            _inflightHandle = Engine::JobHandle();
            _hasInflight = false;
        }
        for (int i = 0; i < FrameBufferCount; ++i)
        {
            _cmd[i].Dispose();
            _res[i].Dispose();
            _done[i] = false;
        }
    }

    // The collecting buffer's lists; only while created.
    Engine::NativeList<TCommand>& WriteCommands() { return _cmd[_idxWrite]; }
    Engine::NativeList<TRecord>& WriteRecords() { return _res[_idxWrite]; }

    // The records of the handle's buffer once its batch completed; nullptr for a handle that is not valid,
    // before creation or after release, and while the buffer collects or is worked on. A buffer index out
    // of range is logged as "<reader>: buffer index N is out of range".
    template <typename THandle>
    const Engine::NativeList<TRecord>* CompletedRecords(const THandle& handle, std::string_view reader)
    {
        const int buffer = handle.bufferIndex;
        if (buffer < 0 || buffer >= FrameBufferCount)
        {
            Engine::Log::Error("{}: buffer index {} is out of range", reader, buffer);
            return nullptr;
        }
        if (!handle.isValid || !_isCreated)
            return nullptr;
        if (_hasInflight && buffer == _idxInflight)
            FinalizeInflightIfDone();
        if (!_done[buffer])
            return nullptr;
        return &_res[buffer];
    }

    // Sends the collecting buffer out as one parallel batch and moves on to the next buffer, dropping what
    // that one still held. makeJob(commands, records, physics) returns the per-index job body. A batch still
    // running is handed back instead, so the next physics step waits for it; nothing queued: no work.
    template <typename MakeJob> Engine::JobHandle Schedule(const Engine::Component& owner, MakeJob&& makeJob)
    {
        if (!_isCreated)
            return {};
        FinalizeInflightIfDone();
        if (_hasInflight)
            return _inflightHandle;
        if (_cmd[_idxWrite].IsEmpty())
            return {};

        _idxInflight = _idxWrite;
        const int count = _cmd[_idxInflight].Length();
        const BatchedQueryStart start = StartBatchedQuery(owner, count);
        _inflightHandle = start.jobs->ScheduleParallelFor(
            count, start.minPerJob, makeJob(_cmd[_idxInflight], _res[_idxInflight], start.physics));
        _hasInflight = true;
        _done[_idxInflight] = false;

        _idxWrite = (_idxInflight + 1) % FrameBufferCount;
        _cmd[_idxWrite].SetLength(0);
        _res[_idxWrite].SetLength(0);
        _done[_idxWrite] = false;
        return _inflightHandle;
    }

private:
    // Takes note of a batch that has finished, without waiting for one that has not.
    void FinalizeInflightIfDone()
    {
        if (!_hasInflight || !_inflightHandle.IsCompleted())
            return;
        _inflightHandle.Complete();
        _inflightHandle = Engine::JobHandle();
        _idxRead = _idxInflight;
        _done[_idxInflight] = true;
        // The commands are no longer needed; the records stay readable.
        _cmd[_idxInflight].SetLength(0);
        if (_clearsInflightIndex)
            _idxInflight = -1;
        _hasInflight = false;
    }

    const int _firstWriteIndex;
    const int _firstInflightIndex;
    const bool _clearsInflightIndex;
    Engine::NativeList<TCommand> _cmd[FrameBufferCount];
    Engine::NativeList<TRecord> _res[FrameBufferCount];
    // True once the buffer's batch has completed; false while it collects or is worked on.
    bool _done[FrameBufferCount] = {};
    int _idxWrite;
    int _idxInflight = -1;
    int _idxRead = -1;
    Engine::JobHandle _inflightHandle;
    bool _hasInflight = false;
    bool _isCreated = false;
};
