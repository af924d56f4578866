#pragma once
// Where a queued ray's result will be found: its frame buffer and its place in it. The default value
// (isValid false) stands for no ray; callers hold it until they queue their first one. Plain value.

struct ScheduledRaycastHandle
{
    ScheduledRaycastHandle() = default;
    ScheduledRaycastHandle(int bufferIndex, int orderIndex)
        : bufferIndex(bufferIndex), orderIndex(orderIndex), isValid(true)
    {
    }

    // The frame buffer (0-4) that holds the ray.
    int bufferIndex = 0;
    // The ray's position within that buffer.
    int orderIndex = 0;
    bool isValid = false;
};
