#pragma once
// MD5 digests (RFC 1321) for checksums of files and data; not for anything that must resist tampering.
// An Md5 object hashes one stream fed in pieces; it belongs to its caller and is used on one thread at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Engine
{

class Md5
{
public:
    using Digest = std::array<uint8_t, 16>;

    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void Update(std::span<const std::byte> data);
    void Update(std::string_view data);
    // The digest of everything fed so far; the object then starts a new stream.
    // Empty only when the digest library refuses MD5 (logged).
    std::optional<Digest> Finish();

    // 32 lowercase hexadecimal digits, no separators.
    static std::string ToHex(const Digest& digest);
    // Digest of `data` in one call, as hex; empty optional as for Finish.
    static std::optional<std::string> HexOf(std::string_view data);

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

} // namespace Engine
