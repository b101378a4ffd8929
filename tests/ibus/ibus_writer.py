#!/usr/bin/python3
"""End-to-end test of lumvarda-ibus in LibreOffice Writer (its GTK 3 face).

Writer runs in a session of ibus_session.py with a profile of its own in
which AutoCorrect while typing and word completion are off (they would
change what was typed: capitals, quotes, a word completed at Return). The
document's text is read over UNO (python3-uno), through a pipe named for
this session. The table of texts is typed, then Backspace after a blank.

Run it through run_ibus_e2e.sh, which gives it a session bus of its own.
Usage: ibus_writer.py BUILD_DIR
"""
import os
import sys
import unittest

import uno  # noqa: F401 (python3-uno: registers the com.sun.star modules)
from com.sun.star.connection import NoConnectException

from ibus_session import CASES, ClientTest, wait_for

# Writer's settings that change what was typed, off.
OPTIONS = '/org.openoffice.Office.Writer/AutoFunction/Format/Option'
SETTINGS = [
    ('/org.openoffice.Office.Writer/AutoFunction/Format/ByInput', 'Enable', 'false'),
    *[(OPTIONS, name, 'false') for name in ('UseReplacementTable', 'TwoCapitalsAtStart', 'CapitalAtStartSentence',
                                            'SetInetAttribute', 'ChangeOrdinalNumber', 'ChangeDash',
                                            'AddNonBreakingSpace')],
    ('/org.openoffice.Office.Common/AutoCorrect', 'ReplaceDoubleQuote', 'false'),
    ('/org.openoffice.Office.Common/AutoCorrect', 'ReplaceSingleQuote', 'false'),
    ('/org.openoffice.Office.Writer/AutoFunction/Completion', 'Enable', 'false'),
    ('/org.openoffice.Office.Common/Misc', 'ShowTipOfTheDay', 'false'),
    ('/org.openoffice.Office.Common/Misc', 'FirstRun', 'false'),
]

# Writer tells its text without the blanks that end a paragraph, so the
# engine cannot take back a correction there: Backspace removes the blank.
AT_A_PARAGRAPHS_END = {
    'Backspace after a correction': 'xatova',
    'Backspace after an undone end': 'xat ',
}
# What Backspace after a blank does, typed after the table.
AFTER_A_BLANK = [
    ('Backspace after a right word and its blank', ['bir havas ', ('BackSpace',), 'i '], 'bir havasi '),
    ('Backspace after a correction, then a word', ['hato ', ('BackSpace',), 'va '], 'xatova '),
    ('Backspace after a correction', ['bir hato ', ('BackSpace',)], 'bir xato'),
    ('Backspace after a comma', ['bir havas, ', ('BackSpace',), ('BackSpace',), 'i '], 'bir havasi '),
    ('Backspace inside a later word', ['bir havas hatx', ('BackSpace',), 'o '], 'bir havas xato '),
]


def profile(folder):
    os.makedirs(os.path.join(folder, 'user'), exist_ok=True)
    items = ''.join('<item oor:path="%s"><prop oor:name="%s" oor:op="fuse"><value>%s</value></prop></item>\n'
                    % (path, name, value) for path, name, value in SETTINGS)
    with open(os.path.join(folder, 'user', 'registrymodifications.xcu'), 'w', encoding='utf-8') as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<oor:items xmlns:oor="http://openoffice.org/2001/registry"'
                  ' xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n'
                  + items + '</oor:items>\n')


class Writer(ClientTest):
    def document(self, pipe):
        """The text of Writer's document, once Writer answers over its pipe."""
        context = uno.getComponentContext()
        resolver = context.ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', context)

        def connect():
            try:
                return resolver.resolve('uno:pipe,name=%s;urp;StarOffice.ComponentContext' % pipe)
            except NoConnectException:
                return None

        office = wait_for(connect, 'Writer to answer over UNO', timeout=60)
        desktop = office.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', office)
        documents = []

        def text():
            if not documents:
                component = desktop.getCurrentComponent()
                if component is None or not component.supportsService('com.sun.star.text.TextDocument'):
                    return ''
                documents.append(component)
            return documents[0].getText().getString()
        return text

    def test_writer(self):
        home = self.session.home
        profile(os.path.join(home, 'office'))
        pipe = 'lumvarda-' + os.path.basename(home)
        self.session.start(['soffice', '--writer', '--norestore', '--nologo', '--nolockcheck',
                            '-env:UserInstallation=file://' + os.path.join(home, 'office'),
                            '--accept=pipe,name=%s;urp;' % pipe], env=dict(self.session.env, SAL_USE_VCLPLUGIN='gtk3'))
        text = self.document(pipe)
        text = self.client('writer', None, title='LibreOffice Writer$', text=text)
        self.type_cases('writer', text, [(title, typed, AT_A_PARAGRAPHS_END.get(title, expected))
                                         for title, typed, expected in CASES] + AFTER_A_BLANK)


if __name__ == '__main__':
    ClientTest.BUILD = sys.argv[1]
    unittest.main(argv=[sys.argv[0], '-v', *sys.argv[2:]])
