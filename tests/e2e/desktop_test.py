#!/usr/bin/python3
"""End-to-end tests of the program on the desktops it meets.

Without any display; in Xvfb at twice the density, without a session bus,
with a bus announced on the X display only, under IceWM and metacity, and with
a Wayland session beside X11; and on native Wayland under weston, which runs
on the Xvfb display so that xdotool's real input reaches it.

Run it through run_e2e.sh, which gives it a session bus of its own:
run_e2e.sh PROGRAM ARTIFACTS desktop_test.py RESOURCES [TEST...]
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import e2e_test
from e2e_test import Accessible, Atspi, XSession, wait_for, HELP_BUTTON_CENTRE, OK_BUTTON_CENTRE, MAIN_OUTER_CORNER

PROGRAM = None
RESOURCES = None
EXIT_BUTTON_CENTRE = (517, 386)
# A part of the picture that no control covers, in the window's own coordinates.
PICTURE_AREA = (200, 230, 220, 110)
NO_DISPLAY = 'lumvarda: no graphical display is available (DISPLAY and WAYLAND_DISPLAY are not set)\n'


def parse_ppm(data):
    """(width, height, RGB bytes) of a binary portable pixmap."""
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    assert fields[0] == b'P6' and fields[3] == b'255', fields
    return int(fields[1]), int(fields[2]), data[position + 1:]


def decoded(path):
    return parse_ppm(subprocess.run(['convert', path, '-depth', '8', 'ppm:-'], capture_output=True,
                                    check=True).stdout)


def crop(picture, x, y, width, height):
    full_width, _, pixels = picture
    rows = [pixels[((y + row) * full_width + x) * 3:((y + row) * full_width + x + width) * 3]
            for row in range(height)]
    return width, height, b''.join(rows)


def repeated_pairs(picture):
    """Pairs (0, 1), (2, 3)... of equal rows, and of equal columns: a picture
    blown up to twice its size by nearest neighbour repeats every one."""
    width, height, pixels = picture
    rows = [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]
    columns = [b''.join(row[x * 3:x * 3 + 3] for row in rows) for x in range(width)]
    same_rows = sum(rows[y] == rows[y + 1] for y in range(0, height - 1, 2))
    same_columns = sum(columns[x] == columns[x + 1] for x in range(0, width - 1, 2))
    return same_rows, same_columns


def processes_with(variable):
    """Process ids whose environment holds the given NAME=value."""
    found = []
    needle = variable.encode()
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/environ' % entry, 'rb') as environ:
                if needle in environ.read().split(b'\0'):
                    found.append(int(entry))
        except OSError:
            pass  # gone, or not ours to read
    return found


def help_shown(accessible):
    texts = [Atspi.Text.get_text(node, 0, -1) for role, _, node in accessible.objects() if role == 'text']
    return any('Hurmatli' in text for text in texts)


class Weston:
    """A Wayland compositor with a runtime folder and socket of its own, on the
    X display when one is given (input then comes from xdotool), else headless."""

    def __init__(self, x_session=None):
        self.runtime = tempfile.mkdtemp()
        os.chmod(self.runtime, 0o700)
        self.socket = 'lumvarda-test'
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        # No panel (its launcher starts a terminal), no on-screen keyboard over the
        # window, and no screen lock when idle.
        config = os.path.join(self.runtime, 'weston.ini')
        with open(config, 'w') as ini:
            ini.write('[shell]\npanel-position=none\nlocking=false\n[input-method]\npath=\n')
        command = ['weston', '--config=' + config, '--idle-time=0', '--socket=' + self.socket,
                   '--width=1000', '--height=700']
        if x_session:
            env['DISPLAY'] = x_session.display
            command.append('--backend=x11-backend.so')
        else:
            env.pop('DISPLAY', None)
            command.append('--backend=headless-backend.so')
        env.pop('WAYLAND_DISPLAY', None)
        # A process group of its own: weston starts its shell and keyboard helpers.
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        wait_for(lambda: os.path.exists(os.path.join(self.runtime, self.socket)), 'weston')
        self.env = {'XDG_RUNTIME_DIR': self.runtime, 'WAYLAND_DISPLAY': self.socket}

    def close(self):
        os.killpg(self.process.pid, signal.SIGTERM)
        self.process.wait(timeout=10)
        wait_for(lambda: not processes_with('XDG_RUNTIME_DIR=' + self.runtime), 'weston and its helpers gone')
        shutil.rmtree(self.runtime, ignore_errors=True)


class Started:
    """The program, started with the environment given, ended at the test's end."""

    def __init__(self, test, env):
        self.workdir = tempfile.mkdtemp()
        test.addCleanup(shutil.rmtree, self.workdir, True)
        self.process = subprocess.Popen([PROGRAM], cwd=self.workdir, env=env, stderr=subprocess.PIPE, text=True)
        test.addCleanup(self.end)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stderr.close()


class NoDisplay(unittest.TestCase):
    def run_without(self, **variables):
        env = {k: v for k, v in os.environ.items()
               if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
        env.update(variables)
        workdir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, workdir)
        result = subprocess.run([PROGRAM], cwd=workdir, env=env, capture_output=True, text=True, timeout=30,
                                preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (-1, -1)))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, '')
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertTrue(result.stderr.startswith('lumvarda: no graphical display is available ('), result.stderr)
        self.assertEqual(os.listdir(workdir), [], 'no core file')
        return result.stderr

    def test_neither_display_named(self):
        self.assertEqual(self.run_without(), NO_DISPLAY)

    def test_displays_that_cannot_be_opened(self):
        runtime = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, runtime)
        cases = [
            ({'DISPLAY': ':987'}, '(the X display ":987" cannot be opened, WAYLAND_DISPLAY is not set)'),
            ({'WAYLAND_DISPLAY': 'none', 'XDG_RUNTIME_DIR': runtime},
             '(DISPLAY is not set, the Wayland display "none" cannot be opened)'),
            ({'QT_QPA_PLATFORM': 'xcb', 'DISPLAY': ':987'}, '(the X display ":987" cannot be opened)'),
            ({'QT_QPA_PLATFORM': 'wayland', 'XDG_RUNTIME_DIR': runtime}, '(WAYLAND_DISPLAY is not set)'),
        ]
        for variables, reason in cases:
            with self.subTest(**variables):
                self.assertTrue(self.run_without(**variables).endswith(reason + '\n'))


class OnX11(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = XSession(screen='1600x1200x24')  # room for the window at twice its size
        cls.addClassCleanup(cls.session.close)

    def start(self, **variables):
        env = dict(self.session.env, SDL_AUDIODRIVER='dummy')
        env.update(variables)
        started = Started(self, env)
        window = wait_for(lambda: self.session.visible_window('Lumvarda'), 'the main window')
        return started, window

    def client_pixels(self, window):
        x, y, width, height = self.session.client_geometry(window)
        data = subprocess.run(['import', '-window', 'root', '-crop', '%dx%d+%d+%d' % (width, height, x, y),
                               '-depth', '8', 'ppm:-'], env=self.session.env, capture_output=True, check=True).stdout
        return parse_ppm(data)

    def icon(self, window, size):
        """The ARGB words of the given size in the window's _NET_WM_ICON."""
        out = self.session.run('xprop', '-id', window, '-notype', '-format', '_NET_WM_ICON', '32c', '_NET_WM_ICON')
        values = [int(v) for v in out.split('=', 1)[1].split(',')]
        position = 0
        while position < len(values):
            width, height = values[position:position + 2]
            if (width, height) == (size, size):
                return values[position + 2:position + 2 + width * height]
            position += 2 + width * height
        self.fail('no %d x %d icon on the window' % (size, size))

    def test_picture_drawn_at_the_screens_density(self):
        at_one = decoded(os.path.join(RESOURCES, 'background.jpg'))
        at_two = decoded(os.path.join(RESOURCES, 'background@2x.jpg'))
        x, y, width, height = PICTURE_AREA
        for scale, picture in ((1, at_one), (2, at_two)):
            with self.subTest(scale=scale):
                wait_for(lambda: not self.session.visible_window('Lumvarda'), 'no window of an earlier start')
                started, window = self.start(QT_SCALE_FACTOR=str(scale))
                self.addCleanup(started.end)
                wait_for(lambda: self.session.client_geometry(window)[2:] == (552 * scale, 402 * scale),
                         'the window at %d times the size' % scale)
                expected = crop(picture, x * scale, y * scale, width * scale, height * scale)
                # The first frame reaches the screen some time after the map:
                # the area is read until it shows the picture, or for 5 s.
                deadline = time.monotonic() + 5.0
                while True:
                    area = crop(self.client_pixels(window), x * scale, y * scale, width * scale, height * scale)
                    if area == expected or time.monotonic() > deadline:
                        break
                path = os.path.join(e2e_test.ARTIFACTS, 'picture-at-scale-%d.png' % scale)
                self.session.screenshot(window, os.path.basename(path))
                self.assertEqual(area, expected, 'the picture of the scale, pixel for pixel')
                rows, columns = repeated_pairs(area)
                if scale > 1:
                    self.assertLess(rows, height // 8, 'rows repeated as by nearest neighbour')
                    self.assertLess(columns, width // 8, 'columns repeated as by nearest neighbour')
                started.end()

    def test_both_windows_carry_the_programs_icon(self):
        # Built, not installed: the theme has no icon of ours, so the bundled one serves.
        own = subprocess.run(['convert', os.path.join(RESOURCES, 'icons', 'lumvarda-32.png'), '-depth', '8', 'rgba:-'],
                             capture_output=True, check=True).stdout
        started, window = self.start()
        self.assertIconIs(self.icon(window, 32), own, 'the main window')
        self.session.xdotool('mousemove', '--window', window, *map(str, HELP_BUTTON_CENTRE))
        self.session.xdotool('click', '1')
        help_window = wait_for(lambda: self.session.visible_window('Yordam'), 'the help window')
        self.assertIconIs(self.icon(help_window, 32), own, 'the help window')

    def assertIconIs(self, argb_words, rgba, which):
        # Qt premultiplies the icon's pixels and back, which moves a channel of a translucent pixel by a step or two.
        self.assertEqual(len(argb_words), len(rgba) // 4, which)
        for index, word in enumerate(argb_words):
            shown = ((word >> 16) & 255, (word >> 8) & 255, word & 255, word >> 24)
            expected = tuple(rgba[index * 4:index * 4 + 4])
            if shown[3] == 0 and expected[3] == 0:
                continue
            if max(abs(a - b) for a, b in zip(shown, expected)) > 2:
                self.fail('%s: pixel %d is %s, the icon has %s' % (which, index, shown, expected))

    def test_no_session_bus_is_started(self):
        home = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, home)
        runtime = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, runtime)
        env = {k: v for k, v in self.session.env.items()
               if k not in ('DBUS_SESSION_BUS_ADDRESS', 'AT_SPI_BUS_ADDRESS', 'QT_LINUX_ACCESSIBILITY_ALWAYS_ON')}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, SDL_AUDIODRIVER='dummy')
        started = Started(self, env)
        window = wait_for(lambda: self.session.visible_window('Lumvarda'), 'the main window')
        self.session.xdotool('mousemove', '--window', window, *map(str, EXIT_BUTTON_CENTRE))
        self.session.xdotool('click', '1')
        self.assertEqual(started.process.wait(timeout=10), 0, started.process.stderr.read())
        left_running = processes_with('HOME=' + home)
        for pid in left_running:
            os.kill(pid, signal.SIGTERM)
        self.assertEqual(left_running, [], 'nothing left running')
        self.assertEqual(os.listdir(home), [], 'nothing written')

    def autolaunched_bus(self):
        """(environment without a session bus, HOME and runtime folder of its own; the
        address of the bus that dbus-launch --autolaunch announces on the display)."""
        home = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, home, True)
        runtime = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, runtime)
        env = {k: v for k, v in self.session.env.items() if k not in ('DBUS_SESSION_BUS_ADDRESS', 'AT_SPI_BUS_ADDRESS')}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime)

        def end_the_bus():
            for pid in processes_with('HOME=' + home):
                os.kill(pid, signal.SIGTERM)
            wait_for(lambda: not processes_with('HOME=' + home), 'the autolaunched bus gone')
        self.addCleanup(end_the_bus)
        machine_id = subprocess.run(['dbus-uuidgen', '--get'], capture_output=True, text=True, check=True).stdout.strip()
        launched = subprocess.run(['dbus-launch', '--autolaunch=' + machine_id], env=env, capture_output=True, text=True,
                                  check=True).stdout
        return env, dict(line.split('=', 1) for line in launched.splitlines())['DBUS_SESSION_BUS_ADDRESS']

    def test_a_bus_announced_on_the_display_is_joined(self):
        # A bare X session where something ran dbus-launch --autolaunch: the bus is
        # announced on the display alone, and the program joins it (and its
        # accessibility bus) rather than none.
        env, address = self.autolaunched_bus()
        started = Started(self, dict(env, SDL_AUDIODRIVER='dummy', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1'))
        wait_for(lambda: self.session.visible_window('Lumvarda'), 'the main window')
        # Read from the autolaunched bus, as a screen reader of that session would.
        reader = ('import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi; d = Atspi.get_desktop(0); '
                  'print([d.get_child_at_index(i).get_name() for i in range(d.get_child_count())])')
        wait_for(lambda: "'lumvarda'" in subprocess.run([sys.executable, '-c', reader], capture_output=True, text=True,
                                                        env=dict(env, DBUS_SESSION_BUS_ADDRESS=address)).stdout,
                 'the program on the accessibility bus of the autolaunched session bus')
        self.assertIsNone(started.process.poll())

    def test_a_hostile_announcement_is_not_followed(self):
        # Any X client can write the announcement: one that would make libdbus run a
        # command, or launch a bus, is ignored, and the program starts without a bus.
        env, address = self.autolaunched_bus()
        children = self.session.run('xwininfo', '-root', '-children').split()
        announcer = next(w for w in children if w.startswith('0x') and address in subprocess.run(
            ['xprop', '-id', w, '_DBUS_SESSION_BUS_ADDRESS'], env=self.session.env, capture_output=True,
            text=True).stdout)
        bus_processes = sorted(processes_with('HOME=' + env['HOME']))
        witness = os.path.join(env['HOME'], 'run')
        for hostile in ('unixexec:path=/usr/bin/touch,argv1=' + witness, 'unix:path=/nonexistent;autolaunch:'):
            with self.subTest(address=hostile):
                self.session.run('xprop', '-id', announcer, '-f', '_DBUS_SESSION_BUS_ADDRESS', '8s',
                                 '-set', '_DBUS_SESSION_BUS_ADDRESS', hostile)
                started = Started(self, dict(env, SDL_AUDIODRIVER='dummy', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1'))
                window = wait_for(lambda: self.session.visible_window('Lumvarda'), 'the main window')
                self.session.xdotool('mousemove', '--window', window, *map(str, EXIT_BUTTON_CENTRE))
                self.session.xdotool('click', '1')
                self.assertEqual(started.process.wait(timeout=10), 0, started.process.stderr.read())
                self.assertFalse(os.path.exists(witness), 'no command run')
                self.assertEqual(sorted(processes_with('HOME=' + env['HOME'])), bus_processes, 'no bus launched')

    def test_x11_is_chosen_in_a_wayland_session(self):
        weston = Weston()
        self.addCleanup(weston.close)
        started, window = self.start(XDG_SESSION_TYPE='wayland', **weston.env)
        self.assertEqual(self.session.outer_corner(window), MAIN_OUTER_CORNER, 'at its designed position')
        self.assertEqual(self.session.client_geometry(window)[2:], (552, 402))
        self.assertIsNone(started.process.poll())


class CloseKeystroke(unittest.TestCase):
    """Window managers that honour the Motif hints, and tie the close keystroke to the close function."""

    def test_alt_f4_closes_help_and_ends_the_program(self):
        for wm in ('icewm', 'metacity'):
            with self.subTest(wm=wm):
                session = XSession(wm=wm)
                self.addCleanup(session.close)
                started = Started(self, dict(session.env, SDL_AUDIODRIVER='dummy'))
                window = wait_for(lambda: session.visible_window('Lumvarda'), 'the main window')
                session.screenshot(window, 'frame-%s.png' % wm)

                session.xdotool('mousemove', '--window', window, *map(str, HELP_BUTTON_CENTRE))
                session.xdotool('click', '1')
                help_window = wait_for(lambda: session.visible_window('Yordam'), 'the help window')
                session.xdotool('windowactivate', '--sync', help_window)
                wait_for(lambda: session.xdotool('getactivewindow').strip() == help_window, 'the help window active')
                session.xdotool('key', 'alt+F4')
                wait_for(lambda: not session.visible_window('Yordam'), 'the help window closed')
                self.assertIsNone(started.process.poll(), 'the program still runs')

                session.xdotool('windowactivate', '--sync', window)
                wait_for(lambda: session.xdotool('getactivewindow').strip() == window, 'the main window active')
                session.xdotool('key', 'alt+F4')
                self.assertEqual(started.process.wait(timeout=10), 0, started.process.stderr.read())


class OnWayland(unittest.TestCase):
    """Native Wayland, as a user who sets QT_QPA_PLATFORM=wayland gets it."""

    @classmethod
    def setUpClass(cls):
        cls.session = XSession()
        cls.addClassCleanup(cls.session.close)
        cls.weston = Weston(cls.session)
        cls.addClassCleanup(cls.weston.close)
        # Weston names its output window in _NET_WM_NAME only, which xdotool's --name does not read.
        cls.output = wait_for(lambda: cls.session.run('xdotool', 'search', '--onlyvisible', '--classname', '^weston-1$',
                                                      check=False).split()[:1], 'weston\'s output')[0]
        cls.picture = decoded(os.path.join(RESOURCES, 'background.jpg'))

    def screen(self):
        data = subprocess.run(['import', '-window', self.output, '-depth', '8', 'ppm:-'], env=self.session.env,
                              capture_output=True, check=True).stdout
        return parse_ppm(data)

    def find(self, screen, pattern):
        """Where the row of pixels lies on the screen, or None."""
        width, height, pixels = screen
        for y in range(height):
            row = pixels[y * width * 3:(y + 1) * width * 3]
            x = row.find(pattern)
            while x >= 0 and x % 3:
                x = row.find(pattern, x + 1)
            if x >= 0:
                return x // 3, y
        return None

    def picture_origin(self):
        """The screen position of the main window's client area, found by the
        picture's pixels: positions on Wayland are the compositor's."""
        x, y, width, _ = PICTURE_AREA
        strip = crop(self.picture, x, y, width, 1)[2]
        found = self.find(self.screen(), strip)
        return None if found is None else (found[0] - x, found[1] - y)

    def client_size(self, origin):
        """The size of the area that shows the picture from the origin on, along
        a row and a column that no control covers."""
        picture = self.picture
        shown = crop(self.screen(), origin[0], origin[1], 554, 405)
        size = [0, 0]
        for column in range(554):
            if crop(shown, column, 250, 1, 1) == crop(picture, column, 250, 1, 1):
                size[0] = column + 1
            else:
                break
        for row in range(405):
            if crop(shown, 470, row, 1, 1) == crop(picture, 470, row, 1, 1):
                size[1] = row + 1
            else:
                break
        return tuple(size)

    def click(self, origin, position):
        # Weston takes the pointer's motion only after the pointer has entered its
        # window: in from the screen's corner, outside it.
        left, top, _, _ = self.session.client_geometry(self.output)
        self.session.xdotool('mousemove', '--sync', '0', '0')
        self.session.xdotool('mousemove', '--sync', str(left + origin[0] + position[0]),
                             str(top + origin[1] + position[1]))
        self.session.xdotool('click', '1')

    def query(self, accessible, origin, word, answer):
        try:
            self.session.xdotool('type', '--delay', '40', word)
            wait_for(lambda: accessible.entry_text() == word, 'the word "%s" typed' % word)
            self.click(origin, OK_BUTTON_CENTRE)
            wait_for(lambda: answer in accessible.names('notification'), 'the answer "%s"' % answer)
        except AssertionError:
            self.session.run('import', '-window', self.output, os.path.join(e2e_test.ARTIFACTS, 'wayland-failure.png'))
            raise

    def test_query_help_window_and_title_bar(self):
        env = dict(self.session.env, SDL_AUDIODRIVER='dummy', QT_QPA_PLATFORM='wayland',
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', **self.weston.env)
        # In the sanitizer build: Qt's Wayland plugin, libwayland and xkbcommon leave
        # their allocations to the end of the process; the X11 runs keep the leak check.
        env['ASAN_OPTIONS'] = env.get('ASAN_OPTIONS', '') + ':detect_leaks=0'
        started = Started(self, env)
        accessible = Accessible('lumvarda')
        wait_for(lambda: "So'z kiriting:" in accessible.names('label'), 'the window over AT-SPI')
        origin = wait_for(self.picture_origin, 'the window on the screen')
        self.assertEqual(self.client_size(origin), (552, 402))
        self.session.run('import', '-window', self.output, os.path.join(e2e_test.ARTIFACTS, 'wayland-main.png'))

        self.session.xdotool('windowactivate', '--sync', self.output)
        self.click(origin, (300, 300))  # the picture: the window active, the focus stays in the entry field
        self.query(accessible, origin, 'xayrihox', 'xayrixoh')

        # Qt's title bar draws a maximise button 518 pixels from the left of the
        # window's frame (3 pixels left of the client area) and 15 below its top (30 above).
        self.click(origin, (515, -15))
        wait_for(lambda: self.picture_origin() == origin and self.client_size(origin) == (552, 402),
                 'the window back at its size and place')
        self.assertIsNone(started.process.poll(), 'a click on maximise does not end the program')
        self.query(accessible, origin, 'hol', 'xol')

        # The help window, and its close box: its title bar shows the same icon as the main window's.
        screen = self.screen()
        icon_row = crop(screen, origin[0] + 5, origin[1] - 30 + 15, 22, 1)[2]
        self.click(origin, HELP_BUTTON_CENTRE)
        wait_for(lambda: help_shown(accessible), 'the help window')

        def help_icon():
            shown = self.screen()
            width, height, pixels = shown
            for y in range(height):
                if y == origin[1] - 15:
                    continue
                row = pixels[y * width * 3:(y + 1) * width * 3]
                x = row.find(icon_row)
                if x >= 0 and x % 3 == 0:
                    return x // 3, y
            return None

        icon = wait_for(help_icon, 'the help window\'s title bar')
        self.session.run('import', '-window', self.output, os.path.join(e2e_test.ARTIFACTS, 'wayland-help.png'))
        # The frame's left edge is 8 pixels left of the icon; its maximise button
        # 369 pixels right of that edge, its close box 392.
        self.click((icon[0] - 8, icon[1]), (369, 0))
        wait_for(lambda: help_icon() == icon, 'the help window back at its size and place')
        self.assertIsNone(started.process.poll(), 'a click on the help window\'s maximise does not end the program')
        self.click((icon[0] - 8, icon[1]), (392, 0))
        wait_for(lambda: not help_shown(accessible), 'the help window closed')
        self.click(origin, (300, 300))  # weston gives the keyboard back on a click
        self.query(accessible, origin, 'xush', 'xush')

        self.click(origin, EXIT_BUTTON_CENTRE)
        self.assertEqual(started.process.wait(timeout=10), 0, started.process.stderr.read())


if __name__ == '__main__':
    PROGRAM = os.path.abspath(sys.argv[1])
    e2e_test.PROGRAM = PROGRAM
    e2e_test.ARTIFACTS = os.path.abspath(sys.argv[2])
    RESOURCES = os.path.abspath(sys.argv[3])
    os.makedirs(e2e_test.ARTIFACTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0], '-v'] + sys.argv[4:])
