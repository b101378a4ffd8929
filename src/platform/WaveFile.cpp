#include "WaveFile.h"

#include "SoundLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &why) { throw WaveFileError(why); }

std::string systemError(int error) { return std::strerror(error); }

// Real wave files have a handful of chunks (format, facts, metadata, data).
// The decoder walks them all on opening, one seek each: a file of millions of
// empty chunks would hold the window for seconds.
constexpr int MaxChunks = 1024;

// SDL_mixer reads these chunks into memory whole, and reads their insides
// with too few checks of its own: they are checked here first.
constexpr off_t MaxMetadataBytes = 64 * 1024;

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

// Sub-chunks of text, each of which the decoder copies as a C string.
bool infoListIsSound(const std::vector<unsigned char> &list)
{
    const std::size_t length = list.size();
    if (length < 4)
        return false;
    if (std::memcmp(list.data(), "INFO", 4) != 0)
        return true;
    for (std::size_t at = 4; at + 4 < length;) {
        if (length - at < 8)
            return false;
        const std::size_t size = littleEndian32(list.data() + at + 4);
        at += 8;
        if (size > length - at || std::memchr(list.data() + at, '\0', size) == nullptr)
            return false;
        at += size;
    }
    return true;
}

// The sampler chunk's fixed part (36 bytes) and as many loops (24 bytes each)
// as it says it holds.
bool samplerChunkIsSound(const std::vector<unsigned char> &sampler)
{
    return sampler.size() >= 36 && littleEndian32(sampler.data() + 28) <= (sampler.size() - 36) / 24;
}

// The format's numbers the decoder and SDL's converter work with: out of
// these bounds a file has crashed SDL's converter (a division by zero).
void checkFormat(int fd, off_t body, off_t length)
{
    std::array<unsigned char, 16> format{};
    if (length < off_t{format.size()} || !readAt(fd, body, format.data(), format.size()))
        fail("its format chunk is damaged");
    const unsigned channels = std::uint32_t{format[2]} | std::uint32_t{format[3]} << 8;
    const std::uint32_t rate = littleEndian32(format.data() + 4);
    if (channels < 1 || channels > 8)
        fail("it has " + std::to_string(channels) + " channels; a sound output plays 1 to 8");
    if (rate < 1000 || rate > 384000)
        fail("its sampling rate of " + std::to_string(rate) + " Hz is outside the 1 to 384 kHz of a sound output");
}

void checkMetadata(int fd, const std::string &id, off_t body, off_t length)
{
    if (length > MaxMetadataBytes)
        fail("its \"" + id + "\" chunk is too large for a sound's metadata");
    std::vector<unsigned char> chunk(static_cast<std::size_t>(length));
    if (!readAt(fd, body, chunk.data(), chunk.size()))
        fail("the file is cut off: it ends inside its \"" + id + "\" chunk");
    if ((id == "LIST" && !infoListIsSound(chunk)) || (id == "smpl" && !samplerChunkIsSound(chunk)))
        fail("its \"" + id + "\" chunk is damaged");
}

} // namespace

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other) {
        if (valid())
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (valid())
        ::close(m_fd);
}

int FileDescriptor::release() noexcept
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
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

void CheckWaveLayout(int fd)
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

    // The chunks as SDL_mixer's wave decoder walks them: unpadded, up to the
    // end of the file or a zero identifier. The sound data must lie wholly
    // inside the file, since a cut-off file is a damaged one, not a shorter
    // sound; the chunks the decoder reads into memory whole must be small
    // and well formed.
    bool hasFormat = false;
    bool hasSoundData = false;
    off_t offset = 12;
    for (int chunk = 0;; ++chunk) {
        std::array<unsigned char, 8> chunkHeader{};
        if (!readAt(fd, offset, chunkHeader.data(), chunkHeader.size()) || littleEndian32(chunkHeader.data()) == 0)
            break;
        if (chunk == MaxChunks)
            fail("it is not a plain wave file: it has more than " + std::to_string(MaxChunks) + " chunks");
        const std::string id(reinterpret_cast<const char *>(chunkHeader.data()), 4);
        const off_t length = littleEndian32(chunkHeader.data() + 4);
        const off_t body = offset + 8;
        if (id == "fmt ") {
            checkFormat(fd, body, length);
            hasFormat = true;
        } else if (id == "data") {
            if (length > size - body)
                fail("the file is cut off: it ends inside its sound data");
            hasSoundData = hasSoundData || length > 0;
        } else if (id == "LIST" || id == "smpl" || id == "id3 ") {
            checkMetadata(fd, id, body, length);
        }
        offset = body + length;
    }
    if (!hasFormat)
        fail("it has no format chunk");
    if (!hasSoundData)
        fail("it has no sound data");
}

Mix_Music *LoadWaveStream(const SoundLibrary &sound, FileDescriptor fd)
{
    std::FILE *stream = ::fdopen(fd.get(), "rb");
    if (stream == nullptr)
        fail("it cannot be read: " + systemError(errno));
    fd.release();
    SDL_RWops *source = sound.RWFromFP(stream, SDL_TRUE);
    if (source == nullptr) {
        std::fclose(stream);
        fail(std::string("it cannot be read: ") + sound.GetError());
    }
    sound.ClearError();
    // The wave decoder by name: content detection would reach every decoder
    // SDL_mixer has, some of which read files of their own or never finish.
    Mix_Music *music = sound.LoadMUSType_RW(source, MUS_WAV, 1);
    if (music == nullptr) {
        const char *why = sound.GetError();
        fail(std::string("it is wave audio that cannot be played: ")
             + (why != nullptr && *why != '\0' ? why : "Unknown error code"));
    }
    return music;
}
