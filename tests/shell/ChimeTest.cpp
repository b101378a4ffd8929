// The chime of a query, against the real SDL2. Run with SDL's disk driver,
// which writes what is played to the file SDL_DISKAUDIOFILE.
#include "MessageBoxAnswerer.h"
#include "ResidentMemory.h"
#include "StartedForms.h"
#include "TLabel.h"
#include "TMediaPlayer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WaveFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The program's chime; run_unprivileged.sh names a copy that its user can read.
QString goodChimeFile()
{
    return qEnvironmentVariable("LUMVARDA_CHIME_FILE", QStringLiteral(LUMVARDA_CHIME_FILE));
}

// A PCM wave of `seconds` of 16-bit mono at 8 kHz: a loud square tone for its
// first `toneSeconds`, silence after. The silence is left as a hole in the
// file, so that even hours of it cost nothing to write.
bool writeToneThenSilence(const QString &path, double toneSeconds, double seconds)
{
    constexpr int Rate = 8000;
    const auto dataBytes = quint32(seconds * Rate * 2);
    QByteArray tone;
    for (int i = 0; i < int(toneSeconds * Rate); ++i) {
        const qint16 sample = (i / 8) % 2 == 0 ? 12000 : -12000;
        tone.append(reinterpret_cast<const char *>(&sample), 2);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(WaveHeader(Rate, 16, 1, dataBytes) + tone) > 0
        && file.resize(44 + qint64(dataBytes));
}

// `frames` of a square tone in the samples of a wave format (tag as in a
// format chunk: 1 PCM, 3 float, 6 A-law, 7 mu-law).
QByteArray toneData(int tag, int bits, int channels, int frames)
{
    QByteArray data;
    for (int frame = 0; frame < frames; ++frame) {
        const bool high = (frame / 8) % 2 == 0;
        for (int channel = 0; channel < channels; ++channel) {
            if (tag == 3 && bits == 32) {
                const float sample = high ? 0.375f : -0.375f;
                data.append(reinterpret_cast<const char *>(&sample), 4);
            } else if (tag == 3) {
                const double sample = high ? 0.375 : -0.375;
                data.append(reinterpret_cast<const char *>(&sample), 8);
            } else if (tag == 6 || tag == 7) {
                data.append(high ? '\xa0' : '\x20');
            } else if (bits == 8) {
                data.append(high ? '\xb0' : '\x50');
            } else {
                const qint32 sample = (high ? 12000 : -12000) * (1 << (bits - 16));
                data.append(reinterpret_cast<const char *>(&sample), bits / 8); // little-endian: the low bytes
            }
        }
    }
    return data;
}

// `frames` of a constant level (-1 to 1) in the samples of a wave format.
QByteArray levelData(int tag, int bits, int channels, int frames, double level)
{
    QByteArray frame;
    for (int channel = 0; channel < channels; ++channel) {
        if (tag == 3 && bits == 32) {
            const float sample = float(level);
            frame.append(reinterpret_cast<const char *>(&sample), 4);
        } else if (tag == 3) {
            frame.append(reinterpret_cast<const char *>(&level), 8);
        } else if (bits == 8) {
            frame.append(char(qRound(128 + level * 127)));
        } else {
            const auto sample = qint32(level * 2147483647.0);
            frame.append(reinterpret_cast<const char *>(&sample) + 4 - bits / 8, bits / 8); // the high bytes
        }
    }
    return frame.repeated(frames);
}

// What SDL's disk driver was given, as the player opens it: float stereo at 48 kHz.
constexpr int OutputRate = 48000;
constexpr int OutputFrameBytes = 2 * 4;

QVector<float> firstChannel(const QByteArray &output)
{
    QVector<float> samples;
    for (qsizetype at = 0; at + OutputFrameBytes <= output.size(); at += OutputFrameBytes) {
        float sample;
        std::memcpy(&sample, output.constData() + at, 4);
        samples.append(sample);
    }
    return samples;
}

// A wave of 0.2 s of that tone at 8 kHz.
QByteArray toneWave(int tag, int bits, int channels)
{
    return RiffWave(Chunk("fmt ", FormatBody(tag, 8000, bits, channels))
                    + Chunk("data", toneData(tag, bits, channels, 1600)));
}

// Bytes written as a literal, zero bytes included.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

// A wave that sox made in a compressed format (tests/sound/data/make-codec-waves.sh).
QByteArray codecWave(const char *name)
{
    QFile file(QStringLiteral(LUMVARDA_CODEC_DATA_DIR "/") + QLatin1String(name) + QStringLiteral(".wav"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many descriptors of this process refer to a file named notify.wav.
int openChimeDescriptors()
{
    int count = 0;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        count += fd.symLinkTarget().endsWith(QLatin1String("/notify.wav")) ? 1 : 0;
    return count;
}

} // namespace

class ChimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void queryPlaysTheChime();
    void chimePlaysOnAfterTheAnswer();
    void newQueryStartsTheChimeAfresh();
    void refusedChimeFile_data();
    void refusedChimeFile();
    void markupInAPathIsShownAsText_data();
    void markupInAPathIsShownAsText();
    void waveThatPlays_data();
    void waveThatPlays();
    void formatOutsideItsPlaceChangesNothing_data();
    void formatOutsideItsPlaceChangesNothing();
    void everyFrameIsPlayed_data();
    void everyFrameIsPlayed();
    void compressedWavePlaysItsSamples_data();
    void compressedWavePlaysItsSamples();
    void soundStaysWithinItsRange_data();
    void soundStaysWithinItsRange();
    void fileCutWhilePlayingEndsTheSound();
    void manyQueriesLeakNothing();
    void programEndStopsTheChime();
    void noSoundOutput();
    void noSoundOutputNamesWhatWasTried_data();
    void noSoundOutputNamesWhatWasTried();
    void queriesReadOnlyTheChimeFromTheWorkingDirectory();

private:
    QString chimePath() const { return m_chimeDirectory->filePath(QStringLiteral("notify.wav")); }
    void putGoodChime() const;
    void query(const QString &word);
    TMediaPlayer *player() const { return m_forms->widget<TMediaPlayer>("MediaPlayer1"); }
    static qint64 outputSize();
    static QByteArray output(qint64 from);
    static bool outputHasSound(qint64 from);
    static bool soundHasEnded(qint64 from);
    qint64 queryWith(const QByteArray &wave);
    QString noSoundOutputReport();
    QVector<float> playedToItsEnd(const QByteArray &wave);

    std::unique_ptr<QTemporaryDir> m_chimeDirectory;
    std::unique_ptr<StartedForms> m_forms;
};

void ChimeTest::init()
{
    m_chimeDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(m_chimeDirectory->isValid());
    m_forms = std::make_unique<StartedForms>(m_chimeDirectory->path());
    QVERIFY(m_forms->active());
}

void ChimeTest::cleanup()
{
    m_forms.reset();
    if (m_chimeDirectory) {
        // Give back what a test took away, so that the folder can be removed.
        QFile::setPermissions(m_chimeDirectory->filePath(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    m_chimeDirectory.reset();
}

void ChimeTest::putGoodChime() const
{
    QFile::remove(chimePath());
    QVERIFY(QFile::copy(goodChimeFile(), chimePath()));
}

void ChimeTest::query(const QString &word)
{
    QVERIFY(m_forms->widget<QLineEdit>("Edit1"));
    QVERIFY(m_forms->widget<QToolButton>("SpeedButton2"));
    m_forms->typeAndClickOk(word);
}

qint64 ChimeTest::outputSize() { return QFileInfo(qEnvironmentVariable("SDL_DISKAUDIOFILE")).size(); }

// What the disk driver has written from byte `from` on.
QByteArray ChimeTest::output(qint64 from)
{
    QFile output(qEnvironmentVariable("SDL_DISKAUDIOFILE"));
    if (!output.open(QIODevice::ReadOnly) || !output.seek(from))
        return {};
    return output.readAll();
}

// Whether the disk driver's output holds a sample other than silence after byte `from`.
bool ChimeTest::outputHasSound(qint64 from)
{
    const QByteArray samples = output(from);
    return samples.count('\0') != samples.size();
}

// Whether, after byte `from`, a sound was written and then a stretch of
// silence longer than any gap within a tone: the sound has been played out.
bool ChimeTest::soundHasEnded(qint64 from)
{
    const QByteArray samples = output(from);
    constexpr qsizetype Stretch = 64 * 1024;
    return samples.size() > Stretch && samples.count('\0') != samples.size()
        && samples.right(Stretch).count('\0') == Stretch;
}

#define REQUIRE_DISK_DRIVER()                                                                                          \
    if (qEnvironmentVariable("SDL_AUDIODRIVER") != QLatin1String("disk"))                                             \
    QSKIP("needs SDL's disk audio driver")

void ChimeTest::queryPlaysTheChime()
{
    REQUIRE_DISK_DRIVER();
    putGoodChime();
    query(QStringLiteral("xavas"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));
    QVERIFY(m_forms->widget<TMediaPlayer>("MediaPlayer1")->DeviceOpen());
    QTRY_VERIFY_WITH_TIMEOUT(outputHasSound(0), 5000);
}

void ChimeTest::chimePlaysOnAfterTheAnswer()
{
    // Ten minutes of sound: whatever the driver's pace, it is still playing
    // when the answer is there, since the query does not wait for it.
    QVERIFY(writeToneThenSilence(chimePath(), 0.2, 600));
    query(QStringLiteral("xavas"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));
    QVERIFY(player()->Playing());
}

void ChimeTest::newQueryStartsTheChimeAfresh()
{
    REQUIRE_DISK_DRIVER();
    QVERIFY(writeToneThenSilence(chimePath(), 0.2, 600));
    query(QStringLiteral("xavas"));
    // The tone has been heard and the long silence after it has begun.
    QTRY_VERIFY_WITH_TIMEOUT(soundHasEnded(0), 5000);
    QVERIFY(player()->Playing());

    const qint64 secondQueryAt = outputSize();
    query(QStringLiteral("hol"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("xol"));
    // Only the start of the file has the tone: the old chime was cut off and
    // the new one plays from its beginning.
    QTRY_VERIFY_WITH_TIMEOUT(outputHasSound(secondQueryAt), 5000);
    QVERIFY(player()->Playing());
}

void ChimeTest::refusedChimeFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing") << "missing" << "there is no such file";
    QTest::newRow("empty") << "empty" << "it is empty";
    QTest::newRow("random bytes") << "random" << "not wave audio";
    QTest::newRow("wave without sound data") << "no data" << "no sound data";
    QTest::newRow("wave without a format") << "no format" << "no format chunk";
    QTest::newRow("sound data before the format") << "data first" << "sound data comes before its format chunk";
    QTest::newRow("format of 4294967295 bytes") << "huge format" << "format chunk is damaged: it claims 4294967295 bytes";
    QTest::newRow("format of 14 bytes") << "short format" << "format chunk is damaged: it holds 14 bytes";
    QTest::newRow("format of 0 channels") << "no channels" << "it has 0 channels";
    QTest::newRow("format of 1 Hz") << "1 Hz" << "sampling rate of 1 Hz";
    QTest::newRow("PCM of 12 bits") << "12 bits" << "PCM wave audio of 12 bits a sample";
    QTest::newRow("extensible of an unknown kind") << "unknown extensible" << "extensible format of a kind";
    QTest::newRow("24 bits in a block of 8 bytes") << "block 8 for 24 bits"
                                                   << "contradicts itself: it gives a block of 8 bytes, where a frame of 1 channel of 24 bits takes 3";
    QTest::newRow("8 bits in a block of 2 bytes") << "block 2 for 8 bits" << "a block of 2 bytes, where a frame of 1 channel of 8 bits takes 1";
    QTest::newRow("extensible stereo float in a block of 4 bytes")
        << "extensible block 4" << "a block of 4 bytes, where a frame of 2 channels of 32 bits takes 8";
    QTest::newRow("cut off inside a chunk before the data") << "cut list" << "ends inside its \"LIST\" chunk";
    QTest::newRow("cut off after an odd chunk's pad byte") << "cut after pad" << "no sound data";
    QTest::newRow("cut off inside a chunk after an odd one without its pad byte")
        << "cut after unpadded" << "ends inside its \"LIST\" chunk";
    QTest::newRow("100,000 empty chunks before the data") << "many chunks" << "not within its first 1024 chunks";
    QTest::newRow("wave in a format no decoder has") << "bad format" << "format 0x0055, which cannot be played";
    QTest::newRow("IMA ADPCM of more frames than its blocks hold")
        << "ima frames"
        << "IMA ADPCM wave audio whose blocks of 256 bytes are said to hold 506 frames; they hold 505";
    QTest::newRow("Microsoft ADPCM of fewer pairs than it names")
        << "ms pairs"
        << "Microsoft ADPCM wave audio whose format chunk lists fewer than its 8 coefficient pairs";
    QTest::newRow("GSM 6.10 in stereo") << "gsm stereo"
                                        << "GSM 6.10 wave audio of 2 channels; only mono plays";
    QTest::newRow("RIFF that is not wave") << "riff midi" << "not wave audio";
    QTest::newRow("AIFF") << "aiff" << "not wave audio";
    QTest::newRow("VOC") << "voc" << "not wave audio";
    QTest::newRow("MIDI") << "midi" << "not wave audio";
    QTest::newRow("tracker module that loops") << "module" << "not wave audio";
    QTest::newRow("Ogg signature") << "ogg" << "not wave audio";
    QTest::newRow("FLAC signature") << "flac" << "not wave audio";
    QTest::newRow("a folder named notify.wav") << "folder" << "folder";
    QTest::newRow("a pipe named notify.wav") << "fifo" << "not a regular file";
    QTest::newRow("a device named notify.wav") << "device" << "not a regular file";
    QTest::newRow("dangling link") << "dangling" << "leads nowhere";
    QTest::newRow("link loop") << "loop" << "circle";
    QTest::newRow("unreadable") << "unreadable" << "permission";
    QTest::newRow("folder that cannot be entered") << "locked folder" << "cannot be entered";
}

// Each is answered by the report, and the window stays as it was: also when
// a good copy lies in a later folder of the search.
void ChimeTest::refusedChimeFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);

    QFile good(goodChimeFile());
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray wave = good.readAll();
    const QDir directory(m_chimeDirectory->path());
    QString chime = chimePath();

    QTemporaryDir later;
    QVERIFY(later.isValid());
    if (kind != QLatin1String("missing"))
        QVERIFY(QFile::copy(goodChimeFile(), later.filePath(QStringLiteral("notify.wav"))));

    auto write = [&chime](const QByteArray &bytes) {
        QFile file(chime);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QByteArray badFormat = wave;
    badFormat[20] = char(0x55); // MPEG layer 3 inside a wave
    QByteArray noise(4096, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);

    if (kind == QLatin1String("empty")) QVERIFY(write({}));
    else if (kind == QLatin1String("random")) QVERIFY(write(noise));
    else if (kind == QLatin1String("no data")) QVERIFY(write(wave.left(36).replace(4, 4, QByteArray("\x1c\0\0\0", 4))));
    else if (kind == QLatin1String("no format")) QVERIFY(write(wave.left(12)));
    else if (kind == QLatin1String("data first")) QVERIFY(write(RiffWave(wave.mid(36) + wave.mid(12, 24))));
    else if (kind == QLatin1String("huge format")) QVERIFY(write(QByteArray(wave).replace(16, 4, bytes("\xff\xff\xff\xff"))));
    else if (kind == QLatin1String("short format"))
        QVERIFY(write(RiffWave(Chunk("fmt ", FormatBody(1, 8000, 16, 1).left(14)) + wave.mid(36))));
    else if (kind == QLatin1String("no channels"))
        QVERIFY(write(RiffWave(Chunk("fmt ", FormatBody(1, 8000, 16, 0)) + wave.mid(36))));
    else if (kind == QLatin1String("1 Hz")) QVERIFY(write(RiffWave(Chunk("fmt ", FormatBody(1, 1, 16, 1)) + wave.mid(36))));
    else if (kind == QLatin1String("12 bits"))
        QVERIFY(write(RiffWave(Chunk("fmt ", FormatBody(1, 8000, 12, 1)) + wave.mid(36))));
    else if (kind == QLatin1String("unknown extensible"))
        QVERIFY(write(RiffWave(Chunk("fmt ", ExtensibleFormatBody(1, 8000, 16, 1).replace(36, 4, "XXXX")) + wave.mid(36))));
    else if (kind == QLatin1String("block 8 for 24 bits"))
        QVERIFY(write(RiffWave(Chunk("fmt ", FormatBody(1, 8000, 24, 1).replace(12, 2, LittleEndian16(8))) + Chunk("data", toneData(1, 24, 1, 1600)))));
    else if (kind == QLatin1String("block 2 for 8 bits"))
        QVERIFY(write(RiffWave(Chunk("fmt ", FormatBody(1, 8000, 8, 1).replace(12, 2, LittleEndian16(2))) + Chunk("data", toneData(1, 8, 1, 1600)))));
    else if (kind == QLatin1String("extensible block 4"))
        QVERIFY(write(RiffWave(Chunk("fmt ", ExtensibleFormatBody(3, 8000, 32, 2).replace(12, 2, LittleEndian16(4))) + Chunk("data", toneData(3, 32, 2, 1600)))));
    else if (kind == QLatin1String("cut list")) QVERIFY(write(wave.left(36) + bytes("LIST\0\0\x10\0INFO") + wave.mid(36)));
    else if (kind == QLatin1String("cut after pad")) QVERIFY(write(wave.left(36) + Chunk("junk", "abc")));
    else if (kind == QLatin1String("cut after unpadded"))
        QVERIFY(write(wave.left(36) + Chunk("junk", "abc", false) + bytes("LIST\0\0\x10\0INFO") + wave.mid(36)));
    else if (kind == QLatin1String("many chunks"))
        QVERIFY(write(wave.left(36) + QByteArray(800000, '\0').replace(QByteArray(8, '\0'), QByteArray("JUNK\0\0\0\0", 8)) + wave.mid(36)));
    else if (kind == QLatin1String("bad format")) QVERIFY(write(badFormat));
    else if (kind == QLatin1String("ima frames"))
        QVERIFY(write(codecWave("tone-ima-adpcm").replace(38, 2, LittleEndian16(506))));
    else if (kind == QLatin1String("ms pairs"))
        QVERIFY(write(codecWave("tone-ms-adpcm").replace(40, 2, LittleEndian16(8))));
    else if (kind == QLatin1String("gsm stereo"))
        QVERIFY(write(codecWave("tone-gsm").replace(22, 2, LittleEndian16(2))));
    else if (kind == QLatin1String("riff midi")) QVERIFY(write(bytes("RIFF\x1e\0\0\0RMIDdata\x12\0\0\0") + midiSound().left(18)));
    else if (kind == QLatin1String("aiff")) QVERIFY(write(aiffSound()));
    else if (kind == QLatin1String("voc")) QVERIFY(write(vocSound()));
    else if (kind == QLatin1String("midi")) QVERIFY(write(midiSound()));
    else if (kind == QLatin1String("module")) QVERIFY(write(loopingModule()));
    else if (kind == QLatin1String("ogg")) QVERIFY(write(QByteArray("OggS\0\x02", 6) + QByteArray(52, '\0')));
    else if (kind == QLatin1String("flac")) QVERIFY(write(QByteArray("fLaC\x80\0\0\x22", 8) + QByteArray(34, '\0')));
    else if (kind == QLatin1String("folder")) QVERIFY(directory.mkdir(QStringLiteral("notify.wav")));
    else if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(chime).constData(), 0644), 0);
    else if (kind == QLatin1String("device")) QVERIFY(QFile::link(QStringLiteral("/dev/zero"), chime));
    else if (kind == QLatin1String("dangling")) QVERIFY(QFile::link(directory.filePath(QStringLiteral("gone.wav")), chime));
    else if (kind == QLatin1String("loop")) {
        QVERIFY(QFile::link(directory.filePath(QStringLiteral("other.wav")), chime));
        QVERIFY(QFile::link(chime, directory.filePath(QStringLiteral("other.wav"))));
    } else if (kind == QLatin1String("unreadable")) {
        QVERIFY(write(wave));
        QVERIFY(QFile::setPermissions(chime, QFileDevice::WriteOwner));
        if (QFileInfo(chime).isReadable())
            QSKIP("every file is readable to this user (root); the suite runs this case as an unprivileged user too");
    } else if (kind == QLatin1String("locked folder")) {
        QVERIFY(directory.mkdir(QStringLiteral("locked")));
        chime = directory.filePath(QStringLiteral("locked/notify.wav"));
        QVERIFY(write(wave));
        QVERIFY(QFile::setPermissions(directory.filePath(QStringLiteral("locked")), QFileDevice::ReadOwner));
        if (QFileInfo(chime).isReadable())
            QSKIP("every folder can be entered by this user (root); the suite runs this case as an unprivileged user too");
    }
    auto *player = m_forms->widget<TMediaPlayer>("MediaPlayer1");
    QVERIFY(player);
    const QString searched = QFileInfo(chime).absolutePath();
    player->setSearchDirectories({searched, later.path()});

    auto *result = m_forms->widget<TLabel>("Label4");
    auto *edit = m_forms->widget<QLineEdit>("Edit1");
    auto *ok = m_forms->widget<QToolButton>("SpeedButton2");
    QVERIFY(result);
    QVERIFY(edit);
    QVERIFY(ok);

    MessageBoxAnswerer answerer;
    answerer.arm();
    query(QStringLiteral("havas"));
    QTRY_VERIFY(answerer.answered());
    QVERIFY2(answerer.text.contains(QLatin1String("notify.wav")), qPrintable(answerer.text));
    QVERIFY2(answerer.text.contains(cause), qPrintable(answerer.text));
    QVERIFY2(answerer.text.endsWith(u'.'), qPrintable(answerer.text));
    QCOMPARE(answerer.title, QApplication::applicationName());
    QCOMPARE(answerer.icon, QMessageBox::Critical);
    QCOMPARE(answerer.buttonCount, 1);

    // The window is as it was, and no chime is left open.
    QCOMPARE(edit->text(), QStringLiteral("havas"));
    QVERIFY(ok->isVisible());
    QVERIFY(!m_forms->widget<TLabel>("Label3")->isVisible());
    QVERIFY(result->text().isEmpty());
    QVERIFY(!player->DeviceOpen());
    QCOMPARE(player->FileName(), QStringLiteral("notify.wav"));

    // Each click brings the report again, until the file is good.
    answerer.arm();
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(answerer.answered());
    QCOMPARE(edit->text(), QStringLiteral("havas"));

    player->setSearchDirectories({m_chimeDirectory->path()});
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(chimePath()).removeRecursively());
    putGoodChime();
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("havas"));
    QVERIFY(edit->text().isEmpty());
    QVERIFY(player->DeviceOpen());
}

void ChimeTest::markupInAPathIsShownAsText_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("large red text") << "<font size=7 color=red>BIG";
    QTest::newRow("a picture larger than any screen") << "<img src=x.png width=30000 height=30000>";
    QTest::newRow("a heading") << "<h1>Heading";
    QTest::newRow("an entity") << "&lt;not a tag&gt;";
}

// A folder's name is shown as it is written, in a box of ordinary size.
void ChimeTest::markupInAPathIsShownAsText()
{
    QFETCH(QString, folder);
    QVERIFY(QDir(m_chimeDirectory->path()).mkdir(folder));
    const QString directory = m_chimeDirectory->filePath(folder);
    QFile chime(QDir(directory).filePath(QStringLiteral("notify.wav")));
    QVERIFY(chime.open(QIODevice::WriteOnly));
    QVERIFY(chime.write("not a wave") > 0);
    chime.close();
    player()->setSearchDirectories({directory});

    MessageBoxAnswerer answerer;
    answerer.arm();
    query(QStringLiteral("havas"));
    QTRY_VERIFY(answerer.answered());
    QVERIFY2(answerer.text.contains(folder + QStringLiteral("/notify.wav")), qPrintable(answerer.text));
    QVERIFY2(answerer.size.width() < 2000 && answerer.size.height() < 600,
             qPrintable(QStringLiteral("%1 x %2").arg(answerer.size.width()).arg(answerer.size.height())));
    QCOMPARE(answerer.textFormat, Qt::PlainText);
}

void ChimeTest::waveThatPlays_data()
{
    QTest::addColumn<QByteArray>("wave");
    QTest::addColumn<qint64>("silentTail"); // bytes of silence after `wave`, left as a hole in the file
    QTest::addColumn<bool>("audible");

    const QByteArray tone = toneWave(1, 16, 1);
    const QByteArray format = Chunk("fmt ", FormatBody(1, 8000, 16, 1));
    const QByteArray data = Chunk("data", toneData(1, 16, 1, 1600));
    const auto info = [](const QByteArray &id, const QByteArray &text) { return Chunk("LIST", "INFO" + Chunk(id, text)); };
    // An ID3v2.4 tag holding a title in UTF-16 of an odd number of bytes.
    const QByteArray id3 = bytes("ID3\x04\0\0\0\0\0\x10TIT2\0\0\0\x06\0\0\x01\xff\xfe" "a");
    QFile good(goodChimeFile());
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray chime = good.readAll();

    // Hours of 8-bit mono at 1 kHz: converting it all to the output format
    // up front would take gigabytes.
    QTest::newRow("slowly sampled, 8 MB") << WaveHeader(1000, 8, 1, 8 << 20) + QByteArray(8 << 20, '\x70') << 0ll << true;
    QTest::newRow("very long: 34 hours, 2 GB") << WaveHeader(8000, 16, 1, 2000000000u) << 2000000000ll << false;
    QTest::newRow("one sample") << WaveHeader(8000, 16, 1, 2) + QByteArray(2, '\0') << 0ll << false;
    // No frame: it opens, and plays nothing.
    QTest::newRow("sound data of no bytes") << chime.left(44).replace(40, 4, QByteArray(4, '\0')) << 0ll << false;
    QTest::newRow("sound data of less than a frame") << RiffWave(format + Chunk("data", "\x01")) << 0ll << false;
    QTest::newRow("sound data that the file cuts off before its first frame") << tone.left(45) << 0ll << false;

    QTest::newRow("PCM, 8 bits, stereo") << toneWave(1, 8, 2) << 0ll << true;
    QTest::newRow("PCM, 16 bits, 6 channels") << toneWave(1, 16, 6) << 0ll << true;
    QTest::newRow("PCM, 24 bits") << toneWave(1, 24, 1) << 0ll << true;
    QTest::newRow("PCM, 32 bits, 8 channels") << toneWave(1, 32, 8) << 0ll << true;
    QTest::newRow("float, 32 bits") << toneWave(3, 32, 1) << 0ll << true;
    QTest::newRow("float, 64 bits, 3 channels") << toneWave(3, 64, 3) << 0ll << true;
    QTest::newRow("mu-law") << toneWave(7, 8, 1) << 0ll << true;
    QTest::newRow("A-law") << toneWave(6, 8, 1) << 0ll << true;
    QTest::newRow("extensible PCM, 24 bits")
        << RiffWave(Chunk("fmt ", ExtensibleFormatBody(1, 8000, 24, 1)) + Chunk("data", toneData(1, 24, 1, 1600))) << 0ll << true;
    QTest::newRow("extensible float, 32 bits, stereo")
        << RiffWave(Chunk("fmt ", ExtensibleFormatBody(3, 8000, 32, 2)) + Chunk("data", toneData(3, 32, 2, 1600))) << 0ll << true;

    // Cut off in a copy, or a header that overstates its data: what is there plays.
    QTest::newRow("cut off in the middle of its sound") << chime.left(chime.size() / 2) << 0ll << true;
    QTest::newRow("cut off in the middle of a frame") << tone.left(tone.size() - 1) << 0ll << true;
    QTest::newRow("sound data of 4294967295 bytes") << QByteArray(tone).replace(40, 4, bytes("\xff\xff\xff\xff")) << 0ll << true;

    // Chunks that are stepped over, whatever they hold.
    QTest::newRow("LIST with an odd text and its pad byte (ffmpeg's title=abcd)")
        << RiffWave(format + Chunk("LIST", "INFO" + Chunk("INAM", QByteArray("abcd", 5)) + Chunk("ISFT", QByteArray("Lavf59.27.100", 14))) + data)
        << 0ll << true;
    QTest::newRow("odd junk chunk with its pad byte") << RiffWave(format + Chunk("junk", "abc") + data) << 0ll << true;
    QTest::newRow("odd junk chunk without its pad byte") << RiffWave(format + Chunk("junk", "abc", false) + data) << 0ll << true;
    QTest::newRow("odd LIST without its pad byte, holding an odd text without its own")
        << RiffWave(format + Chunk("LIST", "INFO" + Chunk("INAM", QByteArray("abcd", 5), false), false) + data) << 0ll << true;
    QTest::newRow("LIST with unterminated text") << RiffWave(format + info("INAM", "ab") + data) << 0ll << true;
    QTest::newRow("LIST of 1 MB") << RiffWave(format + Chunk("LIST", "INFO" + QByteArray(1 << 20, 'x')) + data) << 0ll << true;
    QTest::newRow("id3 with a UTF-16 text of odd length") << RiffWave(format + Chunk("id3 ", id3) + data) << 0ll << true;
    QTest::newRow("sampler chunk claiming 4294967295 loops")
        << RiffWave(format + Chunk("smpl", QByteArray(28, '\0') + bytes("\xff\xff\xff\xff\0\0\0\0")) + data) << 0ll << true;
    QTest::newRow("chunk of identifier zero before the data")
        << RiffWave(format + Chunk(QByteArray(4, '\0'), "abcd") + data) << 0ll << true;
    QTest::newRow("chunk of identifier zero after the data, then a format of 0 channels")
        << tone + Chunk(QByteArray(4, '\0'), "abcd") + Chunk("fmt ", FormatBody(1, 8000, 16, 0)) << 0ll << true;
    QTest::newRow("id3, then a second format of 1 Hz after the data")
        << RiffWave(format + Chunk("id3 ", id3) + data + Chunk("fmt ", FormatBody(1, 1, 16, 1))) << 0ll << true;
    QTest::newRow("100,000 empty chunks after the data")
        << tone + QByteArray(800000, '\0').replace(QByteArray(8, '\0'), QByteArray("JUNK\0\0\0\0", 8)) << 0ll << true;
}

// Each opens and plays (or plays nothing) without a report, and costs no more
// than a short chime while it plays.
void ChimeTest::waveThatPlays()
{
    QFETCH(QByteArray, wave);
    QFETCH(qint64, silentTail);
    QFETCH(bool, audible);
    QFile file(chimePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(wave), wave.size());
    if (silentTail > 0)
        QVERIFY(file.resize(wave.size() + silentTail));
    file.close();

    const long residentBefore = ResidentKilobytes();
    MessageBoxAnswerer refusal; // so that a refusal fails the row rather than waiting for a user
    refusal.arm();
    query(QStringLiteral("xavas"));
    QVERIFY2(!refusal.answered(), qPrintable(refusal.text));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));
    QVERIFY(player()->DeviceOpen());
    const long growth = ResidentKilobytes() - residentBefore;
    QVERIFY2(growth < 32 * 1024, qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(growth)));
    if (audible && qEnvironmentVariable("SDL_AUDIODRIVER") == QLatin1String("disk"))
        QTRY_VERIFY_WITH_TIMEOUT(outputHasSound(0), 5000); // the first query's sound output begins the file
}

void ChimeTest::formatOutsideItsPlaceChangesNothing_data()
{
    QTest::addColumn<QByteArray>("wave");
    const QByteArray format = Chunk("fmt ", FormatBody(1, 8000, 16, 1));
    const QByteArray data = Chunk("data", toneData(1, 16, 1, 1600));
    const QByteArray other = Chunk("fmt ", FormatBody(1, 22050, 8, 2));
    QTest::newRow("a second format before the data") << RiffWave(format + other + data);
    QTest::newRow("a second format after the data") << RiffWave(format + data + other);
    QTest::newRow("a format inside a LIST") << RiffWave(format + Chunk("LIST", "INFO" + other) + data);
    QTest::newRow("a format after a chunk of identifier zero after the data")
        << RiffWave(format + data + Chunk(QByteArray(4, '\0'), "abcd") + other);
}

// Only the first format chunk before the data says how the data sounds:
// each plays exactly as the same wave without the other format does.
void ChimeTest::formatOutsideItsPlaceChangesNothing()
{
    REQUIRE_DISK_DRIVER();
    QFETCH(QByteArray, wave);
    const auto played = [this](const QByteArray &bytes) -> QByteArray {
        const qint64 from = queryWith(bytes);
        if (from < 0 || !QTest::qWaitFor([from] { return soundHasEnded(from); }, 5000))
            return {};
        QByteArray sound = output(from);
        const auto isSound = [](char byte) { return byte != '\0'; };
        const auto first = std::find_if(sound.cbegin(), sound.cend(), isSound) - sound.cbegin();
        const auto last = std::find_if(sound.crbegin(), sound.crend(), isSound) - sound.crbegin();
        return sound.mid(first, sound.size() - first - last);
    };
    const QByteArray expected = played(toneWave(1, 16, 1));
    QVERIFY(!expected.isEmpty());
    const QByteArray actual = played(wave);
    QCOMPARE(actual.size(), expected.size());
    QVERIFY(actual == expected);
}

// Makes `wave` the chime and queries; returns where the query's output
// begins in the disk driver's file, or -1 when the chime cannot be written.
qint64 ChimeTest::queryWith(const QByteArray &wave)
{
    QFile file(chimePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(wave) != wave.size())
        return -1;
    file.close();
    // The disk driver begins its file when the sound output is opened, by the first query.
    const qint64 from = player()->DeviceOpen() ? outputSize() : 0;
    query(QStringLiteral("xavas"));
    return from;
}

// Plays `wave` in a query and returns the first channel of what was given to
// the output from the query on, up to a buffer beyond the sound's end.
QVector<float> ChimeTest::playedToItsEnd(const QByteArray &wave)
{
    const qint64 from = queryWith(wave);
    if (from < 0 || !QTest::qWaitFor([this] { return !player()->Playing(); }, 20000))
        return {};
    // The buffer that held the end is written once the callback has returned.
    const qint64 end = outputSize();
    if (!QTest::qWaitFor([end] { return outputSize() > end + 2 * 1024 * OutputFrameBytes; }, 5000))
        return {};
    return firstChannel(output(from));
}

void ChimeTest::everyFrameIsPlayed_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("frames");
    struct Format {
        const char *name;
        int tag, bits, channels;
    };
    const Format formats[] = {{"8-bit mono", 1, 8, 1}, {"16-bit stereo", 1, 16, 2}, {"float mono", 3, 32, 1}};
    for (const int rate : {8000, 11025, 22050, 44100, 96000, 384000})
        for (const int frames : {511, 512, 513, 1023, 1024, 1025, 4096, 4097})
            for (const Format &format : formats)
                QTest::addRow("%s, %d Hz, %d frames", format.name, rate, frames)
                    << format.tag << format.bits << format.channels << rate << frames;
}

// A level held for every frame of the file: the output holds it for as many
// frames as the file lasts at the output's rate, give or take six frames that
// SDL's resampler rounds. Its edges are taken at half the level, where the
// resampler's symmetric filter puts them.
void ChimeTest::everyFrameIsPlayed()
{
    REQUIRE_DISK_DRIVER();
    QFETCH(int, tag);
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, frames);
    constexpr double Level = 0.5;
    const QVector<float> played = playedToItsEnd(
        RiffWave(Chunk("fmt ", FormatBody(tag, rate, bits, channels)) + Chunk("data", levelData(tag, bits, channels, frames, Level))));
    QVERIFY(!played.isEmpty());
    // Counted wherever they are: a reader that falls behind delays frames, and loses none.
    const auto held = std::count_if(played.cbegin(), played.cend(), [](float sample) { return sample > Level / 2; });
    const double expected = double(frames) * OutputRate / rate;
    // SDL's resampler rounds the edges by at most 4.6 frames (measured).
    constexpr double tolerance = 6;
    QVERIFY2(std::abs(double(held) - expected) <= tolerance,
             qPrintable(QStringLiteral("%1 frames out, %2 expected").arg(held).arg(expected)));
    qInfo("lengths: %d Hz, %d frames in, %lld out, %.1f expected", rate, frames, qlonglong(held), expected);
}

void ChimeTest::compressedWavePlaysItsSamples_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frames"); // as its fact chunk says; its blocks hold more
    // Made by sox (tests/sound/data/make-codec-waves.sh): a loud tone at 8 kHz.
    QTest::newRow("IMA ADPCM") << QStringLiteral("tone-ima-adpcm") << 2100;
    QTest::newRow("Microsoft ADPCM") << QStringLiteral("tone-ms-adpcm") << 2100;
    QTest::newRow("GSM 6.10") << QStringLiteral("tone-gsm") << 2100;
}

// A compressed wave plays as the samples that sox decodes it to, in a PCM
// wave, play: as many loud output samples, up to where its fact chunk says
// that the sound ends.
void ChimeTest::compressedWavePlaysItsSamples()
{
    REQUIRE_DISK_DRIVER();
    QFETCH(QString, name);
    QFETCH(int, frames);
    const QByteArray wave = codecWave(qPrintable(name));
    QFile decoded(QStringLiteral(LUMVARDA_CODEC_DATA_DIR "/") + name + QStringLiteral(".s16"));
    QVERIFY(!wave.isEmpty() && decoded.open(QIODevice::ReadOnly));
    const QByteArray samples = decoded.readAll().left(frames * 2);
    QCOMPARE(samples.size(), frames * 2);

    MessageBoxAnswerer refusal;
    refusal.arm();
    const QVector<float> expected =
        playedToItsEnd(RiffWave(Chunk("fmt ", FormatBody(1, 8000, 16, 1)) + Chunk("data", samples)));
    const QVector<float> played = playedToItsEnd(wave);
    QVERIFY2(!refusal.answered(), qPrintable(refusal.text));
    QVERIFY(!expected.isEmpty() && !played.isEmpty());
    // Counted wherever they are: a reader that falls behind delays frames, and loses none.
    const auto loud = [](const QVector<float> &output) {
        return std::count_if(output.cbegin(), output.cend(), [](float sample) { return std::abs(sample) > 0.25f; });
    };
    QCOMPARE(loud(played), loud(expected));
    qInfo("%s: %lld loud output frames", qPrintable(name), qlonglong(loud(played)));
}

void ChimeTest::soundStaysWithinItsRange_data()
{
    QTest::addColumn<QByteArray>("wave");
    QTest::addColumn<double>("peak"); // the largest magnitude of the file's samples
    const auto wave = [](int tag, int bits, int rate, const QByteArray &samples) {
        return RiffWave(Chunk("fmt ", FormatBody(tag, rate, bits, 1)) + Chunk("data", samples));
    };
    // A square tone of 16-frame periods, of peak 0.1.
    QByteArray quiet8;
    QByteArray quietFloat;
    for (int frame = 0; frame < 1000; ++frame) {
        const bool high = (frame / 8) % 2 == 0;
        quiet8.append(char(high ? 128 + 13 : 128 - 13));
        const float sample = high ? 0.1f : -0.1f;
        quietFloat.append(reinterpret_cast<const char *>(&sample), 4);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const QByteArray nanSample(reinterpret_cast<const char *>(&nan), 4);
    QByteArray tonePierced = quietFloat;
    for (int frame = 3; frame < 1000; frame += 50)
        tonePierced.replace(frame * 4, 4, nanSample);

    QTest::newRow("8-bit silence, one frame at 22,050 Hz") << wave(1, 8, 22050, "\x80") << 0.0;
    QTest::newRow("8-bit silence, 4,096 frames at 44,100 Hz") << wave(1, 8, 44100, QByteArray(4096, '\x80')) << 0.0;
    QTest::newRow("8-bit silence, 1,000 frames at 8,000 Hz") << wave(1, 8, 8000, QByteArray(1000, '\x80')) << 0.0;
    QTest::newRow("8-bit quiet tone at 11,111 Hz") << wave(1, 8, 11111, quiet8) << 0.1;
    QTest::newRow("8-bit quiet tone at 22,050 Hz") << wave(1, 8, 22050, quiet8) << 0.1;
    QTest::newRow("8-bit quiet tone at 96,000 Hz") << wave(1, 8, 96000, quiet8) << 0.1;
    QByteArray fullScale;
    for (int frame = 0; frame < 4000; ++frame)
        fullScale += LittleEndian16(frame % 2 == 0 ? 0x7fff : 0x8000);
    QTest::newRow("16-bit full scale at 44,100 Hz") << wave(1, 16, 44100, fullScale) << 1.0;
    QTest::newRow("float samples that are not numbers") << wave(3, 32, 8000, nanSample.repeated(1000)) << 0.0;
    QTest::newRow("float tone with samples that are not numbers") << wave(3, 32, 22050, tonePierced) << 0.1;
}

// Nothing of the program's own is added at either end, and a sample that is
// not a number is silence: the output stays within the file's range, give
// or take the resampler's overshoot at the tone's edges, and within full scale.
void ChimeTest::soundStaysWithinItsRange()
{
    REQUIRE_DISK_DRIVER();
    QFETCH(QByteArray, wave);
    QFETCH(double, peak);
    const QVector<float> played = playedToItsEnd(wave);
    QVERIFY(!played.isEmpty());
    const double bound = std::min(peak * 1.5 + 0.01, 1.0);
    for (qsizetype at = 0; at < played.size(); ++at)
        QVERIFY2(std::abs(played[at]) <= bound, // false for a NaN too
                 qPrintable(QStringLiteral("%1 at frame %2 of %3").arg(played[at]).arg(at).arg(played.size())));
}

void ChimeTest::fileCutWhilePlayingEndsTheSound()
{
    // The sound is read from the open file as it plays: what is gone from
    // the file by then is not played, and the chime ends quietly there.
    QVERIFY(writeToneThenSilence(chimePath(), 0.2, 600));
    query(QStringLiteral("xavas"));
    QVERIFY(player()->Playing());
    QVERIFY(QFile::resize(chimePath(), 1000));
    QTRY_VERIFY_WITH_TIMEOUT(!player()->Playing(), 5000);
    QVERIFY(player()->DeviceOpen());
    query(QStringLiteral("hol"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("xol"));
}

void ChimeTest::manyQueriesLeakNothing()
{
    putGoodChime();
    auto *result = m_forms->widget<TLabel>("Label4");
    QVERIFY(result);
    for (int i = 0; i < 300; ++i) {
        const bool hit = i % 2 == 0;
        query(hit ? QStringLiteral("xush") : QStringLiteral("salom"));
        QCOMPARE(result->text(), hit ? QStringLiteral("xush") : QStringLiteral("So`rov topilmadi!"));
    }
    // The one the chime plays from, once the readers of the chimes cut off have ended.
    QTRY_COMPARE(openChimeDescriptors(), 1);
    QVERIFY(m_forms->widget<TMediaPlayer>("MediaPlayer1")->DeviceOpen());
}

void ChimeTest::programEndStopsTheChime()
{
    QVERIFY(writeToneThenSilence(chimePath(), 0.2, 600));
    query(QStringLiteral("xavas"));
    QVERIFY(player()->Playing());
    cleanup();
    QCOMPARE(SDL_WasInit(SDL_INIT_AUDIO), 0u); // the sound output is closed, with SDL's sound system
}

// Queries with a good chime; returns the report that follows, or nothing
// when none comes.
QString ChimeTest::noSoundOutputReport()
{
    putGoodChime();
    MessageBoxAnswerer answerer;
    answerer.arm();
    query(QStringLiteral("havas"));
    if (!QTest::qWaitFor([&answerer] { return answerer.answered(); }, 5000))
        return {};
    return answerer.text;
}

void ChimeTest::noSoundOutput()
{
    if (qEnvironmentVariable("SDL_AUDIODRIVER") != QLatin1String("no-such-driver"))
        QSKIP("run with SDL_AUDIODRIVER=no-such-driver");
    const QString text = noSoundOutputReport();
    // The file is fine: the text names the missing device and SDL's own words.
    QVERIFY2(text.startsWith(QLatin1String("No sound output is available (")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("no-such-driver")), qPrintable(text));
    QVERIFY2(text.endsWith(u')'), qPrintable(text));
    QCOMPARE(m_forms->widget<QLineEdit>("Edit1")->text(), QStringLiteral("havas"));
    QVERIFY(m_forms->widget<TLabel>("Label4")->text().isEmpty());
}

void ChimeTest::noSoundOutputNamesWhatWasTried_data()
{
    QTest::addColumn<QByteArray>("drivers"); // SDL_AUDIODRIVER
    QTest::addColumn<QString>("named");
    QTest::newRow("two drivers that do not exist")
        << QByteArray("no-such-driver,other-driver") << "no sound driver could be started, of no-such-driver, other-driver; SDL says: ";
    QTest::newRow("a sound server that is not there")
        << QByteArray("pulseaudio") << "no sound driver could be started, of pulseaudio; SDL says: ";
    QTest::newRow("a driver that starts and opens nothing")
        << QByteArray("disk") << "the disk driver opened no sound output; SDL says: ";
    QTest::newRow("a sound server that is not there, then a driver that opens nothing")
        << QByteArray("pulseaudio,disk") << "the disk driver opened no sound output; tried before it: pulseaudio; SDL says: ";
}

// SDL's own words name only the last driver that failed; the text names
// every one that was tried.
void ChimeTest::noSoundOutputNamesWhatWasTried()
{
    QFETCH(QByteArray, drivers);
    QFETCH(QString, named);
    // A server and a file that are not there, for the drivers that want them.
    const QByteArray nowhere = QFile::encodeName(m_chimeDirectory->filePath(QStringLiteral("nowhere/output")));
    const QList<QPair<const char *, QByteArray>> settings{
        {"SDL_AUDIODRIVER", drivers}, {"PULSE_SERVER", "unix:" + nowhere}, {"SDL_DISKAUDIOFILE", nowhere}};
    QList<QByteArray> before;
    for (const auto &[name, value] : settings) {
        before << qgetenv(name);
        qputenv(name, value);
    }
    const auto restore = qScopeGuard([&] {
        for (qsizetype at = 0; at < settings.size(); ++at) {
            if (before[at].isNull())
                qunsetenv(settings[at].first);
            else
                qputenv(settings[at].first, before[at]);
        }
    });
    const QString text = noSoundOutputReport();
    QVERIFY2(text.startsWith(QLatin1String("No sound output is available (")), qPrintable(text));
    QVERIFY2(text.contains(named), qPrintable(text));
    QVERIFY(!player()->DeviceOpen());
}

// Run by trace_chime.sh under strace, in a folder of its own: queries with a
// good chime and with MIDI content there, which a MIDI decoder would take
// with a configuration file from the same folder.
void ChimeTest::queriesReadOnlyTheChimeFromTheWorkingDirectory()
{
    if (qEnvironmentVariableIsEmpty("LUMVARDA_TRACED_WORKING_DIRECTORY"))
        QSKIP("run by trace_chime.sh");
    auto *player = m_forms->widget<TMediaPlayer>("MediaPlayer1");
    QVERIFY(player);
    player->setSearchDirectories({QStringLiteral(".")});
    QVERIFY(QFile::copy(goodChimeFile(), QStringLiteral("notify.wav")));
    // Marks in the trace: what the test framework looks at is not the program's.
    QVERIFY(!QFileInfo::exists(QStringLiteral("queries-begin")));
    query(QStringLiteral("xavas"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));

    QFile midi(QStringLiteral("notify.wav"));
    QVERIFY(midi.open(QIODevice::WriteOnly | QIODevice::Truncate));
    midi.write(midiSound());
    midi.close();
    // Refused or played: what matters here is what was read.
    MessageBoxAnswerer answerer;
    answerer.arm();
    query(QStringLiteral("hol"));
    QTRY_VERIFY(answerer.answered() || m_forms->widget<QLineEdit>("Edit1")->text().isEmpty());
    QVERIFY(!QFileInfo::exists(QStringLiteral("queries-end")));
}

QTEST_MAIN(ChimeTest)
#include "ChimeTest.moc"
