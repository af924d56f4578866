#pragma once
// Where a queued sphere's colliders will be found: its frame buffer and its place in it. The default value
// (isValid false) stands for no query. Plain value.

struct ScheduledOverlapSphereHandle
{
    ScheduledOverlapSphereHandle() = default;
    ScheduledOverlapSphereHandle(int bufferIndex, int orderIndex)
        : bufferIndex(bufferIndex), orderIndex(orderIndex), isValid(true)
    {
    }

    // The frame buffer (0-4) that holds the sphere.
    int bufferIndex = 0;
    // The sphere's position within that buffer.
    int orderIndex = 0;
    bool isValid = false;
};
