#!/usr/bin/python3
"""End-to-end test of lumvarda-ibus: real clients typed into through IBus.

A private X session (Xvfb, openbox) on the uz(latin) layout, ibus-daemon with
its XIM server and the engine of the build tree (IBUS_COMPONENT_PATH), and a
GTK 3 entry, a GTK 4 entry and a GTK 4 text view (an editor's page; both in IBus's sync
mode), a Qt 6 QLineEdit and xterm
running cat. Each text of the table is typed with xdotool, ended by "9" and
Return, and checked against what the client holds: the entries write their
text to a file (Return ends a line there), cat writes xterm's lines.

Run it through run_ibus_e2e.sh, which gives it a session bus of its own.
Usage: ibus_e2e.py BUILD_DIR LINE_EDIT_CLIENT
"""
import os
import sys
import unittest

from ibus_session import CASES, HERE, ClientTest, wait_for

LINE_EDIT_CLIENT = None


class Typing(ClientTest):
    def typeCases(self, name, command, env=None, cases=CASES, delay=30):
        self.type_cases(name, self.client(name, command, env), cases, delay)

    def test_gtk3(self):
        self.typeCases('gtk3', [sys.executable, os.path.join(HERE, 'gtk_client.py'), '3', 'lumvarda-gtk3', 'FILE'])

    def test_gtk3_memory_stays_flat(self):
        # Lines of prose with words to correct; Return empties the entry, so the client's text stays short.
        line = 'Hato, xavas va hayr. Bu kun havo yaxshi, oʻthona yopiq. '
        text = self.client('gtk3', [sys.executable, os.path.join(HERE, 'gtk_client.py'), '3', 'lumvarda-gtk3', 'FILE'])

        def type_lines(count):
            before = text().count('\n')
            for _ in range(count):
                self.session.xdotool('type', '--delay', '4', line)
                self.session.xdotool('key', 'Return')
            wait_for(lambda: text().count('\n') >= before + count, 'the lines', timeout=60)

        if self.session.engine_is_sanitized():
            self.skipTest('AddressSanitizer keeps freed memory in quarantine')
        type_lines(30)  # the engine settles: its judge makes a table of words once it has judged enough
        settled = self.session.engine_memory()
        type_lines(5000 // (len(line) + 1))
        grown = self.session.engine_memory() - settled
        print('engine memory over 5,000 keys: %d KiB, then %+d KiB' % (settled, grown), file=sys.stderr)
        self.assertLess(grown, 512)

    def test_gtk4(self):
        self.typeCases('gtk4', [sys.executable, os.path.join(HERE, 'gtk_client.py'), '4', 'lumvarda-gtk4', 'FILE'],
                       env={'IBUS_ENABLE_SYNC_MODE': '2'})

    def test_gtk4_editor(self):
        self.typeCases('gtk4-editor', [sys.executable, os.path.join(HERE, 'gtk_client.py'), '4-editor',
                                       'lumvarda-gtk4-editor', 'FILE'], env={'IBUS_ENABLE_SYNC_MODE': '2'})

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
    ClientTest.BUILD, LINE_EDIT_CLIENT = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], '-v', *sys.argv[3:]])
