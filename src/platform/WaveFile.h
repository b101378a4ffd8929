#pragma once

#include <stdexcept>
#include <string>

// As SDL_mixer declares it.
typedef struct _Mix_Music Mix_Music;
struct SoundLibrary;

// Why a chime file cannot be played, in words for the error report.
class WaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An open file descriptor, closed with its owner.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : m_fd(fd) {}
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor();

    bool valid() const noexcept { return m_fd >= 0; }
    int get() const noexcept { return m_fd; }
    int release() noexcept;

private:
    int m_fd = -1;
};

// Opens `path` once, without blocking on a pipe or device, and checks what was
// opened: a readable regular file. Returns an invalid descriptor only when no
// entry of that name exists, so that a search may go on to the next folder; an
// entry that exists but cannot be used (a folder, a pipe, a link that leads
// nowhere, no permission) throws WaveFileError.
FileDescriptor OpenRegularFile(const std::string &path);

// Checks, through `fd`, that the file is RIFF/WAVE audio whose sound data is
// wholly present. Reads only chunk headers. Throws WaveFileError.
void CheckWaveLayout(int fd);

// The checked file as a music stream of SDL_mixer's wave decoder alone, which
// reads the file while it plays: a long or slowly sampled sound costs no more
// memory than a short one. The stream owns the descriptor from here on.
// Throws WaveFileError; the descriptor is closed then.
Mix_Music *LoadWaveStream(const SoundLibrary &sound, FileDescriptor fd);
