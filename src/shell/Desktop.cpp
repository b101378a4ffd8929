#include "Desktop.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

const char *const DesktopEntryId = "org.lumvarda.Lumvarda";

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

bool canOpenX11Display()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

bool canOpenWaylandDisplay()
{
    // A relative socket name lies in XDG_RUNTIME_DIR; without it libwayland
    // would print a complaint of its own.
    if (!environment("WAYLAND_DISPLAY").starts_with('/') && environment("XDG_RUNTIME_DIR").empty())
        return false;
    wl_display *display = wl_display_connect(nullptr);
    if (display == nullptr)
        return false;
    wl_display_disconnect(display);
    return true;
}

// What the variable names, for the reason why no display can be used.
std::string displayProblem(const char *variable, const char *kind)
{
    const std::string value = environment(variable);
    if (value.empty())
        return std::string(variable) + " is not set";
    return std::string("the ") + kind + " display \"" + value + "\" cannot be opened";
}

void choosePlatform(const char *platform)
{
    setenv("QT_QPA_PLATFORM", platform, 1);
}

} // namespace

std::string ChooseWindowSystem()
{
    const std::string chosen = environment("QT_QPA_PLATFORM");
    if (chosen == "xcb")
        return canOpenX11Display() ? "" : displayProblem("DISPLAY", "X");
    if (chosen.starts_with("wayland") && chosen.find(';') == std::string::npos) {
        // Like Qt, Wayland's default socket serves where WAYLAND_DISPLAY is not set.
        return canOpenWaylandDisplay() ? "" : displayProblem("WAYLAND_DISPLAY", "Wayland");
    }
    if (!chosen.empty())
        return ""; // offscreen, a list of platforms, or one we know nothing of: Qt's own matter

    const bool x11Named = !environment("DISPLAY").empty();
    const bool waylandNamed = !environment("WAYLAND_DISPLAY").empty();
    if (x11Named && canOpenX11Display()) {
        choosePlatform("xcb");
        return "";
    }
    if (waylandNamed && canOpenWaylandDisplay()) {
        choosePlatform("wayland");
        return "";
    }
    if (!x11Named && !waylandNamed)
        return "DISPLAY and WAYLAND_DISPLAY are not set";
    return displayProblem("DISPLAY", "X") + ", " + displayProblem("WAYLAND_DISPLAY", "Wayland");
}

void KeepToTheSessionBusThatRuns()
{
    if (!environment("DBUS_SESSION_BUS_ADDRESS").empty())
        return;
    // libdbus looks for the session's bus here before it falls back to autolaunching one.
    const std::string runtimeDirectory = environment("XDG_RUNTIME_DIR");
    std::error_code error;
    if (!runtimeDirectory.empty() && std::filesystem::is_socket(runtimeDirectory + "/bus", error))
        return;
    // An address that can never connect: every client of the bus then finds none, at once.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}

bool PrepareDesktopSession()
{
    const std::string problem = ChooseWindowSystem();
    if (!problem.empty()) {
        std::fprintf(stderr, "lumvarda: no graphical display is available (%s)\n", problem.c_str());
        return false;
    }
    KeepToTheSessionBusThatRuns();
    return true;
}

namespace {

// Qt's own title bar on Wayland offers maximise, minimise and resizing at the
// edges on every window. A compositor that maximises a window requires it to
// take the configured size, and ends the connection, and with it the program,
// when a fixed-size window keeps its own. So towards the compositor the
// fixed-size windows may grow, and a maximised one is set back at once.
class FixedSizeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->minimumSize() == window->maximumSize())
                keepFixed(window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void keepFixed(QWindow *window)
    {
        window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // Queued: the compositor takes the way back only once the maximised state is in force.
        connect(window, &QWindow::windowStateChanged, window, [window](Qt::WindowState state) {
            if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen)
                window->setWindowStates(Qt::WindowNoState);
        }, Qt::QueuedConnection);
    }
};

} // namespace

void ApplyDesktopSettings()
{
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        qApp->installEventFilter(new FixedSizeKeeper(qApp));

    QIcon bundled;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString &file : icons.entryList(QDir::Files)) {
        // Qt's own PNG reader alone: left to find one, Qt loads and asks each of
        // its image format plugins first, several milliseconds of start-up.
        QImageReader reader(icons.filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        bundled.addPixmap(QPixmap::fromImage(reader.read()));
    }
    // The icon installed into hicolor is the bundled one; only a desktop's own
    // icon theme can show the program differently. A lookup parses the theme's
    // index files, hicolor's alone costing 8 ms of start-up, so it is made only
    // where such a theme is set.
    const QString theme = QIcon::themeName();
    const bool desktopTheme = !theme.isEmpty() && theme != QLatin1String("hicolor");
    QApplication::setWindowIcon(desktopTheme ? QIcon::fromTheme(QLatin1String(DesktopEntryId), bundled) : bundled);
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopEntryId));
}
