"""Chromium's DevTools protocol over --remote-debugging-pipe (its fds 3 and 4)."""
import json
import os


class DevToolsPipe:
    """The two pipes to give Chromium, then one session on its first page."""

    def __init__(self):
        self.to_browser_read, self.to_browser = os.pipe()
        self.from_browser, self.from_browser_write = os.pipe()
        self.next_id = 0
        self.buffer = b''
        self.session = None

    def child_fds(self):
        """For Popen's preexec_fn: the browser reads fd 3 and writes fd 4."""
        os.dup2(self.to_browser_read, 3)
        os.dup2(self.from_browser_write, 4)

    def started(self):
        os.close(self.to_browser_read)
        os.close(self.from_browser_write)

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params}
        if session:
            message['sessionId'] = session
        os.write(self.to_browser, json.dumps(message).encode('utf-8') + b'\0')
        while True:
            while b'\0' not in self.buffer:
                chunk = os.read(self.from_browser, 65536)
                if not chunk:
                    raise AssertionError('Chromium closed its DevTools pipe')
                self.buffer += chunk
            reply, _, self.buffer = self.buffer.partition(b'\0')
            reply = json.loads(reply)
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise AssertionError('%s: %s' % (method, reply['error']))
                return reply['result']

    def page_session(self):
        for target in self.call('Target.getTargets')['targetInfos']:
            if target['type'] == 'page':
                return self.call('Target.attachToTarget', targetId=target['targetId'], flatten=True)['sessionId']
        return None

    def evaluate(self, expression):
        self.session = self.session or self.page_session()
        if self.session is None:
            return None
        result = self.call('Runtime.evaluate', self.session, expression=expression, returnByValue=True)
        return result['result'].get('value')

    def close(self):
        for fd in (self.to_browser, self.from_browser):
            os.close(fd)
