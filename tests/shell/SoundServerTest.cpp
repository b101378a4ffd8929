// The chime through a real sound server: a PulseAudio of the test's own, on
// a socket in a folder of its own, playing into a null sink whose monitor the
// test records with parec. Run with SDL_AUDIODRIVER=pulseaudio.
#include "MessageBoxAnswerer.h"
#include "StartedForms.h"
#include "TLabel.h"
#include "TMediaPlayer.h"
#include "Unit1.h"
#include "WaveFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int Rate = 48000;
constexpr int Amplitude = 8000;
constexpr int WindowFrames = Rate / 100; // the recording is judged in windows of 10 ms
constexpr int LoudWindow = 1000;         // a window whose peak is above this holds sound

// `seconds` of white noise of 16-bit mono, all within ±Amplitude. Two such
// sounds heard at once add up beyond it, whatever their offset.
QByteArray noiseWave(double seconds, int rate = Rate)
{
    QByteArray samples(int(seconds * rate) * 2, Qt::Uninitialized);
    QRandomGenerator random(15);
    for (qsizetype at = 0; at < samples.size(); at += 2) {
        const auto sample = qint16(random.bounded(-Amplitude, Amplitude + 1));
        std::memcpy(samples.data() + at, &sample, 2);
    }
    return RiffWave(Chunk("fmt ", FormatBody(1, rate, 16, 1)) + Chunk("data", samples));
}

// What the recording of the sink's monitor holds.
struct Heard {
    int firstWindow = -1; // the first window with sound, or -1
    int lastWindow = -1;
    int windows = 0;
    int peak = 0;

    bool any() const { return firstWindow >= 0; }
    // A sound that has been played out: heard, and 300 ms of silence after it.
    bool ended() const { return any() && windows - lastWindow > 30; }
    double seconds() const { return (lastWindow - firstWindow + 1) / 100.0; }
};

Heard listen(const QString &recording)
{
    QFile file(recording);
    Heard heard;
    if (!file.open(QIODevice::ReadOnly))
        return heard;
    const QByteArray bytes = file.readAll();
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    heard.windows = int(bytes.size() / 2 / WindowFrames);
    for (int window = 0; window < heard.windows; ++window) {
        int peak = 0;
        for (int i = 0; i < WindowFrames; ++i)
            peak = std::max(peak, std::abs(int(samples[window * WindowFrames + i])));
        heard.peak = std::max(heard.peak, peak);
        if (peak > LoudWindow) {
            if (!heard.any())
                heard.firstWindow = window;
            heard.lastWindow = window;
        }
    }
    return heard;
}

// A PulseAudio server of its own: no configuration, a null sink and the
// native protocol on a socket in `directory`; and a recorder of its sink.
class SoundServer {
public:
    explicit SoundServer(const QString &directory)
        : m_directory(directory)
        , m_socket(directory + QStringLiteral("/native"))
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), directory);
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), directory);
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), directory);
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/dev/null"));
    }
    ~SoundServer() { stop(); }

    QString address() const { return QStringLiteral("unix:") + m_socket; }

    // Starts the server and a recording of its sink into `recording`; true
    // once both run.
    bool start(const QString &recording)
    {
        m_server.setProcessEnvironment(m_environment);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -n: no default configuration; as root it runs all the same, with a warning.
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                        QStringLiteral("--log-level=error"), QStringLiteral("-F"), QStringLiteral("/dev/null"),
                        QStringLiteral("--load=module-null-sink sink_name=chime rate=%1 channels=2").arg(Rate),
                        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(m_socket)});
        if (!m_server.waitForStarted() || !QTest::qWaitFor([this] { return answers(); }, 10000))
            return false;
        QFile::remove(recording);
        m_recorder.setProcessEnvironment(m_environment);
        m_recorder.setStandardOutputFile(recording);
        m_recorder.start(QStringLiteral("parec"),
                         {QStringLiteral("--server=") + address(), QStringLiteral("--device=chime.monitor"),
                          QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(Rate),
                          QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10"),
                          QStringLiteral("--raw")});
        return m_recorder.waitForStarted()
               && QTest::qWaitFor([&recording] { return QFileInfo(recording).size() > 0; }, 10000);
    }

    void stop()
    {
        for (QProcess *process : {&m_recorder, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
            process->waitForFinished();
        }
    }

private:
    bool answers()
    {
        QProcess info;
        info.setProcessEnvironment(m_environment);
        info.start(QStringLiteral("pactl"), {QStringLiteral("--server=") + address(), QStringLiteral("info")});
        return info.waitForFinished() && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
    }

    QString m_directory;
    QString m_socket;
    QProcessEnvironment m_environment;
    QProcess m_server;
    QProcess m_recorder;
};

} // namespace

class SoundServerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void chimeComesOutAtTheFileLength_data();
    void chimeComesOutAtTheFileLength();
    void secondQueryCutsTheFirstOff();
    void soundServerThatComesBackIsHeard();

private:
    QString recording() const { return m_directory->filePath(QStringLiteral("recording.raw")); }
    void putChime(double seconds, int rate = Rate) const;
    void query(const QString &word) const { m_forms->typeAndClickOk(word); }
    TMediaPlayer *player() const { return m_forms->widget<TMediaPlayer>("MediaPlayer1"); }

    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<SoundServer> m_server;
    std::unique_ptr<StartedForms> m_forms;
};

void SoundServerTest::initTestCase()
{
    if (qEnvironmentVariable("SDL_AUDIODRIVER") != QLatin1String("pulseaudio"))
        QSKIP("run with SDL_AUDIODRIVER=pulseaudio");
}

void SoundServerTest::init()
{
    m_directory = std::make_unique<QTemporaryDir>();
    QVERIFY(m_directory->isValid());
    QVERIFY(QFile::setPermissions(m_directory->path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    m_server = std::make_unique<SoundServer>(m_directory->path());
    QVERIFY(m_server->start(recording()));
    // The program's sound library finds this server alone; it never starts
    // one of its own, and keeps its cookie in the test's folder.
    qputenv("PULSE_SERVER", m_server->address().toLocal8Bit());
    qputenv("HOME", QFile::encodeName(m_directory->path()));
    const QString clientConfig = m_directory->filePath(QStringLiteral("client.conf"));
    QFile config(clientConfig);
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write("autospawn = no\n") > 0);
    config.close();
    qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(clientConfig));
    m_forms = std::make_unique<StartedForms>(m_directory->path());
    QVERIFY(m_forms->active());
}

void SoundServerTest::cleanup()
{
    m_forms.reset();
    m_server.reset();
    m_directory.reset();
}

void SoundServerTest::putChime(double seconds, int rate) const
{
    QFile chime(m_directory->filePath(QStringLiteral("notify.wav")));
    QVERIFY(chime.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray wave = noiseWave(seconds, rate);
    QCOMPARE(chime.write(wave), wave.size());
}

void SoundServerTest::chimeComesOutAtTheFileLength_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("48 kHz, the sink's rate") << Rate;
    QTest::newRow("44.1 kHz") << 44100;
    QTest::newRow("1 kHz, the slowest") << 1000;
}

void SoundServerTest::chimeComesOutAtTheFileLength()
{
    QFETCH(int, rate);
    putChime(1.5, rate);
    query(QStringLiteral("xavas"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));
    QTRY_VERIFY_WITH_TIMEOUT(listen(recording()).ended(), 10000);
    const Heard heard = listen(recording());
    qInfo("heard for %.2f s; peak %d", heard.seconds(), heard.peak);
    QVERIFY2(qAbs(heard.seconds() - 1.5) <= 0.05, qPrintable(QStringLiteral("heard for %1 s").arg(heard.seconds())));
}

void SoundServerTest::secondQueryCutsTheFirstOff()
{
    putChime(2.0);
    query(QStringLiteral("xavas"));
    QTRY_VERIFY_WITH_TIMEOUT(listen(recording()).seconds() >= 0.5, 10000);
    const double heardBefore = listen(recording()).seconds();
    QElapsedTimer sinceThen;
    sinceThen.start();
    query(QStringLiteral("hol"));
    const double first = heardBefore + double(sinceThen.elapsed()) / 1000.0; // how long the first had played, at least
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("xol"));
    QTRY_VERIFY_WITH_TIMEOUT(listen(recording()).ended(), 15000);

    // One chime at a time, never two at once; the first cut off where the
    // second began, and the second whole, from its start.
    const Heard heard = listen(recording());
    qInfo("the first played %.2f s or a little more, both %.2f s; peak %d", first, heard.seconds(), heard.peak);
    QVERIFY2(heard.peak <= Amplitude + 8, qPrintable(QStringLiteral("peak %1: two chimes at once").arg(heard.peak)));
    QVERIFY(heard.seconds() >= first + 2.0 - 0.05);
    QVERIFY(heard.seconds() <= first + 2.0 + 0.25);
}

void SoundServerTest::soundServerThatComesBackIsHeard()
{
    putChime(30.0);
    query(QStringLiteral("xavas"));
    QTRY_VERIFY_WITH_TIMEOUT(listen(recording()).any(), 10000);
    QVERIFY(player()->Playing());

    // Stopped while the chime plays: the sound library notices, and the next
    // query reports that there is no sound output; the window stays as it was.
    m_server->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!player()->Playing(), 10000);
    MessageBoxAnswerer answerer;
    answerer.arm();
    query(QStringLiteral("hol"));
    QTRY_VERIFY(answerer.answered());
    QVERIFY2(answerer.text.startsWith(QLatin1String("No sound output is available")), qPrintable(answerer.text));
    QCOMPARE(m_forms->widget<QLineEdit>("Edit1")->text(), QStringLiteral("hol"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));

    // Started again: the next query is heard.
    QVERIFY(m_server->start(recording()));
    m_forms->widget<QLineEdit>("Edit1")->clear();
    putChime(0.5);
    query(QStringLiteral("xush"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("xush"));
    QTRY_VERIFY_WITH_TIMEOUT(listen(recording()).ended(), 10000);

    // Restarted between two queries, with no query while it was away: the
    // next query is heard too.
    putChime(30.0);
    query(QStringLiteral("xavas"));
    QTRY_VERIFY_WITH_TIMEOUT(player()->Playing(), 10000);
    m_server->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!player()->Playing(), 10000);
    QVERIFY(m_server->start(recording()));
    putChime(0.5);
    query(QStringLiteral("hol"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("xol"));
    QTRY_VERIFY_WITH_TIMEOUT(listen(recording()).ended(), 10000);
    QVERIFY(qAbs(listen(recording()).seconds() - 0.5) <= 0.05);
}

QTEST_MAIN(SoundServerTest)
#include "SoundServerTest.moc"
