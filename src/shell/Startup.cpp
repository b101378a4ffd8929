#include "Startup.h"

#include "Desktop.h"
#include "ErrorReport.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <thread>

int RunLumvarda(int argc, char *argv[])
{
    if (!PrepareDesktopSession())
        return 1;
    // Reading fontconfig's configuration and caches is the largest single cost
    // of the first frame and needs nothing from Qt; it runs while the
    // application connects to the display, and is done before any window exists.
    std::jthread fontconfigStart([] { FcInit(); });
    QApplication application(argc, argv);
    ApplyDesktopSettings();
    fontconfigStart.join();

    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<TForm2> helpWindow;
    try {
        mainWindow = std::make_unique<TForm1>();
        Form1 = mainWindow.get();
        helpWindow = std::make_unique<TForm2>(Form1);
        Form2 = helpWindow.get();
    } catch (const std::exception &error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
        return 1;
    }

    Form1->show();
    const int exitCode = QApplication::exec();

    Form2 = nullptr;
    helpWindow.reset();
    Form1 = nullptr;
    mainWindow.reset();
    return exitCode;
}
