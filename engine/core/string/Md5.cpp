/*
 * Wraps an OpenSSL digest context as a stream: Update feeds it, Finish reads the result and
 * restarts it. A failure is remembered in the context's ok flag and surfaces at Finish.
 */
#include "engine/core/string/Md5.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>

namespace Engine
{

struct Md5::Context
{
    EVP_MD_CTX* ctx = nullptr;
    bool ok = false;

    Context() : ctx(EVP_MD_CTX_new()) { Restart(); }
    ~Context() { EVP_MD_CTX_free(ctx); }

    void Restart()
    {
        // A null context is caught before it reaches OpenSSL. Setting ok afresh also clears a
        // failure left by the previous stream.
        ok = ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
        if (!ok)
            Log::Error("[Md5] The digest library refused to start an MD5 digest");
    }
};

Md5::Md5() : _context(std::make_unique<Context>()) {}

// Defined here because Context is incomplete in the header, and unique_ptr needs the full type to
// delete it.
Md5::~Md5() = default;

void Md5::Update(std::span<const std::byte> data)
{
    if (_context->ok && !data.empty())
        _context->ok = EVP_DigestUpdate(_context->ctx, data.data(), data.size()) == 1;
}

void Md5::Update(std::string_view data)
{
    Update(std::as_bytes(std::span(data.data(), data.size())));
}

std::optional<Md5::Digest> Md5::Finish()
{
    Digest digest{};
    unsigned int length = 0;
    // The outcome is kept in a local because Restart overwrites the context's flag.
    bool ok = _context->ok && EVP_DigestFinal_ex(_context->ctx, digest.data(), &length) == 1 && length == digest.size();
    _context->Restart();
    if (!ok)
    {
        Log::Error("[Md5] The MD5 digest failed");
        return std::nullopt;
    }
    return digest;
}

std::string Md5::ToHex(const Digest& digest)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (uint8_t byte : digest)
    {
        // High half first: 0xA7 gives "a7".
        hex.push_back(Digits[byte >> 4]);
        hex.push_back(Digits[byte & 0x0f]);
    }
    return hex;
}

std::optional<std::string> Md5::HexOf(std::string_view data)
{
    Md5 md5;
    md5.Update(data);
    std::optional<Digest> digest = md5.Finish();
    if (!digest)
        return std::nullopt;
    return ToHex(*digest);
}

} // namespace Engine
