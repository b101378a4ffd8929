#pragma once

#include "BlockDecoder.h"
#include "FileDescriptor.h"

#include <sys/types.h>

#include <stdexcept>
#include <string>

// Why a chime file cannot be played, in words for the error report.
class WaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens `path` once, without blocking on a pipe or device, and checks what was
// opened: a readable regular file. Returns an invalid descriptor only when no
// entry of that name exists, so that a search may go on to the next folder; an
// entry that exists but cannot be used (a folder, a pipe, a link that leads
// nowhere, no permission) throws WaveFileError.
FileDescriptor OpenRegularFile(const std::string &path);

// How the samples of a wave file are written.
enum class SampleEncoding { Pcm, Float, MuLaw, ALaw, ImaAdpcm, MsAdpcm, Gsm610 };

struct WaveFormat {
    SampleEncoding encoding = SampleEncoding::Pcm;
    int channels = 0;      // 1 to 8
    int rate = 0;          // frames a second, 1 to 384 kHz
    int bitsPerSample = 0; // as stored: 8, 16, 24 or 32 (PCM), 32 or 64 (float), 8 (mu-law, A-law), 4 or 0 (the rest)
    int blockAlign = 0;    // bytes of a block, the unit the sound data is read in; one frame but in the rest
    BlockDecoder decoder;  // IMA ADPCM, Microsoft ADPCM and GSM 6.10 only; its state goes on from block to block
};

// Where the sound of a wave file is, as its one reader found it.
struct WaveLayout {
    WaveFormat format;
    off_t dataOffset = 0;
    off_t dataBytes = 0;  // whole blocks, the last of a compressed wave perhaps cut short; never past the end of
                          // the file; none for a wave of no frames
    long long frames = 0; // what the blocks hold, or fewer where a compressed wave's fact chunk says so
};

// The one reader of a chime file's structure, through `fd`: the RIFF/WAVE
// header, then the chunks up to the sound data, each stepped over whatever it
// holds but the first format chunk. Throws WaveFileError.
WaveLayout ReadWaveLayout(int fd);
