#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>

inline QByteArray LittleEndian16(quint16 value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), 2);
}
inline QByteArray LittleEndian32(quint32 value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), 4);
}

// A chunk of a RIFF file: identifier, length and body, with the pad byte
// that follows a body of odd length unless `padded` is false.
inline QByteArray Chunk(const QByteArray &id, const QByteArray &body, bool padded = true)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    QByteArray chunk = id + LittleEndian32(quint32(body.size())) + body;
    if (padded && body.size() % 2 != 0)
        chunk.append('\0');
    return chunk;
}

// The body of a plain format chunk (16 bytes): format tag 1 is PCM, 3 float, 6 A-law, 7 mu-law.
inline QByteArray FormatBody(int tag, int rate, int bits, int channels)
{
    return LittleEndian16(quint16(tag)) + LittleEndian16(quint16(channels)) + LittleEndian32(quint32(rate))
           + LittleEndian32(quint32(rate * channels * bits / 8)) + LittleEndian16(quint16(channels * bits / 8))
           + LittleEndian16(quint16(bits));
}

// The body of a WAVE_FORMAT_EXTENSIBLE format chunk (40 bytes) for the plain format `tag`.
inline QByteArray ExtensibleFormatBody(int tag, int rate, int bits, int channels)
{
    QByteArray body = FormatBody(0xfffe, rate, bits, channels);
    body += LittleEndian16(22) + LittleEndian16(quint16(bits)) + LittleEndian32(channels == 1 ? 0x4 : 0x3);
    body += LittleEndian16(quint16(tag)) + QByteArray("\0\0\0\0\x10\0\x80\0\0\xaa\0\x38\x9b\x71", 14);
    return body;
}

// A RIFF/WAVE file of these chunks.
inline QByteArray RiffWave(const QByteArray &chunks)
{
    return "RIFF" + LittleEndian32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// The header of a PCM wave file whose sound data of `dataBytes` follows it.
inline QByteArray WaveHeader(int rate, int bits, int channels, quint32 dataBytes)
{
    QByteArray header =
        RiffWave(Chunk("fmt ", FormatBody(1, rate, bits, channels)) + "data" + LittleEndian32(dataBytes));
    return header.replace(4, 4, LittleEndian32(36 + dataBytes));
}

// A square tone of `seconds`, 16-bit mono at 8 kHz: long enough to play on
// for the whole of a test.
inline QByteArray LongToneWave(int seconds = 120)
{
    constexpr int Rate = 8000;
    const int frames = seconds * Rate;
    QByteArray wave = WaveHeader(Rate, 16, 1, quint32(frames * 2));
    wave.reserve(wave.size() + frames * 2);
    for (int frame = 0; frame < frames; ++frame)
        wave += LittleEndian16(quint16((frame / 8) % 2 == 0 ? 12000 : -12000));
    return wave;
}

// Sound files of other kinds, which a player that detects the content would
// take, each small and well formed enough for that.
inline QByteArray aiffSound()
{
    QByteArray samples(16000, '\x10');
    QByteArray comm("COMM");
    comm.append("\0\0\0\x12" "\0\x01", 6);
    comm.append("\0\0\x1f\x40", 4);                          // frames
    comm.append("\0\x10", 2);                                // bits
    comm.append("\x40\x0b\xfa\0\0\0\0\0\0\0", 10);           // 8000 Hz, 80-bit extended
    QByteArray ssnd("SSND");
    quint32 size = qToBigEndian(quint32(8 + samples.size()));
    ssnd.append(reinterpret_cast<const char *>(&size), 4);
    ssnd.append(QByteArray(8, '\0') + samples);
    QByteArray form = "AIFF" + comm + ssnd;
    size = qToBigEndian(quint32(form.size()));
    return "FORM" + QByteArray(reinterpret_cast<const char *>(&size), 4) + form;
}

inline QByteArray vocSound()
{
    QByteArray voc("Creative Voice File\x1a", 20);
    voc.append("\x1a\0\x0a\x01\x29\x11", 6);                 // header size, version 1.10, its check
    const int samples = 8000;
    voc.append('\x01');                                      // sound data block
    const int length = samples + 2;
    voc.append(char(length & 0xff)).append(char((length >> 8) & 0xff)).append(char(length >> 16));
    voc.append(char(256 - 1000000 / 8000)).append('\0');     // rate, 8-bit PCM
    voc.append(QByteArray(samples, '\x90'));
    voc.append('\0');
    return voc;
}

inline QByteArray midiSound()
{
    // One note held for the longest time a delta can say.
    QByteArray track("\x00\x90\x3c\x7f\xff\xff\xff\x7f\x80\x3c\x00\x00\xff\x2f\x00", 15);
    QByteArray midi("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk", 18);
    midi.append("\0\0\0", 3).append(char(track.size())).append(track);
    return midi;
}

inline QByteArray loopingModule()
{
    QByteArray module(20, 'L');                              // title
    for (int sample = 0; sample < 31; ++sample) {
        QByteArray header(30, '\0');
        if (sample == 0) {
            header[22] = 0x10; header[23] = 0x00;            // 8192 bytes
            header[25] = 0x40;                               // volume
            header[29] = 0x01;                               // no loop
        }
        module.append(header);
    }
    module.append('\x01').append('\x7f');                    // one position
    module.append(QByteArray(128, '\0'));
    module.append("M.K.");
    QByteArray pattern(64 * 4 * 4, '\0');
    pattern[0] = 0x10; pattern[1] = char(0xd6);              // sample 1 at C-3
    pattern[63 * 16 + 2] = 0x0b;                             // last row: jump back to the start
    module.append(pattern);
    QByteArray sample(8192, '\0');
    for (int i = 0; i < sample.size(); ++i)
        sample[i] = char((i / 16) % 2 == 0 ? 60 : -60);
    return module + sample;
}
