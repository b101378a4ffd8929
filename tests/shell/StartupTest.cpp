// The program's real start-up, given the command-line arguments of this test
// (see tests/CMakeLists.txt): none of them may act. Once the windows are up,
// what Qt's own options would change is checked and the main window closed,
// which ends the program; the exit code is the test's result.
#include "Startup.h"
#include "Unit1.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

void checkThatNoArgumentActed()
{
    const QString title = Form1 != nullptr && Form1->windowHandle() != nullptr ? Form1->windowHandle()->title() : QString();
    const bool ok = title == QStringLiteral("Lumvarda") && QGuiApplication::layoutDirection() == Qt::LeftToRight
                 && QCoreApplication::arguments().size() == 1;
    if (!ok) {
        std::fprintf(stderr, "an argument acted: title \"%s\", layout %s, %lld arguments seen\n", qPrintable(title),
                     QGuiApplication::layoutDirection() == Qt::LeftToRight ? "left to right" : "right to left",
                     static_cast<long long>(QCoreApplication::arguments().size()));
        QCoreApplication::exit(1);
        return;
    }
    Form1->close();
}

// Runs as the application is constructed; the check waits for the event loop,
// by when start-up has shown the main window.
void scheduleCheck()
{
    QTimer::singleShot(0, qApp, checkThatNoArgumentActed);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleCheck)

int main(int argc, char *argv[])
{
    return RunLumvarda(argc, argv);
}
