#include "TMediaPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

QString sdlError()
{
    const char *text = SDL_GetError();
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
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

QStringList TMediaPlayer::DefaultSearchDirectories()
{
    // The working directory is named as such, not resolved now: it may change.
    QStringList directories{QStringLiteral(".")};
    if (QCoreApplication::instance() != nullptr) {
        const QDir programDirectory(QCoreApplication::applicationDirPath());
        directories << programDirectory.path();
        // Found relative to the program first, so that a copy installed under
        // any prefix finds its own data.
        directories << QDir::cleanPath(programDirectory.filePath(QStringLiteral(LUMVARDA_DATADIR_FROM_BINDIR)));
    }
    directories << QStringLiteral(LUMVARDA_DATADIR);
    directories.removeDuplicates();
    return directories;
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
    // SDL would otherwise take over SIGINT and SIGTERM, and the program would
    // no longer end when the session asks it to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        failOpen(m_fileName, QStringLiteral("no sound output: ") + sdlError());
    // A small buffer keeps the delay between the click and the sound short.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        const QString cause = sdlError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failOpen(m_fileName, QStringLiteral("no sound output: ") + cause);
    }
    m_soundOutputOpen = true;
}

void TMediaPlayer::Close() noexcept
{
    if (m_chunk == nullptr)
        return;
    if (m_channel >= 0)
        Mix_HaltChannel(m_channel);
    Mix_FreeChunk(m_chunk);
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
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    SDL_ClearError();
    m_chunk = Mix_LoadWAV(QFile::encodeName(path).constData());
    if (m_chunk == nullptr)
        failOpen(path, sdlError());
}

void TMediaPlayer::Play()
{
    if (m_chunk == nullptr) {
        m_lastError = QStringLiteral("no sound is open");
        return;
    }
    m_channel = Mix_PlayChannel(-1, m_chunk, 0);
    m_lastError = m_channel < 0 ? sdlError() : QString();
}
