#include "TMediaPlayer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include "SoundLibrary.h"
#include "SoundOutputRequest.h"
#include "SoundReaders.h"
#include "WaveFile.h"
#include "WaveStream.h"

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

// The sound drivers that SDL tries, in its order: those SDL_AUDIODRIVER
// names, or else all it has but those that only run when named.
QStringList triedDrivers(const SoundLibrary &sound)
{
    QStringList drivers;
    for (const QString &name : qEnvironmentVariable("SDL_AUDIODRIVER").split(u',', Qt::SkipEmptyParts))
        drivers << name.trimmed();
    if (!drivers.isEmpty())
        return drivers;
    for (int index = 0; index < sound.GetNumAudioDrivers(); ++index) {
        const QString name = QString::fromUtf8(sound.GetAudioDriver(index));
        if (name != QLatin1String("disk") && name != QLatin1String("dummy"))
            drivers << name;
    }
    return drivers;
}

// SDL reports only the last driver's failure: the text names what was tried.
QString noDriverStarted(const SoundLibrary &sound)
{
    return QStringLiteral("no sound driver could be started, of %1; SDL says: %2")
        .arg(triedDrivers(sound).join(QStringLiteral(", ")), sdlError(sound));
}

QString noOutputOpened(const SoundLibrary &sound)
{
    const char *current = sound.GetCurrentAudioDriver();
    const QString driver = current != nullptr ? QString::fromUtf8(current) : QStringLiteral("chosen");
    const QStringList tried = triedDrivers(sound);
    const QStringList before = tried.mid(0, std::max<qsizetype>(tried.indexOf(driver), 0));
    QString cause = QStringLiteral("the %1 driver opened no sound output").arg(driver);
    if (!before.isEmpty())
        cause += QStringLiteral("; tried before it: %1").arg(before.join(QStringLiteral(", ")));
    return cause + QStringLiteral("; SDL says: %1").arg(sdlError(sound));
}

} // namespace

TMediaPlayer::TMediaPlayer(QWidget *parent)
    : QWidget(parent)
    , m_output(std::make_unique<SDL_AudioSpec>())
    , m_readers(std::make_unique<SoundReaders>())
{
}

TMediaPlayer::~TMediaPlayer()
{
    Close();
    closeSoundOutput();
}

FileDescriptor TMediaPlayer::openFile(QString &path) const
{
    for (const QString &directory : m_searchDirectories) {
        const QString candidate = QDir(directory).filePath(m_fileName);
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
    for (const QString &directory : m_searchDirectories)
        searched << QDir(directory).absolutePath();
    searched.removeDuplicates();
    if (searched.isEmpty())
        failOpen(m_fileName, QStringLiteral("there is no such file"));
    failOpen(m_fileName, QStringLiteral("there is no such file in %1").arg(searched.join(QStringLiteral(", "))));
}

// The sound output is opened by the first Open and kept while it works:
// closing a device waits for SDL to drain it and for the sound server (43 ms
// with SDL's silent driver, two seconds with a PulseAudio null sink), too
// long for every query. A device whose output
// went away (a sound server stopped or restarted, a card unplugged) stops;
// the next Open then starts SDL's sound system afresh, which finds the output
// that is there at that moment, or reports that there is none.
void TMediaPlayer::openSoundOutput()
{
    if (m_device != 0 && m_sound->GetAudioDeviceStatus(m_device) != SDL_AUDIO_STOPPED)
        return;
    QString lost;
    if (m_device != 0) {
        const char *driver = m_sound->GetCurrentAudioDriver();
        lost = QStringLiteral("the %1 sound output in use went away; ")
                   .arg(driver != nullptr ? QString::fromUtf8(driver) : QStringLiteral("chosen"));
    }
    closeSoundOutput();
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
        failNoSoundOutput(lost + noDriverStarted(sound));
    const SDL_AudioSpec wanted = SoundOutputRequest(&TMediaPlayer::fillOutput, this);
    m_device = sound.OpenAudioDevice(nullptr, 0, &wanted, m_output.get(), SoundOutputChanges);
    if (m_device == 0) {
        const QString cause = lost + noOutputOpened(sound);
        sound.QuitSubSystem(SDL_INIT_AUDIO);
        failNoSoundOutput(cause);
    }
}

void TMediaPlayer::closeSoundOutput() noexcept
{
    if (m_device == 0)
        return;
    m_sound->CloseAudioDevice(m_device);
    m_device = 0;
    m_sound->QuitSubSystem(SDL_INIT_AUDIO);
}

// On SDL's audio thread, while the device plays: never while it is paused,
// so the stream does not change under it.
void TMediaPlayer::fillOutput(void *player, unsigned char *output, int length)
{
    const auto *self = static_cast<TMediaPlayer *>(player);
    if (self->m_stream)
        self->m_stream->Fill(output, length);
    else
        std::memset(output, self->m_output->silence, std::size_t(length));
}

void TMediaPlayer::Close() noexcept
{
    if (!m_stream)
        return;
    // Pausing waits only for a callback that copies; letting the stream go
    // leaves a hung read, if any, to its reader.
    m_sound->PauseAudioDevice(m_device, 1);
    m_stream.reset();
}

void TMediaPlayer::Open()
{
    Close();
    // Opening the file again would only add a reader that waits as well.
    if (m_readers->Full())
        failOpen(m_readPath, QStringLiteral("its earlier reads have not returned, as on a share that no longer "
                                            "answers; it is opened again once they have"));
    QString path;
    FileDescriptor file = openFile(path);
    try {
        const WaveLayout layout = ReadWaveLayout(file.get());
        openSoundOutput();
        m_stream = std::make_unique<WaveStream>(*m_sound, std::move(file), layout, *m_output, *m_readers);
        m_readPath = path;
    } catch (const WaveFileError &error) {
        failOpen(path, QString::fromUtf8(error.what()));
    }
}

void TMediaPlayer::Play()
{
    if (m_stream)
        m_sound->PauseAudioDevice(m_device, 0);
}

bool TMediaPlayer::Playing() const
{
    return m_stream && m_sound->GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING && !m_stream->Finished();
}
