#include "TMediaPlayer.h"

#include <QDir>
#include <QFileInfo>

#include "SoundLibrary.h"
#include "WaveFile.h"

namespace {

QString sdlError(const SoundLibrary &sound)
{
    const char *text = sound.GetError();
    return text != nullptr && *text != '\0' ? QString::fromUtf8(text) : QStringLiteral("Unknown error code");
}

[[noreturn]] void failOpen(const QString &file, const QString &cause)
{
    throw EMCIDeviceError(QStringLiteral("Cannot open the sound \"%1\": %2").arg(file, cause).toStdString());
}

// The file is fine then; what is missing is the device.
[[noreturn]] void failNoSoundOutput(const QString &cause)
{
    throw EMCIDeviceError(QStringLiteral("No sound output is available (%1)").arg(cause).toStdString());
}

} // namespace

TMediaPlayer::TMediaPlayer(QWidget *parent)
    : QWidget(parent)
{
}

TMediaPlayer::~TMediaPlayer()
{
    Close();
    if (m_soundOutputOpen) {
        m_sound->CloseAudio();
        m_sound->QuitSubSystem(SDL_INIT_AUDIO);
    }
}

FileDescriptor TMediaPlayer::openFile(QString &path) const
{
    const QStringList directories = QDir::isAbsolutePath(m_fileName) ? QStringList{QString()} : m_searchDirectories;
    for (const QString &directory : directories) {
        const QString candidate = directory.isEmpty() ? m_fileName : QDir(directory).filePath(m_fileName);
        path = QFileInfo(candidate).absoluteFilePath();
        // An entry that is there but cannot be used is reported as such: a
        // copy further down the search would hide what is wrong with it.
        try {
            FileDescriptor file = OpenRegularFile(QFile::encodeName(candidate).toStdString());
            if (file.valid())
                return file;
        } catch (const WaveFileError &error) {
            failOpen(path, QString::fromUtf8(error.what()));
        }
    }
    QStringList searched;
    for (const QString &directory : directories)
        searched << QDir(directory).absolutePath();
    searched.removeDuplicates();
    if (searched.isEmpty())
        failOpen(m_fileName, QStringLiteral("there is no such file"));
    failOpen(m_fileName, QStringLiteral("there is no such file in %1").arg(searched.join(QStringLiteral(", "))));
}

void TMediaPlayer::openSoundOutput()
{
    if (m_soundOutputOpen)
        return;
    if (!m_sound) {
        try {
            m_sound = std::make_unique<const SoundLibrary>(LoadSoundLibrary());
        } catch (const SoundLibraryError &error) {
            failNoSoundOutput(QString::fromUtf8(error.what()));
        }
    }
    const SoundLibrary &sound = *m_sound;
    // SDL would otherwise take over SIGINT and SIGTERM, and the program would
    // no longer end when the session asks it to.
    sound.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sound.InitSubSystem(SDL_INIT_AUDIO) != 0)
        failNoSoundOutput(sdlError(sound));
    // A small buffer keeps the delay between the click and the sound short.
    if (sound.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        const QString cause = sdlError(sound);
        sound.QuitSubSystem(SDL_INIT_AUDIO);
        failNoSoundOutput(cause);
    }
    m_soundOutputOpen = true;
}

void TMediaPlayer::Close() noexcept
{
    if (m_music == nullptr)
        return;
    m_sound->HaltMusic();
    m_sound->FreeMusic(m_music);
    m_music = nullptr;
}

void TMediaPlayer::Open()
{
    Close();
    QString path;
    FileDescriptor file = openFile(path);
    try {
        CheckWaveLayout(file.get());
        openSoundOutput();
        m_music = LoadWaveStream(*m_sound, std::move(file));
    } catch (const WaveFileError &error) {
        failOpen(path, QString::fromUtf8(error.what()));
    }
}

void TMediaPlayer::Play()
{
    if (m_music == nullptr) {
        m_lastError = QStringLiteral("no sound is open");
        return;
    }
    m_lastError = m_sound->PlayMusic(m_music, 1) != 0 ? sdlError(*m_sound) : QString();
}
