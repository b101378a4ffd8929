#pragma once

// Wave files built byte by byte for the sound library's tests, in files of
// memory as the player's open files are; and SDL's functions, linked here
// where the player loads them.
#include "FileDescriptor.h"
#include "SoundLibrary.h"

#include <SDL.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

inline std::string Le16(std::uint16_t value)
{
    return {char(value & 0xff), char(value >> 8)};
}

inline std::string Le32(std::uint32_t value)
{
    return Le16(std::uint16_t(value & 0xffff)) + Le16(std::uint16_t(value >> 16));
}

// A chunk with its pad byte after a body of odd length, unless `padded` is false.
inline std::string Chunk(const std::string &id, const std::string &body, bool padded = true)
{
    return id + Le32(std::uint32_t(body.size())) + body + (padded && body.size() % 2 != 0 ? std::string(1, '\0') : "");
}

inline std::string RiffWave(const std::string &chunks)
{
    return "RIFF" + Le32(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// The 16 bytes of a plain format chunk's body; tag 1 is PCM, 3 float.
inline std::string FormatBody(int tag, int rate, int bits, int channels)
{
    return Le16(std::uint16_t(tag)) + Le16(std::uint16_t(channels)) + Le32(std::uint32_t(rate))
         + Le32(std::uint32_t(rate * channels * bits / 8)) + Le16(std::uint16_t(channels * bits / 8))
         + Le16(std::uint16_t(bits));
}

inline FileDescriptor MemoryFile(const std::string &bytes)
{
    FileDescriptor file(memfd_create("notify.wav", MFD_CLOEXEC));
    if (!file.valid() || ::write(file.get(), bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        return {};
    return file;
}

// A file of the waves that sox made (data/make-codec-waves.sh).
inline std::string CodecData(const std::string &name)
{
    std::ifstream file(std::string(LUMVARDA_CODEC_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline const SoundLibrary &LinkedSoundLibrary()
{
    static const SoundLibrary library = [] {
        SoundLibrary sound;
#define LUMVARDA_LINK(name) sound.name = &SDL_##name;
        LUMVARDA_SOUND_FUNCTIONS(LUMVARDA_LINK)
#undef LUMVARDA_LINK
        return sound;
    }();
    return library;
}
