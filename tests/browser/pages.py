"""The test pages, served from 127.0.0.1 on a port of the system's choosing, and the steps
that both browsers' tests take on them."""

import functools
import http.server
import json
import os
import threading

# The marks of a field and the bubble, as the extension draws them (an open shadow root).
MARKS = "document.querySelector('lumvarda-marks')?.shadowRoot"

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")


class Server:
    def __init__(self):
        handler = functools.partial(_QuietHandler, directory=PAGES)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    """A page asked for with "?strict" comes with the rules that many sites send: scripts of its
    own only, and no WebAssembly."""

    def end_headers(self):
        if self.path.endswith("?strict"):
            self.send_header("Content-Security-Policy", "script-src 'self' 'unsafe-inline'")
        super().end_headers()

    def log_message(self, *args):
        pass


def until(condition, show="''"):
    """A script whose promise settles when `condition` (a JavaScript expression) holds: checked
    now and after each change of the page's DOM (the extension's shadow root too). It fails,
    showing `show`, if that has not come after 20 s: a bound for a broken run, not a wait."""
    return f"""new Promise((resolve, reject) => {{
        const holds = () => {{ try {{ return {condition}; }} catch {{ return false; }} }};
        if (holds()) return resolve(true);
        const observer = new MutationObserver(() => {{ if (holds()) {{ observer.disconnect(); resolve(true); }} }});
        const watch = (root) => observer.observe(root, {{ subtree: true, childList: true, attributes: true, characterData: true }});
        watch(document);
        const shadow = {MARKS};
        if (shadow) watch(shadow);
        setTimeout(() => reject(new Error(`not so after 20 s: {condition.replace('`', '')} (${{{show}}})`)), 20000);
    }})"""


def settled(read):
    """`read` (an expression) once the extension has no answer due (a core in its background
    answers each key a moment later)."""
    return f"""new Promise((resolve) => {{
        const due = () => 'lumvardaWaiting' in document.documentElement.dataset;
        if (!due()) return resolve({read});
        const observer = new MutationObserver(() => {{ if (!due()) {{ observer.disconnect(); resolve({read}); }} }});
        observer.observe(document.documentElement, {{ attributes: true }});
    }})"""


def reset(field):
    return f"""(() => {{
        const field = document.getElementById({json.dumps(field)});
        if ('value' in field) field.value = '';
        else if ('model' in field) {{ field.model = ''; field.draw(0); }}
        else field.textContent = '';
        field.focus();
        window.seen = [];
        return true;
    }})()"""


def read(field):
    return f"""(() => {{
        const field = document.getElementById({json.dumps(field)});
        return ('value' in field ? field.value : field.textContent).replaceAll('\\u00a0', ' ');
    }})()"""




def mark_centre(field, index):
    """The middle of a field's `index`th mark: the marks of the copy that lies over the field."""
    return f"""(() => {{
        const over = document.getElementById({json.dumps(field)}).getBoundingClientRect();
        const copy = [...{MARKS}.querySelectorAll('.copy')]
            .find((copy) => Math.abs(copy.getBoundingClientRect().top - over.top) < 1);
        const box = copy.querySelectorAll('span')[{index}].getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2];
    }})()"""


def word_centre(field, word):
    """The middle of the first `word` in an editable element's text."""
    return f"""(() => {{
        const node = [...document.getElementById({json.dumps(field)}).childNodes].find((n) => n.data?.includes({json.dumps(word)}));
        const range = document.createRange();
        const at = node.data.indexOf({json.dumps(word)});
        range.setStart(node, at + 1);
        range.setEnd(node, at + {len(word)} - 1);
        const box = range.getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2];
    }})()"""


def button_centre(action):
    return f"""(() => {{
        const box = {MARKS}.querySelector('.bubble [data-action={action}]').getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2];
    }})()"""
