#!/usr/bin/env python3
"""The extension end to end in Firefox ESR, headless, installed as a temporary add-on and
driven over Marionette: keys and clicks as WebDriver actions, a paste from the clipboard.

    firefox_test.py EXTENSION_FOLDER"""

import json
import os
import sys
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenario  # noqa: E402
from marionette import CONTROL, KEYS, Firefox  # noqa: E402


class Driver:
    def __init__(self, firefox, folder, address):
        self.firefox = firefox
        self.popup_url = f"moz-extension://{address}/popup.html"
        firefox.send("Addon:Install", path=os.path.realpath(folder), temporary=True)

    def navigate(self, url):
        self.firefox.send("WebDriver:Navigate", url=url)

    def evaluate(self, script):
        return self.firefox.evaluate(script)

    def key(self, character, ctrl=False):
        value = KEYS.get(character, character)
        if ctrl:
            self.firefox.chord(CONTROL, value)
        else:
            self.firefox.keys([value])

    def type(self, text):
        self.firefox.keys([KEYS.get(c, c) for c in text])

    def click(self, x, y):
        self.firefox.click(x, y)

    def paste(self, text):
        # The clipboard is the browser's: written from its own side, pasted with Ctrl+V.
        self.firefox.send("Marionette:SetContext", value="chrome")
        try:
            self.firefox.send("WebDriver:ExecuteScript", args=[text], script="""
                Cc['@mozilla.org/widget/clipboardhelper;1'].getService(Ci.nsIClipboardHelper).copyString(arguments[0]);""")
        finally:
            self.firefox.send("Marionette:SetContext", value="content")
        self.firefox.chord(CONTROL, "v")


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, "manifest.json")) as manifest:
        extension_id = json.load(manifest)["browser_specific_settings"]["gecko"]["id"]
    address = str(uuid.uuid4())

    def start():
        firefox = Firefox(extension_id, address)
        try:
            return Driver(firefox, folder, address), firefox.close
        except BaseException:
            firefox.close()
            raise

    return scenario.main("firefox", start)


if __name__ == "__main__":
    sys.exit(main())
