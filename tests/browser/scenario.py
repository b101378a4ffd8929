"""What both browsers' tests do with the extension, through a driver that types, clicks,
runs a script in the page and navigates: the table of typed texts in each kind of field,
text loaded and pasted (marked, fixed and ignored from its marks), and the popup."""

import json
import sys

import cases
import pages


class Results:
    def __init__(self, browser):
        self.browser = browser
        self.failures = []

    def check(self, what, got, expected):
        verdict = "ok" if got == expected else "FAILED"
        print(f"{verdict:6} {self.browser:8} {what} -> {got!r}", flush=True)
        if got != expected:
            self.failures.append(f"{what}: {got!r}, expected {expected!r}")


def type_keys(driver, keys):
    for character in keys:
        if character == cases.CTRL_ENTER:
            driver.key("\n", ctrl=True)
        else:
            driver.key(character)


def wrong_in(field, count):
    return pages.until(f"document.getElementById({json.dumps(field)}).dataset.lumvardaWrong === '{count}'",
                       f"document.getElementById({json.dumps(field)}).dataset.lumvardaWrong")


def typed(driver, results, table, page):
    for name, fields, keys, expected in table:
        for field in fields:
            driver.evaluate(pages.reset(field))
            type_keys(driver, keys)
            # A core in the extension's background answers after the key: its edit is awaited.
            got = driver.evaluate(pages.settled(pages.read(field)))
            results.check(f"{page:7} {field:9} {name}: {keys!r}", got, expected)


def run(driver, server, results):
    driver.navigate(f"{server.url}/fields.html?strict")
    driver.evaluate(pages.until("document.documentElement.dataset.lumvarda === 'on'"))
    typed(driver, results, cases.STRICT, "strict")
    driver.evaluate(wrong_in("loaded", 3))
    results.check("strict  loaded    3 wrong words marked", True, True)

    driver.navigate(f"{server.url}/fields.html")
    driver.evaluate(pages.until("document.documentElement.dataset.lumvarda === 'on'"))
    typed(driver, results, cases.TYPED, "fields")

    # The page's own listeners saw the correction as typed text.
    driver.evaluate(pages.reset("textarea"))
    driver.type("xavas ")
    seen = driver.evaluate("window.seen")
    results.check("textarea  the page's input listener saw the correction",
                  {"id": "textarea", "type": "insertText", "data": "havas"} in seen, True)

    # Loaded text is marked, in a textarea and in an editable element, and fixed from a mark there.
    driver.evaluate(wrong_in("loaded", 3))
    results.check("loaded    3 wrong words marked", True, True)
    driver.evaluate(wrong_in("loaded-editable", 2))
    driver.click(*driver.evaluate(pages.word_centre("loaded-editable", "xamma")))
    driver.evaluate(pages.until(f"{pages.MARKS}.querySelector('.bubble [data-action=fix]').textContent === 'hamma'",
                                f"{pages.MARKS}.innerHTML"))
    driver.click(*driver.evaluate(pages.button_centre("fix")))
    driver.evaluate(wrong_in("loaded-editable", 1))
    results.check("editable  a loaded word fixed from its mark", driver.evaluate(pages.read("loaded-editable")),
                  "Bu xavas emas, lekin hamma narsa joyida.")

    # Pasted text: marked, one word fixed from its mark, the other ignored.
    driver.evaluate(pages.reset("textarea"))
    driver.paste(cases.PASTED)
    driver.evaluate(wrong_in("textarea", len(cases.PASTED_WRONG)))
    pasted_as = driver.evaluate("window.seen.map((e) => e.type).join()")
    driver.click(*driver.evaluate(pages.mark_centre("textarea", 0)))
    driver.evaluate(pages.until(f"{pages.MARKS}.querySelector('.bubble [data-action=fix]').textContent === 'havas'",
                                f"{pages.MARKS}.innerHTML"))
    driver.click(*driver.evaluate(pages.button_centre("fix")))
    driver.evaluate(wrong_in("textarea", 1))
    driver.click(*driver.evaluate(pages.mark_centre("textarea", 0)))
    driver.evaluate(pages.until(f"{pages.MARKS}.querySelector('.bubble [data-action=ignore]') !== null"))
    driver.click(*driver.evaluate(pages.button_centre("ignore")))
    driver.evaluate(wrong_in("textarea", 0))
    results.check(f"textarea  pasted ({pasted_as}), one fixed, one ignored", driver.evaluate(pages.read("textarea")),
                  cases.PASTED_FIXED)
    # The ignored word is left as one types it too.
    driver.evaluate(pages.reset("input"))
    driver.type("xozir ")
    results.check("input     an ignored word typed", driver.evaluate(pages.read("input")), "xozir ")

    # The popup, opened as a page of its own.
    driver.navigate(driver.popup_url)
    driver.evaluate(pages.until("'ready' in document.documentElement.dataset"))
    for word, expected in cases.POPUP:
        driver.evaluate("document.getElementById('word').focus()")
        driver.type(word + "\n")
        results.check(f"popup     {word!r}", driver.evaluate("document.getElementById('answer').textContent"), expected)

    # The site switched off (what the popup's switch stores): nothing is set right there, until it is on again.
    site = server.url.split("//", 1)[1]
    switch = "(globalThis.browser ?? chrome).storage.local.set({{ offSites: {} }}).then(() => true)"
    driver.evaluate(switch.format(json.dumps([site])))
    driver.navigate(f"{server.url}/fields.html")
    driver.evaluate(pages.until("document.documentElement.dataset.lumvarda === 'off'"))
    driver.evaluate(pages.reset("textarea"))
    driver.type("xavas ")
    results.check("off       typed on a site switched off", driver.evaluate(pages.read("textarea")), "xavas ")
    driver.navigate(driver.popup_url)
    driver.evaluate(switch.format("[]"))
    driver.navigate(f"{server.url}/fields.html")
    driver.evaluate(pages.until("document.documentElement.dataset.lumvarda === 'on'"))
    driver.evaluate(pages.reset("textarea"))
    driver.type("xavas ")
    results.check("on        typed on the site switched on again", driver.evaluate(pages.read("textarea")), "havas ")


def main(name, start):
    """Runs the scenario in a browser that `start()` opens: it returns the driver and what
    closes the browser. Prints each check; the exit status says whether all held."""
    server = pages.Server()
    results = Results(name)
    driver, close = start()
    try:
        run(driver, server, results)
    finally:
        close()
        server.close()
    for failure in results.failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if results.failures else 0
