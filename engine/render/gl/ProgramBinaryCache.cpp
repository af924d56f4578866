/*
 * Saves linked GL programs as files and recreates them from there. TryLoad derives a file name
 * from the driver strings and both sources, checks the header and payload hash, and only then
 * hands the binary to the driver; 0 tells the caller to compile. Store writes the same layout
 * after such a compile. All functions share one process-wide state, and the cache does nothing
 * until SetDirectory has been given a folder and the driver reports at least one binary format.
 */
#include "engine/render/gl/ProgramBinaryCache.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <epoxy/gl.h>
#include <xxhash.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace Engine
{

namespace
{

// "BTPB", the layout version, the binary's format, its length and a hash of it, then the binary.
constexpr uint32_t CacheMagic = 0x42505442u;
// Must change whenever the header fields do, so that TryLoad refuses files written in the former
// layout.
constexpr uint32_t CacheLayout = 1;
// Four 32-bit fields at offsets 0, 4, 8 and 12, then the 64-bit hash at 16: 24 bytes in all.
constexpr size_t HeaderSize = 4 * 4 + 8;
// Larger files are not programs of ours.
constexpr size_t MaxBinaryBytes = 64u * 1024u * 1024u;

// Supported means nothing until Checked is set.
struct CacheState
{
    std::filesystem::path Directory;
    bool Supported = false;
    bool Checked = false;
    bool WarnedWrite = false;
    int Hits = 0;
    int Refused = 0;
};

CacheState& State()
{
    static CacheState state;
    return state;
}

bool DriverSupportsBinaries()
{
    CacheState& state = State();
    // The driver is asked once, on the first load or store with a folder set, so a context must be
    // current by then.
    if (!state.Checked)
    {
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        state.Supported = formats > 0;
        state.Checked = true;
    }
    return state.Supported;
}

std::string DriverName()
{
    std::string name;
    for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
    {
        // glGetString returns null on failure, and appending null to a string is undefined.
        const auto* text = reinterpret_cast<const char*>(glGetString(what));
        name += text != nullptr ? text : "";
        name += '\n';
    }
    return name;
}

std::filesystem::path EntryPath(const std::string& vertexSource, const std::string& fragmentSource)
{
    XXH64_state_t* hasher = XXH64_createState();
    XXH64_reset(hasher, 0);
    const std::string driver = DriverName();
    // The zero byte marks where one source ends. Without it, sources "ab" and "c" would hash like
    // "a" and "bc".
    const char separator = '\0';
    XXH64_update(hasher, driver.data(), driver.size());
    XXH64_update(hasher, vertexSource.data(), vertexSource.size());
    XXH64_update(hasher, &separator, 1);
    XXH64_update(hasher, fragmentSource.data(), fragmentSource.size());
    const uint64_t key = XXH64_digest(hasher);
    XXH64_freeState(hasher);
    char name[32];
    // Sixteen hex digits and ".bin" take 20 characters plus the terminator, which fits the 32-byte
    // buffer.
    std::snprintf(name, sizeof(name), "%016llx.bin", static_cast<unsigned long long>(key));
    return State().Directory / name;
}

template <typename T> void PutValue(std::vector<uint8_t>& bytes, T value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

template <typename T> T GetValue(const std::vector<uint8_t>& bytes, size_t offset)
{
    // Copied byte by byte since the offset need not be aligned for T. The caller must have checked
    // that the value lies within the vector.
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

} // namespace

void ProgramBinaryCache::SetDirectory(std::filesystem::path directory)
{
    State().Directory = std::move(directory);
}

bool ProgramBinaryCache::Enabled()
{
    return !State().Directory.empty();
}

int ProgramBinaryCache::Hits()
{
    return State().Hits;
}

int ProgramBinaryCache::Refused()
{
    return State().Refused;
}

uint32_t ProgramBinaryCache::TryLoad(const std::string& vertexSource, const std::string& fragmentSource)
{
    if (!Enabled() || !DriverSupportsBinaries())
        return 0;
    const std::filesystem::path path = EntryPath(vertexSource, fragmentSource);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 0;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CacheState& state = State();
    // The size is tested first: in a file shorter than the header, the subtraction would wrap and
    // the field reads would run past the end.
    const bool sized = bytes.size() >= HeaderSize && bytes.size() - HeaderSize <= MaxBinaryBytes;
    const uint32_t length = sized ? GetValue<uint32_t>(bytes, 12) : 0;
    // The order matters: the hash covers length bytes, so it may only be computed once length is
    // known to match the payload. A missing file returned earlier and is not counted as refused.
    if (!sized || GetValue<uint32_t>(bytes, 0) != CacheMagic || GetValue<uint32_t>(bytes, 4) != CacheLayout ||
        length != bytes.size() - HeaderSize ||
        GetValue<uint64_t>(bytes, 16) != XXH64(bytes.data() + HeaderSize, length, 0))
    {
        ++state.Refused;
        return 0;
    }
    GLuint program = glCreateProgram();
    glProgramBinary(program, GetValue<uint32_t>(bytes, 8), bytes.data() + HeaderSize, static_cast<GLsizei>(length));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        // The driver no longer takes it (an update with the same name): compiled again by the caller.
        glDeleteProgram(program);
        ++state.Refused;
        return 0;
    }
    // The program now belongs to the caller, who has to delete it.
    ++state.Hits;
    return program;
}

void ProgramBinaryCache::Store(uint32_t program, const std::string& vertexSource, const std::string& fragmentSource)
{
    if (!Enabled() || !DriverSupportsBinaries())
        return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<size_t>(length) > MaxBinaryBytes)
        return;
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0)
        return;
    // The driver may write less than it announced. The length and hash in the header must describe
    // the bytes really stored, or TryLoad would refuse the entry.
    binary.resize(static_cast<size_t>(written));
    std::vector<uint8_t> bytes;
    bytes.reserve(HeaderSize + binary.size());
    PutValue<uint32_t>(bytes, CacheMagic);
    PutValue<uint32_t>(bytes, CacheLayout);
    PutValue<uint32_t>(bytes, format);
    PutValue<uint32_t>(bytes, static_cast<uint32_t>(binary.size()));
    PutValue<uint64_t>(bytes, XXH64(binary.data(), binary.size(), 0));
    bytes.insert(bytes.end(), binary.begin(), binary.end());

    CacheState& state = State();
    // The error code overload does not throw when the folder cannot be made; the write below then
    // reports the failure.
    std::error_code ec;
    std::filesystem::create_directories(state.Directory, ec);
    // The write is tried on every store; the flag only keeps the warning from repeating.
    if (!AtomicFile::Write(EntryPath(vertexSource, fragmentSource), bytes) && !state.WarnedWrite)
    {
        state.WarnedWrite = true;
        Log::Warning("[ProgramBinaryCache] cannot write to '{}'; programs are compiled at every start",
                     state.Directory.string());
    }
}

} // namespace Engine
