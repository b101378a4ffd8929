#include "Desktop.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

const char *const DesktopEntryId = "org.lumvarda.Lumvarda";

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// One connection to the X display for all that start-up asks of it, opened
// when first asked (over ssh -X each connection costs round trips).
class X11Display {
public:
    X11Display() = default;
    ~X11Display()
    {
        if (m_connection != nullptr)
            xcb_disconnect(m_connection);
    }
    X11Display(const X11Display &) = delete;
    X11Display &operator=(const X11Display &) = delete;

    // The open connection, or null where DISPLAY cannot be opened.
    xcb_connection_t *connection()
    {
        if (m_connection == nullptr)
            m_connection = xcb_connect(nullptr, nullptr);
        return xcb_connection_has_error(m_connection) ? nullptr : m_connection;
    }

private:
    xcb_connection_t *m_connection = nullptr;
};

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

// 32 hexadecimal digits, as libdbus writes machine ids and bus guids.
bool isDbusUuid(std::string_view text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

// The machine's id as libdbus reads it.
std::string machineId()
{
    for (const char *path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        std::ifstream file(path);
        std::string id(32, '\0');
        if (file.read(id.data(), static_cast<std::streamsize>(id.size())) && isDbusUuid(id))
            return id;
    }
    return {};
}

xcb_intern_atom_cookie_t askForExistingAtom(xcb_connection_t *connection, std::string_view name)
{
    return xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.data());
}

xcb_atom_t existingAtom(xcb_connection_t *connection, xcb_intern_atom_cookie_t asked)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, asked, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// What dbus-launch --autolaunch left on the display, read as dbus-launch
// itself reads it: the window that owns the selection named by the user and
// the machine carries the bus's address.
std::string busAddressOnTheDisplay(xcb_connection_t *connection)
{
    const passwd *user = getpwuid(getuid());
    const std::string machine = machineId();
    if (user == nullptr || machine.empty())
        return {};
    // Both questions go out before either answer is awaited: one round trip.
    const xcb_intern_atom_cookie_t selectionAsked =
        askForExistingAtom(connection, std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + '_' + machine);
    const xcb_intern_atom_cookie_t addressPropertyAsked = askForExistingAtom(connection, "_DBUS_SESSION_BUS_ADDRESS");
    const xcb_atom_t selection = existingAtom(connection, selectionAsked);
    const xcb_atom_t addressProperty = existingAtom(connection, addressPropertyAsked);
    if (selection == XCB_ATOM_NONE || addressProperty == XCB_ATOM_NONE)
        return {};
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t window = owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(owner);
    if (window == XCB_WINDOW_NONE)
        return {};
    // At most 4 KiB, as dbus-launch reads it; a longer or other value is none.
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, addressProperty, XCB_ATOM_STRING, 0, 1024), nullptr);
    std::string address;
    if (property && property->type == XCB_ATOM_STRING && property->format == 8 && property->bytes_after == 0) {
        const auto *value = static_cast<const char *>(xcb_get_property_value(property));
        address.assign(value, static_cast<std::size_t>(xcb_get_property_value_length(property)));
        address = address.substr(0, address.find('\0'));
    }
    std::free(property);
    return IsJoinableAnnouncedBusAddress(address, getuid()) ? address : std::string();
}

std::string chooseWindowSystem(X11Display &x11)
{
    const std::string chosen = environment("QT_QPA_PLATFORM");
    if (chosen == "xcb")
        return x11.connection() != nullptr ? "" : displayProblem("DISPLAY", "X");
    if (chosen.starts_with("wayland") && chosen.find(';') == std::string::npos) {
        // Like Qt, Wayland's default socket serves where WAYLAND_DISPLAY is not set.
        return canOpenWaylandDisplay() ? "" : displayProblem("WAYLAND_DISPLAY", "Wayland");
    }
    if (!chosen.empty())
        return ""; // offscreen, a list of platforms, or one we know nothing of: Qt's own matter

    const bool x11Named = !environment("DISPLAY").empty();
    const bool waylandNamed = !environment("WAYLAND_DISPLAY").empty();
    if (x11Named && x11.connection() != nullptr) {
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

void keepToTheSessionBusThatRuns(X11Display &x11)
{
    if (!environment("DBUS_SESSION_BUS_ADDRESS").empty())
        return;
    // libdbus looks for the session's bus here before it falls back to autolaunching one.
    const std::string runtimeDirectory = environment("XDG_RUNTIME_DIR");
    std::error_code error;
    if (!runtimeDirectory.empty() && std::filesystem::is_socket(runtimeDirectory + "/bus", error))
        return;
    // Then a bus that was autolaunched before is joined; only launching one is left out.
    if (environment("QT_QPA_PLATFORM") == "xcb" && x11.connection() != nullptr) {
        const std::string announced = busAddressOnTheDisplay(x11.connection());
        if (!announced.empty()) {
            setenv("DBUS_SESSION_BUS_ADDRESS", announced.c_str(), 1);
            return;
        }
    }
    // An address that can never connect: every client of the bus then finds none, at once.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}

} // namespace

bool IsJoinableAnnouncedBusAddress(std::string_view address, uid_t user)
{
    static constexpr std::string_view transport = "unix:";
    if (!address.starts_with(transport))
        return false;
    // Nothing that libdbus would unescape, and no ';' of a second address to fall back to.
    const auto plain = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '/' || c == '.';
    };
    std::optional<std::string_view> path, abstract, guid;
    std::string_view rest = address.substr(transport.size());
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos)
            return false;
        const std::string_view key = entry.substr(0, equals);
        const std::string_view value = entry.substr(equals + 1);
        std::optional<std::string_view> *slot = key == "path"       ? &path
                                                : key == "abstract" ? &abstract
                                                : key == "guid"     ? &guid
                                                                    : nullptr;
        if (slot == nullptr || slot->has_value() || value.empty() || !std::all_of(value.begin(), value.end(), plain))
            return false;
        *slot = value;
        if (comma == std::string_view::npos)
            break;
        rest = rest.substr(comma + 1);
    }
    if (path.has_value() == abstract.has_value())
        return false;
    if (guid && !isDbusUuid(*guid))
        return false;
    if (abstract)
        return true;
    // Any X client can announce a socket: it must be one of this user's own.
    struct stat status {};
    return path->starts_with('/') && stat(std::string(*path).c_str(), &status) == 0 && S_ISSOCK(status.st_mode)
           && status.st_uid == user;
}

std::string ChooseWindowSystem()
{
    X11Display x11;
    return chooseWindowSystem(x11);
}

void KeepToTheSessionBusThatRuns()
{
    X11Display x11;
    keepToTheSessionBusThatRuns(x11);
}

bool PrepareDesktopSession()
{
    X11Display x11;
    const std::string problem = chooseWindowSystem(x11);
    if (!problem.empty()) {
        std::fprintf(stderr, "lumvarda: no graphical display is available (%s)\n", problem.c_str());
        return false;
    }
    keepToTheSessionBusThatRuns(x11);
    return true;
}

namespace {

// Calls `prepare` for each window as its platform window is created, before
// the window is mapped: the moment when what the window manager or the
// compositor is told of the window can still be changed.
class SurfaceCreationWatcher : public QObject {
public:
    SurfaceCreationWatcher(void (*prepare)(QWindow *), QObject *parent)
        : QObject(parent)
        , m_prepare(prepare)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                   == QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto *window = qobject_cast<QWindow *>(watched))
                m_prepare(window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void (*m_prepare)(QWindow *);
};

// Qt's own title bar on Wayland offers maximise, minimise and resizing at the
// edges on every window. A compositor that maximises a window requires it to
// take the configured size, and ends the connection, and with it the program,
// when a fixed-size window keeps its own. So towards the compositor the
// fixed-size windows may grow, and a maximised one is set back at once.
void keepFixedSize(QWindow *window)
{
    if (window->minimumSize() != window->maximumSize())
        return;
    window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Queued: the compositor takes the way back only once the maximised state is in force.
    QObject::connect(window, &QWindow::windowStateChanged, window, [window](Qt::WindowState state) {
        if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen)
            window->setWindowStates(Qt::WindowNoState);
    }, Qt::QueuedConnection);
}

bool hasTitleBarOnly(Qt::WindowFlags flags)
{
    const Qt::WindowFlags buttons = Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                                    | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint;
    return flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint) && !(flags & buttons)
           && !(flags & Qt::FramelessWindowHint);
}

// A window with a title bar and no buttons: Qt's Motif hints for it leave
// out the close function with the close box, and window managers that tie
// the close keystroke to that function (IceWM, metacity) then refuse it,
// though the program ends on any close request. So before the window is
// mapped its hints are written again: a title bar and border without the
// window menu, minimise or maximise, and the move and close functions. (No
// decorations at all would take the title bar away on both.)
void keepCloseFunction(QWindow *window)
{
    if (!window->isTopLevel() || !hasTitleBarOnly(window->flags()))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return;
    xcb_connection_t *connection = x11->connection();
    static constexpr std::string_view name = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.data()), nullptr);
    if (atom == nullptr)
        return;
    enum : uint32_t {
        HintsFunctions = 1,
        HintsDecorations = 2,
        FunctionMove = 4,
        FunctionClose = 32,
        DecorationBorder = 2,
        DecorationTitle = 8,
    };
    // flags, functions, decorations, input mode, status
    const uint32_t hints[5] = {HintsFunctions | HintsDecorations, FunctionMove | FunctionClose,
                               DecorationBorder | DecorationTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                        atom->atom, 32, std::size(hints), hints);
    std::free(atom);
}

} // namespace

void ApplyDesktopSettings()
{
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        qApp->installEventFilter(new SurfaceCreationWatcher(keepFixedSize, qApp));
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qApp->installEventFilter(new SurfaceCreationWatcher(keepCloseFunction, qApp));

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
