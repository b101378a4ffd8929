"""Chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe):
no port, no network. Messages are JSON, each ended by a NUL byte."""

import json
import os
import subprocess
import tempfile


class Chromium:
    def __init__(self, extension, timeout=60):
        self.timeout = timeout
        self.profile = tempfile.TemporaryDirectory(prefix="lumvarda-chromium-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        arguments = [
            os.environ.get("CHROMIUM", "chromium"), "--headless=new", "--remote-debugging-pipe",
            f"--user-data-dir={self.profile.name}", f"--load-extension={extension}",
            f"--disable-extensions-except={extension}", "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-features=Translate,MediaRouter,OptimizationHints", "--window-size=1000,800", "about:blank",
        ]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")

        def hand_pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(arguments, pass_fds=(3, 4), preexec_fn=hand_pipes,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self._events = []

    def close(self):
        try:
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        self.profile.cleanup()

    def _read_message(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, session=None, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message()
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self._events.append(reply)

    def wait_event(self, method, session=None):
        """The next event `method` (of `session`), however long the browser takes to send it;
        the test's overall timeout (ctest) bounds it."""
        while True:
            for i, event in enumerate(self._events):
                if event.get("method") == method and (session is None or event.get("sessionId") == session):
                    return self._events.pop(i)
            self._events.append(self._read_message())


class Page:
    """One tab, attached in flat mode."""

    def __init__(self, browser):
        self.browser = browser
        targets = browser.send("Target.getTargets")["targetInfos"]
        target = next(t for t in targets if t["type"] == "page")
        self.target = target["targetId"]
        self.session = browser.send("Target.attachToTarget", targetId=self.target, flatten=True)["sessionId"]
        self.send("Page.enable")
        self.send("Page.setLifecycleEventsEnabled", enabled=True)
        self.send("Runtime.enable")

    def send(self, method, **params):
        return self.browser.send(method, self.session, **params)

    def navigate(self, url):
        loader = self.send("Page.navigate", url=url)["loaderId"]
        while True:
            event = self.browser.wait_event("Page.lifecycleEvent", self.session)
            if event["params"]["loaderId"] == loader and event["params"]["name"] == "load":
                return

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    # Keys as a keyboard sends them: a key down that types its text, a key up.
    SPECIAL = {"\b": ("Backspace", 8), "\n": ("Enter", 13)}

    def key(self, character, modifiers=0):
        if character in self.SPECIAL:
            name, code = self.SPECIAL[character]
            down = {"key": name, "code": name, "windowsVirtualKeyCode": code}
            if name == "Enter" and not modifiers:
                down["text"] = "\r"
        else:
            down = {"key": character, "text": character}
            if character.isascii() and character.isalpha():
                down["code"] = f"Key{character.upper()}"
                down["windowsVirtualKeyCode"] = ord(character.upper())
            elif character == " ":
                down.update(code="Space", windowsVirtualKeyCode=32)
        kind = "keyDown" if "text" in down else "rawKeyDown"
        self.send("Input.dispatchKeyEvent", type=kind, modifiers=modifiers, **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", modifiers=modifiers,
                  **{k: v for k, v in down.items() if k != "text"})

    def type(self, text):
        for character in text:
            self.key(character)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
