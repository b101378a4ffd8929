// What start-up settles with the session before Qt connects to it.
#include "Desktop.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace {

// A listening socket where a session's bus would have it.
class BusSocket {
public:
    explicit BusSocket(const QString &path)
        : m_socket(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, qPrintable(path), sizeof address.sun_path - 1);
        if (bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(m_socket, 1) != 0)
            qFatal("cannot make the bus socket");
    }
    ~BusSocket() { close(m_socket); }
    BusSocket(const BusSocket &) = delete;
    BusSocket &operator=(const BusSocket &) = delete;

private:
    int m_socket;
};

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void sessionBusLeftAloneOrRuledOut_data();
    void sessionBusLeftAloneOrRuledOut();
    void platformChosenByTheUserIsKept_data();
    void platformChosenByTheUserIsKept();
};

void DesktopTest::init()
{
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY",
                             "QT_QPA_PLATFORM"})
        qunsetenv(name);
}

void DesktopTest::sessionBusLeftAloneOrRuledOut_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("busSocket");
    QTest::addColumn<QByteArray>("addressAfter");

    QTest::newRow("no bus anywhere: an address that cannot connect") << QByteArray() << false
                                                                        << QByteArray("unix:path=/dev/null");
    QTest::newRow("the session's bus in the runtime folder") << QByteArray() << true << QByteArray();
    QTest::newRow("an address given") << QByteArray("unix:path=/run/given") << false
                                      << QByteArray("unix:path=/run/given");
}

void DesktopTest::sessionBusLeftAloneOrRuledOut()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, busSocket);
    QFETCH(QByteArray, addressAfter);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    std::optional<BusSocket> bus;
    if (busSocket)
        bus.emplace(runtime.filePath(QStringLiteral("bus")));

    KeepToTheSessionBusThatRuns();
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), addressAfter);
}

void DesktopTest::platformChosenByTheUserIsKept_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QString>("problem");

    QTest::newRow("offscreen, no display needed") << QByteArray("offscreen") << QString();
    QTest::newRow("a list: Qt tries each") << QByteArray("wayland;xcb") << QString();
    QTest::newRow("X11 without a display") << QByteArray("xcb") << QStringLiteral("DISPLAY is not set");
    QTest::newRow("Wayland without a runtime folder") << QByteArray("wayland")
                                                      << QStringLiteral("WAYLAND_DISPLAY is not set");
}

void DesktopTest::platformChosenByTheUserIsKept()
{
    QFETCH(QByteArray, platform);
    QFETCH(QString, problem);

    qputenv("QT_QPA_PLATFORM", platform);
    QCOMPARE(QString::fromStdString(ChooseWindowSystem()), problem);
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platform);
}

QTEST_GUILESS_MAIN(DesktopTest)
#include "DesktopTest.moc"
