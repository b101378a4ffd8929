#include "WaveSound.h"

#include "WaveDecoder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// One read from the file, and one put into SDL's stream: at most 16 KiB, and
// at most 512 frames, of whole blocks.
constexpr std::size_t ReadBytes = 16 * 1024;
constexpr std::size_t ReadFrames = 512;

// SDL 2.26's stream keeps back what its resampler has not yet filtered (up
// to 512 frames, more when the rate falls) and, on a flush, loses it when its
// staging buffer happens to be empty, and pads with zero bytes, the loudest
// negative value of unsigned 8-bit. So the end of a sound is pushed through
// with silence of the stream's own format, up to this many blocks, and the
// output is cut where the sound ends at the output's rate.
constexpr long long SilenceBlocks = 24;

// ReadFrames frames of the decoded samples.
int silenceBlockBytes(const WaveFormat &format)
{
    return int(ReadFrames) * format.channels * SDL_AUDIO_BITSIZE(DecodedFormat(format)) / 8;
}

} // namespace

WaveSound::WaveSound(const SoundLibrary &sound, FileDescriptor file, const WaveLayout &layout,
                     const SDL_AudioSpec &output, std::optional<SoundReaders::Gate> gate)
    : m_sound(sound)
    , m_file(std::move(file))
    , m_gate(std::move(gate))
    , m_layout(layout)
    , m_stream(nullptr, sound.FreeAudioStream)
{
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the samples are copied as they are stored: little-endian");
    const WaveFormat &format = m_layout.format;
    m_stream.reset(m_sound.NewAudioStream(DecodedFormat(format), Uint8(format.channels), format.rate, output.format,
                                          output.channels, output.freq));
    if (m_stream == nullptr)
        throw WaveFileError(std::string("its sound cannot be converted for the sound output: ") + m_sound.GetError());
    // Whole blocks: at least one, and no more than fit ReadBytes and ReadFrames, where that is more.
    const std::size_t block = std::size_t(format.blockAlign);
    const std::size_t framesPerBlock = std::size_t(FramesPerBlock(format));
    m_read.resize(std::max<std::size_t>(1, std::min(ReadBytes / block, ReadFrames / framesPerBlock)) * block);
    const std::size_t decodedFrameBytes = std::size_t(format.channels * SDL_AUDIO_BITSIZE(DecodedFormat(format)) / 8);
    m_decoded.resize(std::max(m_read.size() / block * framesPerBlock * decodedFrameBytes,
                              std::size_t(silenceBlockBytes(format))));
    m_outputFrameBytes = SDL_AUDIO_BITSIZE(output.format) / 8 * output.channels;
    m_outputRate = output.freq;
    m_floatOutput = output.format == AUDIO_F32SYS;
    m_streamSilence = DecodedFormat(format) == AUDIO_U8 ? 0x80 : 0x00;
}

// Puts the next block of the sound into SDL's stream; false at the end of
// the sound, or of what can still be read of it.
bool WaveSound::feed() noexcept
{
    if (m_fileEnded)
        return false;
    // m_played never passes dataBytes, so what is left is never negative.
    const std::size_t wanted = std::size_t(std::min<off_t>(m_layout.dataBytes - m_played, off_t(m_read.size())));
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t now = read(got, wanted - got);
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0) {
            // The file shrank or fails while it plays: the sound ends here.
            m_fileEnded = true;
            break;
        }
        got += std::size_t(now);
    }
    // Whole blocks; and the last of a compressed wave, which a copy may have cut short.
    const std::size_t block = std::size_t(m_layout.format.blockAlign);
    const bool last = m_played + off_t(got) == m_layout.dataBytes;
    const std::size_t usable = last && m_layout.format.decoder.decode ? got : got / block * block;
    if (usable == 0)
        return false;
    m_played += off_t(usable);
    const WaveFormat &format = m_layout.format;
    const std::size_t frameBytes = std::size_t(format.channels * SDL_AUDIO_BITSIZE(DecodedFormat(format)) / 8);
    // The last block of a compressed wave holds more than its sound.
    const long long frames = std::min<long long>(
        static_cast<long long>(DecodeBlocks(format, m_read.data(), usable, m_decoded.data()) / frameBytes),
        m_layout.frames - m_framesPut);
    if (frames <= 0)
        return false;
    m_framesPut += frames;
    return m_sound.AudioStreamPut(m_stream.get(), m_decoded.data(), int(std::size_t(frames) * frameBytes)) == 0;
}

// Reads into m_read at `at` from where the sound data was read to; -1 when
// the gate lets no read begin.
ssize_t WaveSound::read(std::size_t at, std::size_t count) noexcept
{
    if (m_gate && !m_gate->BeginRead())
        return -1;
    const ssize_t got = ::pread(m_file.get(), m_read.data() + at, count, m_layout.dataOffset + m_played + off_t(at));
    const int error = errno;
    if (m_gate)
        m_gate->EndRead();
    errno = error;
    return got;
}

// Puts a block of silence after the sound; false once enough has been put.
bool WaveSound::feedSilence() noexcept
{
    // The resampler holds back more the further the rate falls.
    const long long fall = (m_layout.format.rate + m_outputRate - 1) / m_outputRate;
    if (m_silencePut >= SilenceBlocks * fall * static_cast<long long>(ReadFrames))
        return false;
    const int bytes = silenceBlockBytes(m_layout.format);
    std::memset(m_decoded.data(), m_streamSilence, std::size_t(bytes));
    m_silencePut += static_cast<long long>(ReadFrames);
    return m_sound.AudioStreamPut(m_stream.get(), m_decoded.data(), bytes) == 0;
}

// SDL's resampler overshoots near full scale, by up to two thirds of it, and
// converts to integer outputs with clipping but leaves float ones as they
// come: these are clipped here, as an integer output would be.
void WaveSound::keepWithinFullScale(Uint8 *output, int length) const noexcept
{
    if (!m_floatOutput)
        return;
    for (int at = 0; at + 4 <= length; at += 4) {
        float sample;
        std::memcpy(&sample, output + at, 4);
        sample = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        std::memcpy(output + at, &sample, 4);
    }
}

int WaveSound::Produce(Uint8 *output, int length) noexcept
{
    for (;;) {
        if (m_ended && m_outputLeft == 0)
            return 0;
        const int wanted = m_ended ? int(std::min<long long>(length, m_outputLeft)) : length;
        const int got = m_sound.AudioStreamGet(m_stream.get(), output, wanted);
        if (got < 0)
            return 0;
        if (m_ended)
            m_outputLeft -= got;
        else
            m_handedOut += got;
        if (got > 0) {
            keepWithinFullScale(output, got);
            return got;
        }
        if (!m_ended && !feed()) {
            m_ended = true;
            const long long rate = m_layout.format.rate;
            const long long due = (m_framesPut * m_outputRate + rate / 2) / rate * m_outputFrameBytes;
            m_outputLeft = std::max(0LL, due - m_handedOut);
        }
        if (m_ended && !feedSilence())
            return 0;
    }
}
