"""The private desktop session of lumvarda-ibus's end-to-end tests.

Xvfb with openbox on the uz(latin) layout, a session bus of the caller's
(run_ibus_e2e.sh), ibus-daemon with its XIM server and the engine of the
build tree (IBUS_COMPONENT_PATH), xdotool to type as a writer does.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'e2e'))
from e2e_test import XSession, wait_for  # noqa: E402,F401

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
# Each text is ended by this, so that the test knows the client has it all.
END = '9\n'


class Session:
    """Xvfb, openbox and ibus-daemon with the engine of the build tree."""

    def __init__(self, build, components=()):
        """`components`: folders of other engines' component files, beside the build tree's."""
        self.build = build
        self.components = components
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
                        IBUS_COMPONENT_PATH=os.pathsep.join(
                            [os.path.join(self.build, 'ibus', 'component'), *self.components]))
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

    def engine(self):
        """The process id of the engine that ibus-daemon started."""
        daemon = self.processes[0].pid
        for entry in os.listdir('/proc'):
            try:
                with open('/proc/%s/status' % entry, encoding='utf-8') as status:
                    fields = dict(line.split(':', 1) for line in status)
            except (OSError, ValueError):
                continue
            if fields.get('Name', '').strip() == 'lumvarda-ibus' and int(fields['PPid']) == daemon:
                return entry
        raise AssertionError('no engine runs')

    def engine_memory(self):
        """The resident memory of the engine, in KiB."""
        with open('/proc/%s/status' % self.engine(), encoding='utf-8') as status:
            return int(dict(line.split(':', 1) for line in status)['VmRSS'].split()[0])

    def engine_is_sanitized(self):
        """Whether the engine runs with AddressSanitizer, which keeps freed memory in quarantine."""
        with open('/proc/%s/maps' % self.engine(), encoding='utf-8') as maps:
            return 'libasan' in maps.read()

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


class ClientTest(unittest.TestCase):
    """A test of real clients in one session; BUILD is the build tree whose engine it runs."""
    BUILD = None
    session = None

    @classmethod
    def setUpClass(cls):
        cls.session = Session(cls.BUILD)

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def client(self, name, command, env=None, title=None, text=None):
        """Starts the client (unless `command` is None), gives it the focus and waits until the engine corrects
        what it is typed.

        `text` reads what the client holds (by default the file FILE of the command, which it writes).
        """
        path = os.path.join(self.session.home, name + '.txt')
        text = text or (lambda: read(path))
        if command:
            stderr = open(os.path.join(self.session.home, name + '.log'), 'w')
            self.addCleanup(stderr.close)
            process = self.session.start([part.replace('FILE', path) for part in command],
                                         env=dict(self.session.env, **(env or {})), stderr=stderr)
            self.addCleanup(process.terminate)
        # GTK 4 maps windows of its own on the way: the client's is the one that stays.
        title = title or '^lumvarda-' + name + '$'
        wait_for(lambda: subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', title,
                                         'windowactivate', '--sync'], env=self.session.env,
                                        stderr=subprocess.DEVNULL).returncode == 0, name + ' to take the focus',
                 timeout=60)
        # Keys typed before the client's input context has the focus may be lost, and a browser
        # settles its input contexts a while after: try until two probes in a row arrive whole.
        whole = 0
        for _ in range(20):
            before = text()
            self.session.type(['hato.9', ('Return',)])
            try:
                wait_for(lambda: text().count(END) > before.count(END), 'the probe', timeout=5)
            except AssertionError:
                whole = 0
                continue
            whole = whole + 1 if text().endswith('xato.9\n') else 0
            if whole == 2:
                return text
        self.fail(name + ' never received corrected text: ' + repr(text()))

    def type_cases(self, name, text, cases=CASES, delay=30):
        """Types each case into the client that `text` reads, which has the focus."""
        for title, typed, expected in cases:
            with self.subTest(client=name, case=title):
                before = text()
                self.session.type(typed + ['9', ('Return',)], delay)
                try:
                    wait_for(lambda: text().count(END) > before.count(END), name + ' to hold the text', timeout=30)
                except AssertionError:
                    self.fail('%s never held the whole text: after %r it holds %r'
                              % (name, before[-20:], text()[len(before) - 20:]))
                self.assertEqual(text()[len(before):], expected + END)
