#include "TMediaPlayer.h"

#include <QDir>
#include <QFileInfo>

#include "SoundLibrary.h"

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

QString TMediaPlayer::resolveFileName() const
{
    if (QDir::isAbsolutePath(m_fileName))
        return m_fileName;
    for (const QString &directory : m_searchDirectories) {
        const QString candidate = QDir(directory).filePath(m_fileName);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    QStringList searched;
    for (const QString &directory : m_searchDirectories)
        searched << QDir(directory).absolutePath();
    searched.removeDuplicates();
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
            failOpen(m_fileName, QStringLiteral("no sound output: ") + QString::fromUtf8(error.what()));
        }
    }
    const SoundLibrary &sound = *m_sound;
    // SDL would otherwise take over SIGINT and SIGTERM, and the program would
    // no longer end when the session asks it to.
    sound.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sound.InitSubSystem(SDL_INIT_AUDIO) != 0)
        failOpen(m_fileName, QStringLiteral("no sound output: ") + sdlError(sound));
    // A small buffer keeps the delay between the click and the sound short.
    if (sound.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        const QString cause = sdlError(sound);
        sound.QuitSubSystem(SDL_INIT_AUDIO);
        failOpen(m_fileName, QStringLiteral("no sound output: ") + cause);
    }
    m_soundOutputOpen = true;
}

void TMediaPlayer::Close() noexcept
{
    if (m_chunk == nullptr)
        return;
    if (m_channel >= 0)
        m_sound->HaltChannel(m_channel);
    m_sound->FreeChunk(m_chunk);
    m_chunk = nullptr;
    m_channel = -1;
}

void TMediaPlayer::Open()
{
    Close();
    const QString path = resolveFileName();
    const QFileInfo info(path);
    if (info.isDir())
        failOpen(path, QStringLiteral("it is a folder, not a sound file"));
    // Only a regular file: opening a pipe or a device would block the window.
    if (!info.isFile())
        failOpen(path, QStringLiteral("it is not a regular file"));
    if (!info.isReadable())
        failOpen(path, QStringLiteral("the file cannot be read"));

    openSoundOutput();
    // A cut-off wave file is a damaged file, not a shorter sound.
    m_sound->SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    m_sound->ClearError();
    m_chunk = m_sound->LoadWAV(QFile::encodeName(path).constData());
    if (m_chunk == nullptr)
        failOpen(path, sdlError(*m_sound));
}

void TMediaPlayer::Play()
{
    if (m_chunk == nullptr) {
        m_lastError = QStringLiteral("no sound is open");
        return;
    }
    m_channel = m_sound->PlayChannel(-1, m_chunk, 0);
    m_lastError = m_channel < 0 ? sdlError(*m_sound) : QString();
}
