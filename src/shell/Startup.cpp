#include "Startup.h"

#include "Desktop.h"
#include "ErrorReport.h"
#include "Forms.h"

#include <QApplication>
#include <QDir>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <thread>

QStringList ChimeDirectories(const QString &programDirectory)
{
    // The working directory is named as such, not resolved now: it may change.
    return {QStringLiteral("."), programDirectory,
            QDir::cleanPath(QDir(programDirectory).filePath(QStringLiteral(LUMVARDA_DATADIR_FROM_BINDIR)))};
}

namespace {

// Reading fontconfig's configuration and caches is the largest single cost of
// the first frame and needs nothing from Qt, so it runs while the application
// connects to the display (docs/performance.md).
std::jthread StartFontconfig()
{
    return std::jthread([] { FcInit(); });
}

int RunForms()
{
    std::unique_ptr<Forms> forms;
    try {
        forms = std::make_unique<Forms>(ChimeDirectories(QCoreApplication::applicationDirPath()));
    } catch (const std::exception &error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
        return 1;
    }
    Form1->show();
    return QApplication::exec();
}

} // namespace

int RunLumvarda(int argc, char *argv[])
{
    if (!PrepareDesktopSession())
        return 1;
    // Only the program's name, so that no argument acts; Qt's environment
    // variables still choose the platform.
    char programName[] = "lumvarda";
    int qtArgc = 1;
    char *qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : programName, nullptr};

    std::jthread fontconfigStart = StartFontconfig();
    QApplication application(qtArgc, qtArgv);
    ApplyDesktopSettings();
    fontconfigStart.join(); // done before any window exists

    return RunForms();
}
