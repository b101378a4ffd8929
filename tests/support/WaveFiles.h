#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>

// The header of a PCM wave file whose sound data of `dataBytes` follows it.
inline QByteArray WaveHeader(int rate, int bits, int channels, quint32 dataBytes)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    QByteArray header("RIFF");
    auto put16 = [&header](quint16 value) { header.append(reinterpret_cast<const char *>(&value), 2); };
    auto put32 = [&header](quint32 value) { header.append(reinterpret_cast<const char *>(&value), 4); };
    put32(36 + dataBytes);
    header.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(quint16(channels));
    put32(quint32(rate));
    put32(quint32(rate * channels * bits / 8));
    put16(quint16(channels * bits / 8));
    put16(quint16(bits));
    header.append("data");
    put32(dataBytes);
    return header;
}

// Sound files of the kinds that SDL_mixer's other decoders take, each small
// and well formed enough that content detection would have accepted it.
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
