"""A page for the browsers of lumvarda-ibus's end-to-end tests, served on the loopback.

The page holds a text area that has the focus and a second field. It
posts the text area's value at each change, which the server writes to a
file (so the test reads the browser as it reads the other clients), and it
asks the server for commands, which the test gives: "empty" does as a form
does after sending (blur, value emptied, focus again), "focus" gives the
text area the focus back. The second field's value goes to FILE.other,
the name of the field with the focus to FILE.focus.
"""
import http.server
import json
import os
import queue
import threading

PAGE = '''<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>TITLE</title></head>
<body>
<textarea id="text" autofocus rows="10" cols="60" spellcheck="false" autocomplete="off"></textarea>
<input id="other" spellcheck="false" autocomplete="off"
       style="position: absolute; left: 20px; top: 300px; width: 200px; height: 30px">
<script>
const text = document.getElementById('text');
const other = document.getElementById('other');
let posted = 0;
let last = '';
function post() {
    const values = JSON.stringify({text: text.value, other: other.value, focus: document.activeElement.id});
    last = values;
    fetch('/value?' + ++posted, {method: 'POST', body: values});
}
// An edit may come without an event the page listens to.
setInterval(() => { if (JSON.stringify({text: text.value, other: other.value, focus: document.activeElement.id}) !== last) post(); }, 100);
for (const field of [text, other]) {
    field.addEventListener('input', post);
    field.addEventListener('compositionend', post);
    field.addEventListener('focus', post);
}
async function commands() {
    for (;;) {
        const command = await (await fetch('/command')).text();
        if (command === 'empty') {
            text.blur();
            text.value = '';
            text.focus();
            post();
        } else if (command === 'focus') {
            text.focus();
        }
    }
}
commands();
</script>
</body></html>
'''


def write(path, text):
    with open(path + '.new', 'w', encoding='utf-8') as out:
        out.write(text)
    os.replace(path + '.new', path)


class PageServer:
    """Serves the page on 127.0.0.1 at a port of the system's choice."""

    def __init__(self, title, path):
        self.path = path
        self.commands = queue.Queue()
        self.lock = threading.Lock()
        self.latest = 0
        page = PAGE.replace('TITLE', title).encode('utf-8')
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if self.path == '/command':
                    body = server.commands.get().encode('utf-8')
                else:
                    body = page
                self.send_response(200)
                self.send_header('Content-Type', 'text/html; charset=utf-8')
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def do_POST(self):
                values = json.loads(self.rfile.read(int(self.headers['Content-Length'])))
                number = int(self.path.partition('?')[2])
                # Posts may arrive out of order: the latest values stay.
                with server.lock:
                    if number > server.latest:
                        server.latest = number
                        write(server.path, values['text'])
                        write(server.path + '.other', values['other'])
                        write(server.path + '.focus', values['focus'])
                self.send_response(204)
                self.end_headers()

            def log_message(self, *arguments):
                pass

        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self.httpd.daemon_threads = True
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def command(self, name):
        self.commands.put(name)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
