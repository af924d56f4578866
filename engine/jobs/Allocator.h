#pragma once
// Which lifetime a native container's memory was asked for. Every kind comes from the heap today;
// the tag is kept so pools and owners can tell a frame-scratch container from a long-lived one.
// Plain value; any thread.

namespace Engine
{

enum class Allocator
{
    None,       // the container was never created, or was disposed
    Temp,       // scratch of one frame or one job run; released by the code that made it
    Persistent, // lives until its owner disposes it
};

} // namespace Engine
