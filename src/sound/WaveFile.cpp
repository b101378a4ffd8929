#include "WaveFile.h"

#include "CodecFormat.h"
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
#include <initializer_list>
#include <optional>
#include <span>

namespace {

[[noreturn]] void fail(const std::string &why) { throw WaveFileError(why); }

std::string systemError(int error) { return std::strerror(error); }

// Real wave files have a handful of chunks before their sound (format, facts,
// metadata); each costs a read: a file of millions of empty chunks would hold
// the window for seconds.
constexpr int MaxChunks = 1024;

bool readAt(int fd, off_t offset, void *buffer, std::size_t size)
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail("it cannot be read: " + systemError(errno));
        if (got == 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

std::uint32_t littleEndian32(const unsigned char *bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16
         | std::uint32_t{bytes[3]} << 24;
}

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

// Where the chunk after one that ends at `end` begins: after its pad byte
// when its length is odd, unless it was written without one, as some
// writers do: then the next identifier stands at `end` and not after it.
off_t nextChunk(int fd, off_t end, bool odd)
{
    std::array<unsigned char, 5> next{};
    if (!odd || !readAt(fd, end, next.data(), next.size()))
        return end + (odd ? 1 : 0);
    return isChunkId(next.data()) && !isChunkId(next.data() + 1) ? end : end + 1;
}

// WAVE_FORMAT_EXTENSIBLE names its samples' format by a GUID whose first two
// bytes are the plain format's tag and whose other bytes are these.
constexpr std::array<unsigned char, 14> ExtensibleGuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                           0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

WaveFormat readFormat(int fd, off_t body, std::uint32_t length)
{
    constexpr std::uint32_t PlainBytes = 16;
    constexpr std::uint32_t ExtensibleBytes = 40;
    if (length < PlainBytes)
        fail("its format chunk is damaged: it holds " + std::to_string(length) + " bytes, fewer than the "
             + std::to_string(PlainBytes) + " of a format");
    std::array<unsigned char, MaxCodecFormatBytes> chunk{};
    static_assert(MaxCodecFormatBytes >= ExtensibleBytes);
    const std::size_t read = std::min<std::size_t>(length, chunk.size());
    if (!readAt(fd, body, chunk.data(), read))
        fail("the file is cut off: it ends inside its format chunk");

    const unsigned channels = LittleEndian16(chunk.data() + 2);
    const std::uint32_t rate = littleEndian32(chunk.data() + 4);
    const unsigned blockAlign = LittleEndian16(chunk.data() + 12);
    const unsigned bits = LittleEndian16(chunk.data() + 14);
    if (channels < 1 || channels > 8)
        fail("it has " + std::to_string(channels) + " channels; a sound output plays 1 to 8");
    if (rate < 1000 || rate > 384000)
        fail("its sampling rate of " + std::to_string(rate) + " Hz is outside the 1 to 384 kHz of a sound output");

    unsigned tag = LittleEndian16(chunk.data());
    const bool extensible = tag == 0xfffe;
    if (extensible) {
        if (length < ExtensibleBytes)
            fail("its format chunk is damaged: an extensible format of " + std::to_string(length)
                 + " bytes, fewer than " + std::to_string(ExtensibleBytes));
        if (!std::equal(ExtensibleGuidTail.begin(), ExtensibleGuidTail.end(), chunk.data() + 26))
            fail("it is wave audio in an extensible format of a kind that cannot be played");
        tag = LittleEndian16(chunk.data() + 24);
    }
    WaveFormat format;
    format.channels = int(channels);
    format.rate = int(rate);
    format.bitsPerSample = int(bits);
    format.blockAlign = int(blockAlign);
    const auto requireBits = [bits](std::initializer_list<unsigned> allowed, const char *what) {
        if (std::find(allowed.begin(), allowed.end(), bits) == allowed.end())
            fail("it is " + std::string(what) + " wave audio of " + std::to_string(bits)
                 + " bits a sample, which cannot be played");
    };
    switch (tag) {
    case 0x0001:
        format.encoding = SampleEncoding::Pcm;
        requireBits({8, 16, 24, 32}, "PCM");
        break;
    case 0x0003:
        format.encoding = SampleEncoding::Float;
        requireBits({32, 64}, "floating-point");
        break;
    case 0x0006:
        format.encoding = SampleEncoding::ALaw;
        requireBits({8}, "A-law");
        break;
    case 0x0007:
        format.encoding = SampleEncoding::MuLaw;
        requireBits({8}, "mu-law");
        break;
    case 0x0002:
    case 0x0011:
    case 0x0031:
        // Their blocks are checked by their decoders, against the fields of the plain form.
        if (extensible)
            fail("it is compressed wave audio in an extensible format, which cannot be played");
        format.encoding = tag == 0x0002   ? SampleEncoding::MsAdpcm
                          : tag == 0x0011 ? SampleEncoding::ImaAdpcm
                                          : SampleEncoding::Gsm610;
        format.decoder = MakeBlockDecoder(std::span<const unsigned char>(chunk.data(), read));
        return format;
    default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04x", tag);
        fail("it is wave audio in format " + std::string(hex)
             + ", which cannot be played; PCM, floating-point, A-law, mu-law, IMA ADPCM, Microsoft ADPCM and GSM 6.10"
               " waves play");
    }
    }
    // In the extensible form the bits are those of the sample's container, as the block's are.
    const unsigned frameBytes = channels * bits / 8;
    if (blockAlign != frameBytes)
        fail("its format chunk contradicts itself: it gives a block of " + std::to_string(blockAlign)
             + " bytes, where a frame of " + std::to_string(channels) + (channels == 1 ? " channel" : " channels")
             + " of " + std::to_string(bits) + " bits takes " + std::to_string(frameBytes));
    return format;
}

} // namespace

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
                fail("it is a link that leads nowhere");
            return {};
        case ENOTDIR:
            return {};
        case ELOOP:
            fail("it is a link that leads round in a circle");
        case EACCES:
            if (::lstat(path.c_str(), &entry) != 0 && errno == EACCES)
                fail("the folder it is in cannot be entered");
            fail("permission to read it is denied");
        default:
            fail("it cannot be opened: " + systemError(error));
        }
    }
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0)
        fail("it cannot be examined: " + systemError(errno));
    if (S_ISDIR(opened.st_mode))
        fail("it is a folder, not a sound file");
    if (!S_ISREG(opened.st_mode))
        fail("it is not a regular file");
    return file;
}

WaveLayout ReadWaveLayout(int fd)
{
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        fail("it cannot be examined: " + systemError(errno));
    const off_t size = opened.st_size;
    if (size == 0)
        fail("it is empty");

    std::array<unsigned char, 12> header{};
    if (!readAt(fd, 0, header.data(), header.size()) || std::memcmp(header.data(), "RIFF", 4) != 0
        || std::memcmp(header.data() + 8, "WAVE", 4) != 0)
        fail("it is not wave audio");

    // The chunks in order, each followed by a pad byte when its length is
    // odd, up to the sound data; the RIFF length is not needed for that and
    // is often wrong. What follows the sound data is never read.
    std::optional<WaveFormat> format;
    std::optional<std::uint32_t> factFrames;
    off_t offset = 12;
    for (int chunk = 0;; ++chunk) {
        if (chunk == MaxChunks)
            fail("it is not a plain wave file: its sound data is not within its first " + std::to_string(MaxChunks)
                 + " chunks");
        std::array<unsigned char, 8> chunkHeader{};
        if (!readAt(fd, offset, chunkHeader.data(), chunkHeader.size()))
            fail(format ? "it has no sound data" : "it has no format chunk");
        const std::uint32_t length = littleEndian32(chunkHeader.data() + 4);
        const off_t body = offset + 8;
        const off_t held = size - body;

        if (std::memcmp(chunkHeader.data(), "data", 4) == 0) {
            if (!format)
                fail("its sound data comes before its format chunk");
            // A cut-off copy, or a header that overstates its data: what is there plays.
            // No frame at all opens too, and plays nothing.
            const off_t block = format->blockAlign;
            const off_t bytes = std::min<off_t>(length, held) / block * block;
            long long frames = bytes / block * FramesPerBlock(*format);
            // A compressed wave's last block is filled up; its fact chunk says where the sound ends.
            if (format->decoder.decode && factFrames)
                frames = std::min<long long>(frames, *factFrames);
            return {*format, body, bytes, frames};
        }
        const bool firstFormat = !format && std::memcmp(chunkHeader.data(), "fmt ", 4) == 0;
        if (length > held) {
            if (firstFormat)
                fail("its format chunk is damaged: it claims " + std::to_string(length)
                     + " bytes, of which the file holds " + std::to_string(std::max<off_t>(held, 0)));
            fail("the file is cut off: it ends inside its " + chunkName(chunkHeader.data())
                 + ", before any sound data");
        }
        if (firstFormat)
            format = readFormat(fd, body, length);
        if (!factFrames && std::memcmp(chunkHeader.data(), "fact", 4) == 0 && length >= 4) {
            std::array<unsigned char, 4> fact{};
            if (!readAt(fd, body, fact.data(), fact.size()))
                fail("the file is cut off: it ends inside its \"fact\" chunk");
            factFrames = littleEndian32(fact.data());
        }
        offset = nextChunk(fd, body + length, (length & 1) != 0);
    }
}
