#!/usr/bin/python3
"""End-to-end test of lumvarda-ibus in the browsers: Chromium and Firefox ESR.

Each browser shows the page of page_server.py (a text area with the focus
and a second field) in a session of ibus_session.py. The table of texts is
typed into the text area; Chromium's is read over its DevTools pipe,
Firefox's is posted by the page (Marionette cannot give the input context
the focus). Then the page empties the field as a form does after sending,
while a corrected word is held in the preedit, and a click moves to the
other field.

Run it through run_ibus_e2e.sh, which gives it a session bus of its own.
Usage: ibus_browsers.py BUILD_DIR
"""
import json
import os
import subprocess
import sys
import unittest

from devtools_pipe import DevToolsPipe
from ibus_session import ClientTest, read, wait_for
from page_server import PageServer

# Firefox as a first start would not be: no windows of its own, no spelling.
FIREFOX_PREFERENCES = {
    'browser.shell.checkDefaultBrowser': False,
    'browser.startup.homepage_override.mstone': 'ignore',
    'browser.aboutwelcome.enabled': False,
    'datareporting.policy.dataSubmissionEnabled': False,
    'toolkit.telemetry.reportingpolicy.firstRun': False,
    'app.update.disabledForTesting': True,
    'browser.sessionstore.resume_from_crash': False,
    'layout.spellcheckDefault': 0,
}


class Browsers(ClientTest):
    def serve(self, name):
        page = PageServer('lumvarda-' + name, os.path.join(self.session.home, name + '.txt'))
        self.addCleanup(page.close)
        return page

    def firefox(self):
        page = self.serve('firefox')
        profile = os.path.join(self.session.home, 'firefox-profile')
        os.makedirs(profile, exist_ok=True)
        with open(os.path.join(profile, 'user.js'), 'w', encoding='utf-8') as preferences:
            for name, value in FIREFOX_PREFERENCES.items():
                preferences.write('user_pref(%s, %s);\n' % (json.dumps(name), json.dumps(value)))
        text = self.client('firefox', ['firefox-esr', '--no-remote', '--new-instance', '--profile', profile, '--kiosk',
                                       page.url], title='^lumvarda-firefox', text=lambda: read(page.path))
        return page, text, lambda: read(page.path + '.other'), lambda: read(page.path + '.focus')

    def chromium(self):
        page = self.serve('chromium')
        devtools = DevToolsPipe()
        self.addCleanup(devtools.close)
        home = self.session.home
        command = ['chromium', '--no-sandbox', '--test-type', '--user-data-dir=' + os.path.join(home, 'chromium-profile'),
                   '--no-first-run', '--no-default-browser-check', '--disable-gpu', '--ozone-platform=x11',
                   '--password-store=basic', '--disable-features=Translate,AutofillServerCommunication',
                   '--remote-debugging-pipe', '--app=' + page.url]
        log = open(os.path.join(home, 'chromium.log'), 'w')
        self.addCleanup(log.close)
        process = subprocess.Popen(command, env=self.session.env, stdout=subprocess.DEVNULL, stderr=log,
                                   preexec_fn=devtools.child_fds, pass_fds=(3, 4))
        devtools.started()
        self.addCleanup(lambda: (process.terminate(), process.wait()))

        def field(name):
            return lambda: devtools.evaluate("document.getElementById('%s').value" % name) or ''

        text = self.client('chromium', None, title='^lumvarda-chromium', text=field('text'))
        return page, text, field('other'), lambda: devtools.evaluate('document.activeElement.id')

    def emptiedAndLeft(self, name, page, text, other, focus):
        """The page empties the field while a corrected word is held, then a click leaves it for the other."""
        with self.subTest(client=name, case='the field emptied by the page'):
            self.session.type(['hato '])
            wait_for(lambda: text().endswith('xato '), name + ' to show the word')
            page.command('empty')
            wait_for(lambda: text() == '', 'the page to empty its field')
            for typed, shown in [('hatx', 'hatx'), (('BackSpace',), 'hat'), ('o', 'hato'), (' ', 'xato ')]:
                self.session.type([typed])
                wait_for(lambda: text() == shown, name + ' to show ' + repr(shown))
        with self.subTest(client=name, case='a click into the other field'):
            self.session.type(['va hato '])
            wait_for(lambda: text() == 'xato va xato ', name + ' to show the words')
            window = self.session.output(['xdotool', 'getactivewindow']).strip()
            self.session.xdotool('mousemove', '--window', window, '120', '315', 'click', '1')
            self.session.type(['ok'])
            wait_for(lambda: other() == 'ok', 'the other field to take the keys')
            self.assertEqual(text(), 'xato va xato ')
            page.command('focus')
            wait_for(lambda: focus() == 'text', 'the text area to take the focus again')
            self.session.type(['9', ('Return',)])
            wait_for(lambda: text().endswith('\n'), name + ' to end the line')
            self.assertEqual(text(), 'xato va xato 9\n')

    def test_firefox(self):
        page, text, *fields = self.firefox()
        self.type_cases('firefox', text)
        self.emptiedAndLeft('firefox', page, text, *fields)

    def test_chromium(self):
        page, text, *fields = self.chromium()
        self.type_cases('chromium', text)
        self.emptiedAndLeft('chromium', page, text, *fields)


if __name__ == '__main__':
    ClientTest.BUILD = sys.argv[1]
    unittest.main(argv=[sys.argv[0], '-v', *sys.argv[2:]])
