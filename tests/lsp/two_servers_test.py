#!/usr/bin/env python3
"""Two real servers (two editors) on one ignore list: words added by one are
followed by the other, two adds at the same moment keep both words, and a word
broken at a line end is ignored as the word.
Usage: two_servers_test.py LUMVARDA_LOOKUP"""
import json
import os
import subprocess
import sys
import tempfile

URI = 'file:///tmp/matn.txt'
TEXT = 'taxr-\nirlash Muxim xavasni hat\n'


class Server:
    def __init__(self, program, config):
        env = dict(os.environ, XDG_CONFIG_HOME=config)
        self.process = subprocess.Popen([program, '--lsp'], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
        self.next_id = 0
        self.request('initialize', {'capabilities': {}})
        self.notify('initialized', {})
        self.notify('textDocument/didOpen', {'textDocument': {'uri': URI, 'languageId': 'plaintext', 'version': 1,
                                                              'text': TEXT}})
        self.diagnostics = self.published()

    def send(self, message):
        body = json.dumps(dict(message, jsonrpc='2.0')).encode()
        self.process.stdin.write(b'Content-Length: %d\r\n\r\n' % len(body) + body)
        self.process.stdin.flush()

    def read(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError('the server ended')
            if line == b'\r\n':
                break
            if line.lower().startswith(b'content-length:'):
                length = int(line.split(b':')[1])
        return json.loads(self.process.stdout.read(length))

    def notify(self, method, params):
        self.send({'method': method, 'params': params})

    def request(self, method, params):
        self.next_id += 1
        self.send({'id': self.next_id, 'method': method, 'params': params})
        return self.answer(self.next_id)

    def answer(self, wanted):
        while True:
            message = self.read()
            if message.get('method') == 'window/showMessage':
                raise AssertionError(message['params']['message'])
            if message.get('method') == 'textDocument/publishDiagnostics':
                self.diagnostics = message['params']['diagnostics']
            if message.get('id') == wanted:
                return message

    def published(self):
        while True:
            message = self.read()
            if message.get('method') == 'textDocument/publishDiagnostics':
                return message['params']['diagnostics']

    def words(self):
        return sorted(d['message'].split(' ==> ')[0] for d in self.diagnostics)

    def ignore_command(self, word):
        """The command of the "ignore" action for `word`, as the server offers it."""
        for d in self.diagnostics:
            if d['message'].startswith(word + ' ==> '):
                actions = self.request('textDocument/codeAction', {
                    'textDocument': {'uri': URI}, 'range': d['range'],
                    'context': {'diagnostics': [d], 'only': ['refactor']}})['result']
                return actions[0]['command']
        raise AssertionError('no diagnostic for ' + word)

    def ignore(self, word):
        command = self.ignore_command(word)
        self.request('workspace/executeCommand', {'command': command['command'], 'arguments': command['arguments']})

    def close(self):
        self.request('shutdown', None)
        self.notify('exit', None)
        self.process.stdin.close()
        assert self.process.wait(10) == 0


def expect(actual, expected, what):
    if actual != expected:
        raise AssertionError('%s: %r instead of %r' % (what, actual, expected))


def main(program):
    with tempfile.TemporaryDirectory() as config:
        listed = os.path.join(config, 'lumvarda', 'ignore')
        first, second = Server(program, config), Server(program, config)
        expect(first.words(), ['Muxim', 'hat', 'taxr-\nirlash', 'xavasni'], 'the words on opening')

        # The other editor's word is read before this one's is added.
        second.ignore('Muxim')
        first.ignore('xavasni')
        expect(first.words(), ['hat', 'taxr-\nirlash'], 'after the other server ignored Muxim')
        expect(sorted(open(listed).read().split()), ['Muxim', 'xavasni'], 'the list')

        # A word broken at a line end, ignored as the word.
        first.ignore('taxr-\nirlash')
        expect(first.words(), ['hat'], 'after ignoring the broken word')

        # Two adds at the same moment: both kept, each time.
        for trial in range(100):
            os.remove(listed)
            a, b = first.ignore_command('hat'), second.ignore_command('hat')
            first.notify('textDocument/didChange', {'textDocument': {'uri': URI, 'version': 2 + trial},
                                                    'contentChanges': [{'text': TEXT}]})
            first.published()
            letters = chr(97 + trial % 26) + chr(97 + trial // 26)
            one, two = 'bir' + letters, 'ikki' + letters
            first.send({'id': 1000, 'method': 'workspace/executeCommand',
                        'params': {'command': a['command'], 'arguments': [one]}})
            second.send({'id': 1000, 'method': 'workspace/executeCommand',
                         'params': {'command': b['command'], 'arguments': [two]}})
            first.answer(1000)
            second.answer(1000)
            expect(sorted(open(listed).read().split()), sorted([one, two]), 'trial %d' % trial)
        first.close()
        second.close()
    print('two_servers_test: passed')


if __name__ == '__main__':
    main(sys.argv[1])
