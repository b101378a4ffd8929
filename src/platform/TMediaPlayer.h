#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <stdexcept>

// As SDL_mixer declares it.
typedef struct _Mix_Music Mix_Music;
struct SoundLibrary;
class FileDescriptor;

// The failure of an open: the message names the file and the cause.
class EMCIDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A hidden player for one wave sound at a time, over SDL2_mixer.
// The sound library and output are loaded and opened by the first Open and
// kept until the player is destroyed. Every Open opens the file anew, once,
// and checks it; the sound is then streamed from that open file as it plays.
class TMediaPlayer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)

public:
    explicit TMediaPlayer(QWidget *parent = nullptr);
    ~TMediaPlayer() override;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // Stops and releases the open sound, if any.
    void Close() noexcept;
    // Opens FileName, ready to play. Throws EMCIDeviceError; no sound is open then.
    void Open();
    // Starts the open sound from its beginning and returns at once. A failure
    // to start is kept in LastError() and not reported.
    void Play();

    bool DeviceOpen() const { return m_music != nullptr; }
    QString LastError() const { return m_lastError; }

    // Where a relative FileName is looked for, in order; start-up gives them.
    void setSearchDirectories(const QStringList &directories) { m_searchDirectories = directories; }

private:
    FileDescriptor openFile(QString &path) const;
    void openSoundOutput();

    QString m_fileName;
    QString m_lastError;
    QStringList m_searchDirectories;
    std::unique_ptr<const SoundLibrary> m_sound; // loaded with the sound output
    Mix_Music *m_music = nullptr;
    bool m_soundOutputOpen = false;
};
