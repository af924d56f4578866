#include "engine/jobs/CopyForOtherThreads.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine
{

namespace
{
constexpr std::size_t c_lineBytes = 64;
// Below this, the lines the copy writes are few enough to take back plainly.
constexpr std::size_t c_streamedBytes = 1024;
} // namespace

void CopyBytesForOtherThreads(void* to, const void* from, std::size_t bytes)
{
#if defined(__SSE2__)
    if (bytes >= c_streamedBytes)
    {
        auto* out = static_cast<char*>(to);
        const auto* in = static_cast<const char*>(from);
        // The partial lines at either end are shared with whatever lies next to the block: copied plainly.
        const std::size_t head = (c_lineBytes - reinterpret_cast<std::uintptr_t>(out) % c_lineBytes) % c_lineBytes;
        std::memcpy(out, in, head);
        std::size_t at = head;
        for (; at + c_lineBytes <= bytes; at += c_lineBytes)
        {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at + 32));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at + 48));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + at), a);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + at + 16), b);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + at + 32), c);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + at + 48), d);
        }
        std::memcpy(out + at, in + at, bytes - at);
        // Streaming stores are not ordered with later stores: the fence puts them before whatever
        // publishes the block.
        _mm_sfence();
        return;
    }
#endif
    if (bytes > 0)
        std::memcpy(to, from, bytes);
}

} // namespace Engine
