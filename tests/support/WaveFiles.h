#pragma once

#include <QByteArray>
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
