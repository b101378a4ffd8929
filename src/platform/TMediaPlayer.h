#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <stdexcept>

struct SDL_AudioSpec;
struct SoundLibrary;
class FileDescriptor;
class SoundReaders;
class WaveStream;

// The failure of an open: the message names the file and the cause.
class EMCIDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A hidden player for one wave sound at a time, over SDL2's audio.
// The sound library is loaded by the first Open and kept; the sound output
// is opened by the first Open and opened anew by the first Open after it was
// lost. Every Open opens the file anew, once, and reads and checks it; the
// sound is then read from that open file as it plays, by a reader of its own
// (WaveStream), so that neither the window nor the audio thread waits for a
// read. While the reads of SoundReaders::MostHeld chimes let go have not
// returned, Open opens nothing and reports that.
class TMediaPlayer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)

public:
    explicit TMediaPlayer(QWidget *parent = nullptr);
    ~TMediaPlayer() override;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // Stops and releases the open sound and its device, if any.
    void Close() noexcept;
    // Opens FileName, ready to play. Throws EMCIDeviceError; no sound is open then.
    void Open();
    // Starts the open sound from its beginning and returns at once; does
    // nothing when no sound is open.
    void Play();

    bool DeviceOpen() const { return m_stream != nullptr; }
    // Whether the open sound is being played and has not reached its end.
    bool Playing() const;

    // Where FileName is looked for, in order; start-up gives them.
    void setSearchDirectories(const QStringList &directories) { m_searchDirectories = directories; }

private:
    FileDescriptor openFile(QString &path) const;
    void openSoundOutput();
    void closeSoundOutput() noexcept;
    static void fillOutput(void *player, unsigned char *output, int length);

    QString m_fileName;
    QStringList m_searchDirectories;
    std::unique_ptr<const SoundLibrary> m_sound; // loaded by the first Open
    std::uint32_t m_device = 0;                  // SDL's sound output, open with its sound system; 0 for none
    std::unique_ptr<SDL_AudioSpec> m_output;     // what the sound output takes
    std::unique_ptr<WaveStream> m_stream;        // the open sound, which the device plays
    std::unique_ptr<SoundReaders> m_readers;     // the reads of its streams, this one's and those let go
    QString m_readPath;                          // the file they read, for the report when they hold up Open
};
