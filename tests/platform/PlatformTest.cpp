#include "ErrorReport.h"
#include "JpegDecoder.h"
#include "MessageBoxAnswerer.h"
#include "TImage.h"
#include "TLabel.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

QByteArray pictureBytes()
{
    QFile file(QStringLiteral(LUMVARDA_PICTURE_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the test picture");
    return file.readAll();
}

DecodedPicture decode(const QByteArray &bytes)
{
    return DecodeJpeg({reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
}

// A window with handlers of the shape the forms use, to drive the dispatcher.
class HandlerHost : public QObject {
public:
    int calls = 0;
    QObject *lastSender = nullptr;
    void Count(QObject *Sender)
    {
        ++calls;
        lastSender = Sender;
    }
    void ThrowMessage(QObject *) { throw std::runtime_error(message); }
    void ThrowNonStandard(QObject *) { throw 42; }
    std::string message;
};

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void errorReportText_data();
    void errorReportText();
    void handlerExceptionIsReportedAndTheLoopGoesOn_data();
    void handlerExceptionIsReportedAndTheLoopGoesOn();
    void handlerGetsItsSender();

    void decodesThePicture();
    void rejectsBytesThatAreNoPicture_data();
    void rejectsBytesThatAreNoPicture();
    void imageNamesTheResourceItCannotShow();

    void labelSizesItselfToItsCaption();
};

void PlatformTest::errorReportText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter gets a full stop") << "Unknown error code" << "Unknown error code.";
    QTest::newRow("exclamation mark stays") << "File not found!" << "File not found!";
    QTest::newRow("closing bracket stays") << "Cannot open (notify.wav)" << "Cannot open (notify.wav)";
    QTest::newRow("full stop stays") << "Done." << "Done.";
    QTest::newRow("hyphen is below the full stop") << "a-" << "a-";
    QTest::newRow("slash is above the full stop") << "a/" << "a/.";
    QTest::newRow("digit gets a full stop") << "error 263" << "error 263.";
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("non-ASCII letter gets a full stop") << QString::fromUtf8("to`g`ri ш") << QString::fromUtf8("to`g`ri ш.");
}

void PlatformTest::errorReportText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorReportText(message), shown);
}

void PlatformTest::handlerExceptionIsReportedAndTheLoopGoesOn_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("std::exception") << true << "Unknown error code" << "Unknown error code.";
    QTest::newRow("anything else") << false << "" << "Unknown exception.";
}

void PlatformTest::handlerExceptionIsReportedAndTheLoopGoesOn()
{
    QFETCH(bool, standard);
    QFETCH(QString, message);
    QFETCH(QString, shown);

    HandlerHost host;
    host.message = message.toStdString();
    QTimer trigger;
    trigger.setSingleShot(true);
    ConnectEventHandler(&trigger, &QTimer::timeout, &host,
                        standard ? &HandlerHost::ThrowMessage : &HandlerHost::ThrowNonStandard);

    MessageBoxAnswerer answerer;
    answerer.arm();
    trigger.start(0);
    QTRY_VERIFY(answerer.answered());
    QCOMPARE(answerer.text, shown);
    QCOMPARE(answerer.title, QApplication::applicationName());
    QCOMPARE(answerer.icon, QMessageBox::Critical);
    QCOMPARE(answerer.buttonCount, 1);
    QCOMPARE(answerer.objectName, QStringLiteral("ErrorReport"));

    // The loop goes on dispatching: a later event reaches its handler.
    QTimer later;
    later.setSingleShot(true);
    ConnectEventHandler(&later, &QTimer::timeout, &host, &HandlerHost::Count);
    later.start(0);
    QTRY_COMPARE(host.calls, 1);
}

void PlatformTest::handlerGetsItsSender()
{
    HandlerHost host;
    QTimer trigger;
    trigger.setSingleShot(true);
    ConnectEventHandler(&trigger, &QTimer::timeout, &host, &HandlerHost::Count);
    trigger.start(0);
    QTRY_COMPARE(host.calls, 1);
    QCOMPARE(host.lastSender, &trigger);
}

void PlatformTest::decodesThePicture()
{
    const DecodedPicture picture = decode(pictureBytes());
    QCOMPARE(picture.width, 554);
    QCOMPARE(picture.height, 405);
    QCOMPARE(picture.pixels.size(), std::size_t{554 * 405});

    auto pixel = [&picture](int x, int y) { return QColor::fromRgba(picture.pixels[std::size_t(y) * 554 + x]); };
    QCOMPARE(pixel(0, 0).alpha(), 255);
    QVERIFY2(pixel(20, 20).blue() > pixel(20, 20).red(), "blue sky at the top left");
    QVERIFY2(pixel(445, 285).value() < 80, "the ladybird's dark head under the trail of O");
    const QColor shell = pixel(530, 300);
    QVERIFY2(shell.red() > 150 && shell.green() < 90, "its red shell to the lower right");
}

void PlatformTest::rejectsBytesThatAreNoPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray picture = pictureBytes();
    QByteArray hugeHeader = picture;
    // The SOF0 frame header's height and width: claim 60000 x 60000 pixels.
    const qsizetype frame = hugeHeader.indexOf(QByteArray("\xff\xc0", 2));
    QVERIFY(frame > 0);
    hugeHeader[frame + 5] = char(0xea);
    hugeHeader[frame + 6] = char(0x60);
    hugeHeader[frame + 7] = char(0xea);
    hugeHeader[frame + 8] = char(0x60);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all");
    QTest::newRow("start marker only") << QByteArray("\xff\xd8", 2);
    QTest::newRow("cut inside the header") << picture.left(200);
    QTest::newRow("huge size claimed") << hugeHeader;
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
}

void PlatformTest::rejectsBytesThatAreNoPicture()
{
    QFETCH(QByteArray, bytes);
    try {
        decode(bytes);
        QFAIL("decoded bytes that are no picture");
    } catch (const JpegError &error) {
        QVERIFY(!QByteArray(error.what()).isEmpty());
    }
}

void PlatformTest::imageNamesTheResourceItCannotShow()
{
    TImage image;
    try {
        image.setPicture(QStringLiteral(":/no/such/picture.jpg"));
        QFAIL("showed a picture that does not exist");
    } catch (const JpegError &error) {
        QVERIFY2(QByteArray(error.what()).contains(":/no/such/picture.jpg"), error.what());
    }
    QVERIFY(image.image().isNull());

    image.setPicture(QStringLiteral(LUMVARDA_PICTURE_FILE));
    QCOMPARE(image.image().size(), QSize(554, 405));
}

void PlatformTest::labelSizesItselfToItsCaption()
{
    QWidget window;
    window.resize(552, 402);
    TLabel label(&window);
    label.setStyleSheet(QStringLiteral("font: 27px \"Comic Sans MS\";"));
    label.move(335, 50);

    label.setCaption(QStringLiteral("ha"));
    const int shortWidth = label.width();
    label.setCaption(QStringLiteral("har (xar forsiy `eshak` degani)"));
    QCOMPARE(label.pos(), QPoint(335, 50));
    QVERIFY2(label.width() > 3 * shortWidth, "grows with its caption");
    QVERIFY2(label.x() + label.width() > window.width(), "a long caption runs past the window's edge");
    QCOMPARE(label.height(), label.sizeHint().height());
    QCOMPARE(label.font().pixelSize(), 27);
}

QTEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
