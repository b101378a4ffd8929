#!/usr/bin/env python3
"""The extension end to end in Debian's Chromium (headless, the DevTools protocol on a pipe):
typed key by key into each kind of field, a pasted text marked and fixed, the popup's answers.

    chromium_test.py EXTENSION_FOLDER"""

import base64
import hashlib
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cases  # noqa: E402
import pages  # noqa: E402
from cdp import Chromium, Page  # noqa: E402


def extension_id(folder):
    """Chromium's id of an unpacked extension: its folder's path, hashed, in the letters a-p."""
    digest = hashlib.sha256(os.path.realpath(folder).encode()).hexdigest()[:32]
    return "".join(chr(ord("a") + int(c, 16)) for c in digest)


def type_keys(page, keys):
    for character in keys:
        if character == cases.CTRL_ENTER:
            page.key("\n", modifiers=2)
        else:
            page.key(character)


def main():
    folder = sys.argv[1]
    server = pages.Server()
    browser = Chromium(folder)
    failures = []
    try:
        page = Page(browser)
        page.navigate(f"{server.url}/fields.html")
        page.evaluate(pages.until("document.documentElement.dataset.lumvarda === 'on'"))

        for name, fields, keys, expected in cases.TYPED:
            for field in fields:
                page.evaluate(pages.reset(field))
                type_keys(page, keys)
                got = page.evaluate(pages.read(field))
                verdict = "ok" if got == expected else "FAILED"
                print(f"{verdict:6} {field:9} {name}: {keys!r} -> {got!r}")
                if got != expected:
                    failures.append(f"{field}, {name}: {got!r}, expected {expected!r}")

        # The page's own listeners saw the correction as typed text.
        page.evaluate(pages.reset("textarea"))
        page.type("xavas ")
        seen = page.evaluate("window.seen")
        if {"id": "textarea", "type": "insertText", "data": "havas"} not in seen:
            failures.append(f"the page's input listener did not see the correction: {seen}")

        # Loaded text is marked.
        page.evaluate(pages.until("document.getElementById('loaded').dataset.lumvardaWrong === '3'"))
        print("ok     loaded    3 wrong words marked")

        # Pasted text: marked, one word fixed from its mark, the other ignored.
        page.evaluate(pages.reset("textarea"))
        # A headless window has no focus of its own, and the clipboard is only for a focused page.
        page.send("Emulation.setFocusEmulationEnabled", enabled=True)
        page.send("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        page.evaluate(f"navigator.clipboard.writeText({json.dumps(cases.PASTED)})")
        page.send("Input.dispatchKeyEvent", type="rawKeyDown", key="v", code="KeyV", windowsVirtualKeyCode=86,
                  modifiers=2, commands=["paste"])
        page.send("Input.dispatchKeyEvent", type="keyUp", key="v", code="KeyV", windowsVirtualKeyCode=86, modifiers=2)
        page.evaluate(pages.until("document.getElementById('textarea').dataset.lumvardaWrong === '2'"))
        pasted_as = page.evaluate("window.seen.map((e) => e.type)")
        page.click(*page.evaluate(pages.mark_centre("textarea", 0)))
        page.evaluate(pages.until(f"{pages.MARKS}.querySelector('.bubble [data-action=fix]').textContent === 'havas'",
                                  f"{pages.MARKS}.innerHTML + document.activeElement.id + document.activeElement.selectionStart"))
        page.click(*page.evaluate(pages.button_centre("fix")))
        page.evaluate(pages.until("document.getElementById('textarea').dataset.lumvardaWrong === '1'"))
        page.click(*page.evaluate(pages.mark_centre("textarea", 0)))
        page.evaluate(pages.until(f"{pages.MARKS}.querySelector('.bubble [data-action=ignore]') !== null"))
        page.click(*page.evaluate(pages.button_centre("ignore")))
        page.evaluate(pages.until("document.getElementById('textarea').dataset.lumvardaWrong === '0'"))
        got = page.evaluate(pages.read("textarea"))
        expected = "Bu havas emas, xozir keldi"
        print(f"{'ok' if got == expected else 'FAILED':6} textarea  pasted ({', '.join(pasted_as)}), fixed, ignored -> {got!r}")
        if got != expected:
            failures.append(f"pasted text: {got!r}, expected {expected!r}")
        # The ignored word is left as one types it too.
        page.evaluate(pages.reset("input"))
        page.type("xozir ")
        got = page.evaluate(pages.read("input"))
        if got != "xozir ":
            failures.append(f"an ignored word was set right while typing: {got!r}")

        # The popup, opened as a page of its own.
        page.navigate(f"chrome-extension://{extension_id(folder)}/popup.html")
        page.evaluate(pages.until("'ready' in document.documentElement.dataset"))
        for word, expected in cases.POPUP:
            page.evaluate("document.getElementById('word').focus()")
            page.type(word + "\n")
            got = page.evaluate("document.getElementById('answer').textContent")
            print(f"{'ok' if got == expected else 'FAILED':6} popup     {word!r} -> {got!r}")
            if got != expected:
                failures.append(f"popup, {word!r}: {got!r}, expected {expected!r}")
    finally:
        browser.close()
        server.close()
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
