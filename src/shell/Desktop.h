#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

// Start-up's dealings with the desktop session: what has to be settled before
// the application object connects to the display, and what the desktop needs
// to know of the program afterwards.

// Chooses the window system where the user has not (QT_QPA_PLATFORM unset):
// X11, XWayland included, since the layout's designed positions and its frame
// without buttons need an X11 window manager; Wayland otherwise. Then makes
// sure that the chosen display can be opened, for Qt would abort. Returns why
// no display can be used, or the empty text.
std::string ChooseWindowSystem();

// Whether a session bus address announced on the X display, where any X client
// can announce one, is joined: only what dbus-launch writes there, one local
// socket of the given user's (unix: with path or abstract, and a guid), and
// nothing that makes libdbus run a program, reach out or launch a bus.
bool IsJoinableAnnouncedBusAddress(std::string_view address, uid_t user);

// Where DBUS_SESSION_BUS_ADDRESS is not set and no bus socket is in the runtime
// folder, joins the bus announced on the X display (on X11) where that is one
// to join (IsJoinableAnnouncedBusAddress), and otherwise
// tells libdbus that no bus runs, since it would start one of its own
// (dbus-launch) that outlives the program. Accessibility then stays off.
void KeepToTheSessionBusThatRuns();

// Both of the above; prints the reason and returns false when there is no display.
bool PrepareDesktopSession();

// After the application object exists: the window icon of both windows (the
// desktop icon theme's where a desktop sets a theme, else the bundled icons),
// the desktop entry's id, by which desktops match the windows to the entry,
// and on Wayland the undoing of a maximised fixed-size window.
void ApplyDesktopSettings();
