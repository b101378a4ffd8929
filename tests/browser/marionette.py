"""Firefox ESR driven over Marionette, its own remote protocol, on a port of the system's
choosing (Firefox writes it into the profile): the extension installed as a temporary
add-on, keys and clicks as WebDriver actions, which Firefox turns into real events."""

import ctypes
import json
import os
import select
import socket
import subprocess
import tempfile

# WebDriver's key values.
KEYS = {"\b": "\ue003", "\n": "\ue007"}
CONTROL = "\ue009"

# Nothing of Firefox's own goes to the network, and no first-run page stands in the way.
PREFERENCES = {
    "marionette.port": 0,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.newtabpage.enabled": False,
    "services.settings.server": "http://127.0.0.1:1/",
    "extensions.autoDisableScopes": 0,
}


class Firefox:
    def __init__(self, extension_id, uuid):
        self.profile = tempfile.TemporaryDirectory(prefix="lumvarda-firefox-")
        preferences = dict(PREFERENCES)
        # The extension's pages at a known address.
        preferences["extensions.webextensions.uuids"] = json.dumps({extension_id: uuid})
        with open(os.path.join(self.profile.name, "user.js"), "w") as out:
            for name, value in preferences.items():
                out.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            [os.environ.get("FIREFOX", "firefox-esr"), "--headless", "--marionette", "--remote-allow-system-access",
             "--no-remote",
             "--profile", self.profile.name, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env={**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1"})
        self.socket = socket.create_connection(("127.0.0.1", self._port()))
        self._buffer = b""
        self._next_id = 0
        self._read()  # the server's greeting
        self.send("WebDriver:NewSession", capabilities={"alwaysMatch": {"acceptInsecureCerts": True}})

    def _port(self):
        """The port, once Firefox has written it: waits on the profile folder's changes (inotify)."""
        path = os.path.join(self.profile.name, "MarionetteActivePort")
        watcher = _Inotify(self.profile.name)
        try:
            while not os.path.exists(path) or not open(path).read().strip():
                if self.process.poll() is not None:
                    raise RuntimeError("Firefox ended before it listened")
                select.select([watcher.fd], [], [], 1.0)
                watcher.drain()
            return int(open(path).read().strip())
        finally:
            watcher.close()

    def _read(self):
        while b":" not in self._buffer:
            self._buffer += self._receive()
        length, rest = self._buffer.split(b":", 1)
        while len(rest) < int(length):
            rest += self._receive()
        message, self._buffer = rest[:int(length)], rest[int(length):]
        return json.loads(message)

    def _receive(self):
        chunk = self.socket.recv(1 << 16)
        if not chunk:
            raise RuntimeError("Firefox closed its Marionette connection")
        return chunk

    def send(self, command, **params):
        self._next_id += 1
        body = json.dumps([0, self._next_id, command, params]).encode()
        self.socket.sendall(str(len(body)).encode() + b":" + body)
        while True:
            reply = self._read()
            if reply[0] == 1 and reply[1] == self._next_id:
                if reply[2]:
                    raise RuntimeError(f"{command}: {reply[2]}")
                return reply[3]

    def close(self):
        try:
            self.send("Marionette:Quit")
        except Exception:
            pass
        self.socket.close()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.profile.cleanup()

    def evaluate(self, script):
        return self.send("WebDriver:ExecuteScript", script=f"return {script};", args=[])["value"]

    def keys(self, values):
        actions = []
        for value in values:
            actions += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        self.send("WebDriver:PerformActions", actions=[{"type": "key", "id": "keyboard", "actions": actions}])

    def chord(self, modifier, value):
        actions = [{"type": "keyDown", "value": modifier}, {"type": "keyDown", "value": value},
                   {"type": "keyUp", "value": value}, {"type": "keyUp", "value": modifier}]
        self.send("WebDriver:PerformActions", actions=[{"type": "key", "id": "keyboard", "actions": actions}])

    def click(self, x, y):
        self.send("WebDriver:PerformActions", actions=[{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
                        {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}])
        self.send("WebDriver:ReleaseActions")


class _Inotify:
    """The changes of one folder, as a file descriptor to wait on."""

    def __init__(self, folder):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        # IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE
        libc.inotify_add_watch(self.fd, folder.encode(), 0x8 | 0x80 | 0x100)

    def drain(self):
        try:
            while os.read(self.fd, 4096):
                pass
        except BlockingIOError:
            pass

    def close(self):
        os.close(self.fd)
