#!/usr/bin/env python3
"""What the browser extension costs: its size, and the time of one key, in the WebAssembly
core alone (node) and in the page (Chromium and Firefox headless, the extension's keydown
listener as the page's own listeners around it see it).

    bench/browser_bench.py BUILD_FOLDER     (e.g. build/default)"""

import glob
import json
import os
import statistics
import subprocess
import sys
import uuid

here = os.path.dirname(os.path.abspath(__file__))
tests = os.path.join(here, "..", "tests", "browser")
sys.path.insert(0, tests)
import pages  # noqa: E402
from cdp import Chromium, Page  # noqa: E402
from marionette import Firefox  # noqa: E402

LINES = os.path.join(tests, "data", "corpus-lines.txt")

CORE = r"""
const fs = require('fs'), path = require('path'), vm = require('vm');
const [folder, file] = process.argv.slice(1);
vm.runInThisContext(fs.readFileSync(path.join(folder, 'core.js'), 'utf8'));
const lines = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l);
LumvardaCore.load(fs.readFileSync(path.join(folder, 'lumvarda-core.wasm'))).then((core) => {
    const { Keys } = LumvardaCore;
    let keys = 0, ends = 0, endTime = 0n;
    const started = process.hrtime.bigint();
    for (let round = 0; round < 50; ++round) {
        for (const line of lines) {
            core.reset();
            let field = '';
            for (const c of line) {
                const begin = process.hrtime.bigint();
                const { dropKey, edit } = core.press(field.slice(-512), Keys.Character, c, false);
                const took = process.hrtime.bigint() - begin;
                if (!/[\p{L}\p{N}'`ʻʼ‘’_-]/u.test(c)) { ++ends; endTime += took; }
                if (edit) {
                    const base = Math.max(0, field.length - 512);
                    field = field.slice(0, base + edit.start) + edit.text + field.slice(base + edit.end);
                }
                if (!dropKey) field += c;
                ++keys;
            }
        }
    }
    const total = Number(process.hrtime.bigint() - started);
    console.log(`core, a key: ${(total / keys / 1000).toFixed(2)} µs on average over ${keys} keys; a key that ends a word: ${(Number(endTime) / ends / 1000).toFixed(2)} µs (${ends} keys)`);
    const text = lines.join('\n') + '\n';
    for (const size of [1e3, 1e4, 1e5, 1e6]) {
        const big = text.repeat(Math.ceil(size / text.length)).slice(0, size);
        const rounds = Math.max(3, Math.round(2e6 / size));
        const begin = process.hrtime.bigint();
        let found = 0;
        for (let i = 0; i < rounds; ++i) found = core.check(big).length;
        const each = Number(process.hrtime.bigint() - begin) / rounds / 1e6;
        console.log(`core, marks of a field of ${size / 1000} kB (${found} wrong words): ${each.toFixed(3)} ms`);
    }
});
"""


def sizes(build):
    folder = os.path.join(build, "browser-extension")
    files = sorted(f for f in glob.glob(os.path.join(folder, "**"), recursive=True) if os.path.isfile(f))
    total = sum(os.path.getsize(f) for f in files)
    print(f"unpacked extension: {total:,} bytes in {len(files)} files")
    for f in files:
        print(f"  {os.path.getsize(f):>9,}  {os.path.relpath(f, folder)}")
    for zip_file in glob.glob(os.path.join(build, "lumvarda-browser-extension-*.zip")):
        print(f"zip for the stores: {os.path.getsize(zip_file):,} bytes ({os.path.basename(zip_file)})")
    return folder


TYPED = " ".join(line for line in open(LINES, encoding="utf-8").read().split("\n") if line)[:1500]


def report(browser, spent):
    spent = [t * 1000 for t in spent]
    print(f"{browser}, the extension's keydown listener: {statistics.mean(spent):.1f} µs on average over "
          f"{len(spent)} keys, {statistics.median(spent):.0f} µs median, {max(spent):.0f} µs at most "
          f"(the page's clock has a coarse grain: the mean is the figure)")


def in_chromium(folder, server):
    browser = Chromium(folder)
    try:
        page = Page(browser)
        page.navigate(f"{server.url}/timed.html")
        page.evaluate(pages.until("document.documentElement.dataset.lumvarda === 'on'"))
        page.evaluate("document.getElementById('textarea').focus()")
        page.type(TYPED)
        report("chromium", page.evaluate("window.spent"))
    finally:
        browser.close()


def in_firefox(folder, server):
    with open(os.path.join(folder, "manifest.json")) as manifest:
        extension_id = json.load(manifest)["browser_specific_settings"]["gecko"]["id"]
    firefox = Firefox(extension_id, str(uuid.uuid4()))
    try:
        firefox.send("Addon:Install", path=os.path.realpath(folder), temporary=True)
        firefox.send("WebDriver:Navigate", url=f"{server.url}/timed.html")
        firefox.evaluate(pages.until("document.documentElement.dataset.lumvarda === 'on'"))
        firefox.evaluate("document.getElementById('textarea').focus()")
        firefox.keys(list(TYPED))
        report("firefox", firefox.evaluate("window.spent"))
    finally:
        firefox.close()


def main():
    build = sys.argv[1]
    folder = sizes(build)
    subprocess.run(["node", "-e", CORE, folder, LINES], check=True)
    server = pages.Server()
    try:
        in_chromium(folder, server)
        in_firefox(folder, server)
    finally:
        server.close()


if __name__ == "__main__":
    main()
