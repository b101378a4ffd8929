#!/usr/bin/python3
"""End-to-end test of lumvarda-ibus: real clients typed into through IBus.

A private X session (Xvfb, openbox) on the uz(latin) layout, ibus-daemon with
its XIM server and the engine of the build tree (IBUS_COMPONENT_PATH), and a
GTK 3 entry, a GTK 4 entry (in IBus's sync mode), a Qt 6 QLineEdit and xterm
running cat. Each text of the table is typed with xdotool, ended by "9" and
Return, and checked against what the client holds: the entries write their
text to a file (Return ends a line there), cat writes xterm's lines.

Run it through run_ibus_e2e.sh, which gives it a session bus of its own.
Usage: ibus_e2e.py BUILD_DIR LINE_EDIT_CLIENT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'e2e'))
from e2e_test import XSession, wait_for  # noqa: E402
BUILD = None
LINE_EDIT_CLIENT = None

# What is typed (text, or a key name in a tuple) and what the client then holds.
CASES = [
    ('several wrong words', ['Hato, xavas va hayr.'], 'Xato, havas va xayr.'),
    ('capitals', ['XAVAS va xAvAs '], 'HAVAS va hAvAs '),
    ('oʻ and gʻ', ['oʻthonaga Oʻxoʻ xorgʻin '], 'oʻtxonaga Oʻhoʻ horgʻin '),
    ('an ending', ['xavaslarimiz '], 'havaslarimiz '),
    ('Backspace inside a word', ['hatx', ('BackSpace',), 'o '], 'xato '),
    ('Backspace after a correction', ['hato ', ('BackSpace',), 'va'], 'hato va'),
    ('Backspace after an undone end', ['hato ', ('BackSpace',), ('BackSpace',), ' '], 'hato '),
    ('punctuation with Shift', ['hato! "xavas"'], 'xato! "havas"'),
    ('a word of the ignore list', ['xavza hato '], 'xavza xato '),
    ('Return', ['hato', ('Return',), 'xavas.'], 'xato\nhavas.'),
]
END = '9\n'


class Session:
    """Xvfb, openbox and ibus-daemon with the engine of the build tree."""

    def __init__(self):
        try:
            self.open()
        except BaseException:
            self.close()
            raise

    def open(self):
        self.home = tempfile.mkdtemp(prefix='lumvarda-ibus-')
        self.processes = []
        self.x = None
        self.x = XSession()
        self.env = dict(self.x.env, HOME=self.home, LANG='C.UTF-8', LC_ALL='C.UTF-8',
                        XDG_CONFIG_HOME=self.home + '/config', XDG_CACHE_HOME=self.home + '/cache',
                        GSETTINGS_BACKEND='memory', NO_AT_BRIDGE='1', GDK_BACKEND='x11', GSK_RENDERER='cairo',
                        QT_QPA_PLATFORM='xcb', GTK_IM_MODULE='ibus', QT_IM_MODULE='ibus', XMODIFIERS='@im=ibus',
                        IBUS_COMPONENT_PATH=os.path.join(BUILD, 'ibus', 'component'))
        self.env.pop('WAYLAND_DISPLAY', None)
        os.makedirs(self.env['XDG_CONFIG_HOME'] + '/lumvarda')
        with open(self.env['XDG_CONFIG_HOME'] + '/lumvarda/ignore', 'w', encoding='utf-8') as ignore:
            ignore.write('xavza\n')
        subprocess.run(['setxkbmap', '-layout', 'uz', '-variant', 'latin'], env=self.env, check=True)
        self.start(['ibus-daemon', '--xim', '--replace', '--panel=disable', '--emoji-extension=disable',
                    '--cache=none', '--config=disable'])
        wait_for(self.takesTheEngine, 'IBus to take the engine')

    def takesTheEngine(self):
        self.output(['ibus', 'engine', 'lumvarda'])
        return self.output(['ibus', 'engine']).strip() == b'lumvarda'

    def start(self, command, **kwargs):
        process = subprocess.Popen(command, env=kwargs.pop('env', self.env), stdout=subprocess.DEVNULL,
                                   stderr=kwargs.pop('stderr', subprocess.DEVNULL), **kwargs)
        self.processes.append(process)
        return process

    def output(self, command):
        return subprocess.run(command, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout

    def xdotool(self, *arguments):
        subprocess.run(['xdotool', *arguments], env=self.env, check=True)

    def type(self, typed, delay=30):
        for part in typed:
            if isinstance(part, tuple):
                self.xdotool('key', '--delay', str(delay), *part)
            else:
                self.xdotool('type', '--delay', str(delay), part)

    def engine_memory(self):
        """The resident memory of the engine that ibus-daemon started, in KiB."""
        daemon = self.processes[0].pid
        for entry in os.listdir('/proc'):
            try:
                with open('/proc/%s/status' % entry, encoding='utf-8') as status:
                    fields = dict(line.split(':', 1) for line in status)
            except (OSError, ValueError):
                continue
            if fields.get('Name', '').strip() == 'lumvarda-ibus' and int(fields['PPid']) == daemon:
                return int(fields['VmRSS'].split()[0])
        raise AssertionError('no engine runs')

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self.x:
            self.x.close()
        shutil.rmtree(self.home, ignore_errors=True)


def read(path):
    try:
        with open(path, encoding='utf-8', errors='backslashreplace') as text:
            return text.read()
    except FileNotFoundError:
        return ''


class Typing(unittest.TestCase):
    session = None

    @classmethod
    def setUpClass(cls):
        cls.session = Session()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def client(self, name, command, env=None):
        """Starts the client, gives it the focus and waits until the engine corrects what it is typed."""
        path = os.path.join(self.session.home, name + '.txt')
        stderr = open(os.path.join(self.session.home, name + '.log'), 'w')
        self.addCleanup(stderr.close)
        process = self.session.start([part.replace('FILE', path) for part in command],
                                     env=dict(self.session.env, **(env or {})), stderr=stderr)
        self.addCleanup(process.terminate)
        # GTK 4 maps windows of its own on the way: the client's is the one that stays.
        wait_for(lambda: subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^lumvarda-' + name + '$',
                                         'windowactivate', '--sync'], env=self.session.env,
                                        stderr=subprocess.DEVNULL).returncode == 0, name + ' to take the focus')
        # Keys typed before the client's input context has the focus may be lost: try until one arrives whole.
        for _ in range(20):
            before = read(path)
            self.session.type(['hato.9', ('Return',)])
            try:
                wait_for(lambda: read(path).count(END) > before.count(END), 'the probe', timeout=5)
            except AssertionError:
                continue
            if read(path).endswith('xato.9\n'):
                return path
        self.fail(name + ' never received corrected text: ' + repr(read(path)))

    def typeCases(self, name, command, env=None, cases=CASES, delay=30):
        path = self.client(name, command, env)
        for title, typed, expected in cases:
            with self.subTest(client=name, case=title):
                before = read(path)
                self.session.type(typed + ['9', ('Return',)], delay)
                wait_for(lambda: read(path).count(END) > before.count(END), name + ' to hold the text')
                self.assertEqual(read(path)[len(before):], expected + END)

    def test_gtk3(self):
        self.typeCases('gtk3', [sys.executable, os.path.join(HERE, 'gtk_client.py'), '3', 'lumvarda-gtk3', 'FILE'])

    def test_gtk3_memory_stays_flat(self):
        # Lines of prose with words to correct; Return empties the entry, so the client's text stays short.
        line = 'Hato, xavas va hayr. Bu kun havo yaxshi, oʻthona yopiq. '
        path = self.client('gtk3', [sys.executable, os.path.join(HERE, 'gtk_client.py'), '3', 'lumvarda-gtk3', 'FILE'])

        def type_lines(count):
            before = read(path).count('\n')
            for _ in range(count):
                self.session.xdotool('type', '--delay', '4', line)
                self.session.xdotool('key', 'Return')
            wait_for(lambda: read(path).count('\n') >= before + count, 'the lines', timeout=60)

        type_lines(4)  # the engine's heap settles
        settled = self.session.engine_memory()
        type_lines(5000 // (len(line) + 1))
        grown = self.session.engine_memory() - settled
        print('engine memory over 5,000 keys: %d KiB, then %+d KiB' % (settled, grown), file=sys.stderr)
        self.assertLess(grown, 512)

    def test_gtk4(self):
        self.typeCases('gtk4', [sys.executable, os.path.join(HERE, 'gtk_client.py'), '4', 'lumvarda-gtk4', 'FILE'],
                       env={'IBUS_ENABLE_SYNC_MODE': '2'})

    def test_qt6(self):
        self.typeCases('qt6', [LINE_EDIT_CLIENT, 'lumvarda-qt6', 'FILE'])

    def test_xterm(self):
        self.typeCases('xterm', ['xterm', '-title', 'lumvarda-xterm', '-e', 'sh', '-c', 'exec cat > "$0"', 'FILE'])

    def test_xterm_long_runs(self):
        # Longer than any word: xterm garbles one XIM commit of 500 bytes.
        runs = [('a run of %d letters' % length, [word, ' hato '], word + ' xato ')
                for length in (499, 500, 5000) for word in [('havo' * length)[:length]]]
        # A terminal's line holds 4,095 characters until Return: cat reads them as they come.
        self.typeCases('xterm', ['xterm', '-title', 'lumvarda-xterm', '-e', 'sh', '-c',
                                 'stty -icanon && exec cat > "$0"', 'FILE'], cases=runs, delay=2)


if __name__ == '__main__':
    BUILD, LINE_EDIT_CLIENT = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], '-v', *sys.argv[3:]])
