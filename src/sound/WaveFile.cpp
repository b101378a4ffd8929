#include "WaveFile.h"

#include "CodecFormat.h"
#include "FormatChunk.h"
#include "WaveDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

std::string systemError(int error) { return std::strerror(error); }

// Real wave files have a handful of chunks before their sound (format, facts,
// metadata); each costs a read: a file of millions of empty chunks would hold
// the window for seconds.
constexpr int MaxChunks = 1024;

bool isChunkId(const unsigned char *id)
{
    return std::all_of(id, id + 4, [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
}

// A chunk as the report names it: by its identifier where that is text.
std::string chunkName(const unsigned char *id)
{
    if (isChunkId(id))
        return "\"" + std::string(reinterpret_cast<const char *>(id), 4) + "\" chunk";
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02x %02x %02x %02x", id[0], id[1], id[2], id[3]);
    return "chunk of identifier " + std::string(hex);
}

// The chunks that writers of wave files put before, around and after the sound.
constexpr std::array<const char *, 24> KnownChunks{"fmt ", "data", "fact", "LIST", "JUNK", "junk", "PAD ", "FLLR",
                                                   "bext", "iXML", "axml", "cue ", "plst", "smpl", "inst", "id3 ",
                                                   "ID3 ", "acid", "cart", "DISP", "PEAK", "umid", "ds64", "chna"};

// Whether a known chunk begins at `at` and fits the file of `size` bytes:
// its header does, and its body too, but that of the sound data, which a
// cut-off copy plays as far as it goes.
bool knownChunkAt(int fd, off_t at, off_t size)
{
    std::array<unsigned char, 8> header{};
    if (!ReadAt(fd, at, header.data(), header.size()))
        return false;
    const auto named = [&header](const char *id) { return std::memcmp(header.data(), id, 4) == 0; };
    if (std::none_of(KnownChunks.begin(), KnownChunks.end(), named))
        return false;
    return named("data") || at + 8 + off_t(LittleEndian32(header.data() + 4)) <= size;
}

// Where the chunk after one that ends at `end` begins: after its pad byte
// when its length is odd, unless it was written without one, as some
// writers do. Judged by what stands at either place: a known chunk that fits
// the file, or else a name of printable characters where the other place
// holds none (a name read one byte late is often printable too).
off_t nextChunk(int fd, off_t end, bool odd, off_t size)
{
    if (!odd)
        return end;
    if (knownChunkAt(fd, end + 1, size))
        return end + 1;
    if (knownChunkAt(fd, end, size))
        return end;
    std::array<unsigned char, 5> next{};
    if (!ReadAt(fd, end, next.data(), next.size()))
        return end + 1;
    return isChunkId(next.data()) && !isChunkId(next.data() + 1) ? end : end + 1;
}

} // namespace

[[noreturn]] void FailWave(const std::string &why)
{
    throw WaveFileError(why);
}

bool ReadAt(int fd, off_t offset, void *buffer, std::size_t size)
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            FailWave("it cannot be read: " + systemError(errno));
        if (got == 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

FileDescriptor OpenRegularFile(const std::string &path)
{
    // Non-blocking, so that a pipe or a device named like the file cannot hold
    // the window; whatever was opened is then checked through the descriptor,
    // and the name is never opened again.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid()) {
        const int error = errno;
        struct stat entry {};
        switch (error) {
        case ENOENT:
            if (::lstat(path.c_str(), &entry) == 0)
                FailWave("it is a link that leads nowhere");
            return {};
        case ENOTDIR:
            return {};
        case ELOOP:
            FailWave("it is a link that leads round in a circle");
        case EACCES:
            if (::lstat(path.c_str(), &entry) != 0 && errno == EACCES)
                FailWave("the folder it is in cannot be entered");
            FailWave("permission to read it is denied");
        default:
            FailWave("it cannot be opened: " + systemError(error));
        }
    }
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0)
        FailWave("it cannot be examined: " + systemError(errno));
    if (S_ISDIR(opened.st_mode))
        FailWave("it is a folder, not a sound file");
    if (!S_ISREG(opened.st_mode))
        FailWave("it is not a regular file");
    return file;
}

WaveLayout ReadWaveLayout(int fd)
{
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        FailWave("it cannot be examined: " + systemError(errno));
    const off_t size = opened.st_size;
    if (size == 0)
        FailWave("it is empty");

    std::array<unsigned char, 12> header{};
    if (!ReadAt(fd, 0, header.data(), header.size()) || std::memcmp(header.data(), "RIFF", 4) != 0
        || std::memcmp(header.data() + 8, "WAVE", 4) != 0)
        FailWave("it is not wave audio");

    // The chunks in order, each followed by a pad byte when its length is
    // odd, up to the sound data; the RIFF length is not needed for that and
    // is often wrong. What follows the sound data is never read.
    std::optional<WaveFormat> format;
    std::optional<std::uint32_t> factFrames;
    off_t offset = 12;
    for (int chunk = 0;; ++chunk) {
        if (chunk == MaxChunks)
            FailWave("it is not a plain wave file: its sound data is not within its first " + std::to_string(MaxChunks)
                 + " chunks");
        std::array<unsigned char, 8> chunkHeader{};
        if (!ReadAt(fd, offset, chunkHeader.data(), chunkHeader.size()))
            FailWave(format ? "it has no sound data" : "it has no format chunk");
        const std::uint32_t length = LittleEndian32(chunkHeader.data() + 4);
        const off_t body = offset + 8;
        const off_t held = size - body;

        if (std::memcmp(chunkHeader.data(), "data", 4) == 0) {
            if (!format)
                FailWave("its sound data comes before its format chunk");
            // A cut-off copy, or a header that overstates its data: what is there plays.
            // No frame at all opens too, and plays nothing.
            const off_t present = std::min<off_t>(length, held);
            const off_t wholeBlocks = present / format->blockAlign;
            off_t bytes = wholeBlocks * format->blockAlign;
            long long frames = wholeBlocks * FramesPerBlock(*format);
            if (format->decoder.decode) {
                // A compressed wave cut off inside a block plays that block as far as it goes.
                if (const std::size_t cutFrames = format->decoder.framesIn(std::size_t(present - bytes))) {
                    bytes = present;
                    frames += static_cast<long long>(cutFrames);
                }
                // Its last block is filled up; its fact chunk says where the sound ends.
                if (factFrames)
                    frames = std::min<long long>(frames, *factFrames);
            }
            return {*format, body, bytes, frames};
        }
        const bool firstFormat = !format && std::memcmp(chunkHeader.data(), "fmt ", 4) == 0;
        if (length > held) {
            if (firstFormat)
                FailWave("its format chunk is damaged: it claims " + std::to_string(length)
                     + " bytes, of which the file holds " + std::to_string(std::max<off_t>(held, 0)));
            FailWave("the file is cut off: it ends inside its " + chunkName(chunkHeader.data())
                 + ", before any sound data");
        }
        if (firstFormat)
            format = ReadFormatChunk(fd, body, length);
        if (!factFrames && std::memcmp(chunkHeader.data(), "fact", 4) == 0 && length >= 4) {
            std::array<unsigned char, 4> fact{};
            if (!ReadAt(fd, body, fact.data(), fact.size()))
                FailWave("the file is cut off: it ends inside its \"fact\" chunk");
            factFrames = LittleEndian32(fact.data());
        }
        offset = nextChunk(fd, body + length, (length & 1) != 0, size);
    }
}
