#!/usr/bin/env python3
"""The extension end to end in Debian's Chromium, headless, driven over the DevTools protocol
on a pipe: keys as a keyboard sends them, clicks, a paste from the clipboard.

    chromium_test.py EXTENSION_FOLDER"""

import hashlib
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenario  # noqa: E402
from cdp import Chromium, Page  # noqa: E402


def extension_id(folder):
    """Chromium's id of an unpacked extension: its folder's path, hashed, in the letters a-p."""
    digest = hashlib.sha256(os.path.realpath(folder).encode()).hexdigest()[:32]
    return "".join(chr(ord("a") + int(c, 16)) for c in digest)


class Driver:
    def __init__(self, page, folder):
        self.page = page
        self.popup_url = f"chrome-extension://{extension_id(folder)}/popup.html"
        # A headless window has no focus of its own, and the clipboard is only for a focused page.
        page.send("Emulation.setFocusEmulationEnabled", enabled=True)
        page.send("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])

    def navigate(self, url):
        self.page.navigate(url)

    def evaluate(self, script):
        return self.page.evaluate(script)

    def key(self, character, ctrl=False):
        self.page.key(character, modifiers=2 if ctrl else 0)

    def type(self, text):
        self.page.type(text)

    def click(self, x, y):
        self.page.click(x, y)

    def paste(self, text):
        self.page.evaluate(f"navigator.clipboard.writeText({json.dumps(text)})")
        for kind in ("rawKeyDown", "keyUp"):
            self.page.send("Input.dispatchKeyEvent", type=kind, key="v", code="KeyV", windowsVirtualKeyCode=86,
                           modifiers=2, commands=["paste"] if kind == "rawKeyDown" else [])


def main():
    folder = sys.argv[1]

    def start():
        browser = Chromium(folder)
        try:
            return Driver(Page(browser), folder), browser.close
        except BaseException:
            browser.close()
            raise

    return scenario.main("chromium", start)


if __name__ == "__main__":
    sys.exit(main())
