/*
 * Keeps the batching counters, all starting at zero, next to the labels for showing them; as
 * inline statics they are one shared set of variables for every source file that includes the
 * header, and no object has to be created.
 */
#pragma once
// The batcher's frame counters, named as the debug overlay shows them. Plain statics; main thread.

#include <cstdint>

namespace Velmora::Batcher
{

class VMBatcherStats
{
public:
    static constexpr const char* BatchTimeName = "Time spent on batching";
    static constexpr const char* TotalVerticesCountName = "Batched vertices count";
    static constexpr const char* TotalRegisteredBatchesName = "Total registered batches";
    static constexpr const char* TotalActiveBatchesName = "Total active batches";
    static constexpr const char* TotalRegisteredMeshesName = "Total registered meshes";
    static constexpr const char* TotalBatchedMeshesName = "Total batched meshes";
    static constexpr const char* DynamicBatchedMeshesName = "Dynaminc batched meshes";

    // Needs 64 bits: in nanoseconds a signed 32-bit counter would overflow after about 2.1
    // seconds.
    static inline int64_t BatchTime = 0; // stopwatch ticks (nanoseconds)
    static inline int32_t TotalVerticesCount = 0;
    static inline int32_t TotalRegisteredBatches = 0;
    static inline int32_t TotalActiveBatches = 0;
    static inline int32_t TotalRegisteredMeshes = 0;
    static inline int32_t TotalBatchedMeshes = 0;
    static inline int32_t DynamicBatchedMeshes = 0;
    static inline int32_t DynamicBatchedMeshesLastFrame = 0;
};

} // namespace Velmora::Batcher
