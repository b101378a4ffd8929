#!/usr/bin/env python3
"""Corpora of real Uzbek text from Debian's packages, and the check measured on them.

    tools/corpus/make-corpus.py [--dir DIR] [--lookup PROGRAM] [--no-build] [--no-speed]
                                [--weigh | --breaks | --against OTHER]

Downloads (apt-get download, into DIR, by default /tmp/lumvarda-corpus) the packages
named below, unpacks them and builds, from the translations they carry:

  latin.txt      the Latin "uz" translations (and CLDR's Latin Uzbek): text whose
                 reports are either errors of the translators or false reports;
  cyrillic.txt   the "uz@cyrillic" translations, CLDR's and glibc's Cyrillic Uzbek,
                 transliterated: x for х and h for ҳ, so that every x and h is right;
  respelled.tsv  each word of cyrillic.txt whose stem the list holds with one x or h
                 of that stem swapped, and the word it was.

Then, with PROGRAM (by default build/default/bin/lumvarda-lookup), it prints the
recall on respelled.tsv, the reports on both texts, and the check's time against
`wc -w` over the texts repeated to about 64 MB; with --against OTHER, only the reports
that PROGRAM and OTHER make differently. The texts themselves are not kept in
the repository. Needs apt-get, dpkg-deb and msgunfmt (gettext).

With --breaks it prints instead the reports on each word of both texts that the check
leaves alone, broken by a hyphen at a line's end at each of its syllables (every report a
false one), and how many of the respelled words, broken so, are still found.

With --weigh it prints instead what the exemptions and the har rule rest on: the
lines where "har" stands before a word that the check takes as qualified by it
(those where "xar" in its place is reported as "har"), the lines where "xar"
stands there, and how often the exempted words and their other spellings occur.
"""

import argparse
import collections
import glob
import html
import os
import re
import statistics
import subprocess
import sys
import time
import zipfile

# Packages of Debian 12 that carry "uz" or "uz@cyrillic" translations.
PACKAGES = """
libgtk-3-common libgtk2.0-common libgtk-4-common at-spi2-common libsoup-3.0-common libsoup2.4-common
libglib2.0-data gnome-desktop3-data iso-codes libgdk-pixbuf2.0-common gedit-common eog evince-common
totem-common gnome-control-center-data nautilus-data gnome-panel-data gnome-menus gnome-system-monitor
gnome-terminal-data libgweather-4-common gucharmap file-roller baobab cheese-common yelp zenity-common
gnome-session-common metacity-common libwnck-3-common gnome-keyring seahorse brasero-common rhythmbox-data
gnome-calculator evolution-common gnome-applets-data libgnomekbd-common libgsf-1-common pidgin-data vinagre
gnome-disk-utility tracker gvfs-common libpeas-common gnome-online-accounts gnome-settings-daemon-common
mate-desktop-common caja-common xfce4-panel libxfce4ui-common thunar-data vlc-l10n evolution-data-server-common
gnome-user-docs aisleriot gnome-mines gnome-sudoku gnome-chess gnome-dictionary gnome-screenshot
gnome-font-viewer sound-juicer network-manager-gnome gnome-shell-common mutter-common glade vino dconf-editor
gnome-backgrounds gnome-characters gnome-maps gnome-weather gnome-clocks gnome-contacts simple-scan
libgtop2-common caribou polkitd gnome-software-common xdg-user-dirs avahi-daemon gdm3 gnote zenity
gstreamer1.0-plugins-base gstreamer1.0-plugins-good libgstreamer1.0-0 locales unicode-cldr-core
libreoffice-l10n-uz firefox-esr-l10n-uz thunderbird-l10n-uz
""".split()

CYRILLIC = {
    "а": "a", "б": "b", "в": "v", "г": "g", "ғ": "gʻ", "д": "d", "ж": "j", "з": "z", "и": "i", "й": "y",
    "к": "k", "қ": "q", "л": "l", "м": "m", "н": "n", "о": "o", "п": "p", "р": "r", "с": "s", "т": "t",
    "у": "u", "ў": "oʻ", "ф": "f", "х": "x", "ҳ": "h", "ц": "s", "ч": "ch", "ш": "sh", "щ": "sh", "ъ": "ʼ",
    "ь": "", "э": "e", "ю": "yu", "я": "ya", "ё": "yo", "ы": "i",
}
VOWELS = set("аеёиоуўэюяaeiou")

WORD = re.compile(r"[A-Za-z]+(?:['`ʻʼ‘’][A-Za-z]+|-[A-Za-z]+)*(?:(?<=[oOgG])['`ʻʼ‘’])?")


def transliterate(text):
    out = []
    for i, c in enumerate(text):
        lower = c.lower()
        if lower == "е":
            before = text[i - 1].lower() if i > 0 else " "
            latin = "ye" if not before.isalpha() or before in VOWELS or before in "ъь" else "e"
        elif lower in CYRILLIC:
            latin = CYRILLIC[lower]
        else:
            out.append(c)
            continue
        if c != lower and latin:
            after = text[i + 1] if i + 1 < len(text) else ""
            latin = latin.upper() if after.isupper() else latin[0].upper() + latin[1:]
        out.append(latin)
    return "".join(out)


def cleaned(text):
    """A translation as prose: no placeholders, mnemonics, markup or escapes."""
    text = re.sub(r"<[^>]{0,80}>", " ", text)
    text = html.unescape(text)
    text = re.sub(r"%(\([^)]*\))?[-+ #0-9.]*[a-zA-Z]", " ", text)
    text = re.sub(r"\{[^}]*\}|\$\{?[A-Za-z_]+\}?", " ", text)
    text = re.sub(r"_(?=\w)|&(?=\w)", "", text)
    return text.replace("\\n", "\n").replace("\\t", " ").replace('\\"', '"')


def messages(mo):
    po = subprocess.run(["msgunfmt", mo], capture_output=True, text=True, errors="replace").stdout
    texts, current, inside = [], [], False
    for line in po.splitlines():
        if line.startswith("msgstr"):
            inside = True
            current = [line[line.index('"') + 1:-1]]
        elif inside and line.startswith('"'):
            current.append(line[1:-1])
        else:
            if inside and current:
                texts.append("".join(current))
            inside, current = False, []
    if inside and current:
        texts.append("".join(current))
    return [cleaned(t) for t in texts if t]


def cldr_texts(xml):
    with open(xml, encoding="utf-8") as f:
        data = f.read()
    return [html.unescape(t) for t in re.findall(r">([^<>]+)<", data) if re.search(r"[^\W\d_]{3}", t)]


def mozilla_texts(xpi):
    """The values of a Mozilla language pack's .ftl, .properties and .dtd files."""
    texts = []
    with zipfile.ZipFile(xpi) as pack:
        for name in pack.namelist():
            if not name.endswith((".ftl", ".properties", ".dtd")):
                continue
            data = pack.read(name).decode("utf-8", errors="replace")
            if name.endswith(".dtd"):
                texts += re.findall(r'<!ENTITY\s+\S+\s+"([^"]*)"', data)
                continue
            for line in data.splitlines():
                m = re.match(r"\s*[\w.-]*\s*=\s*(.+)$", line)
                if m and not line.lstrip().startswith("#"):
                    texts.append(cleaned(m.group(1)))
    return texts


def glibc_texts(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        data = f.read()
    decoded = re.sub(r"<U([0-9A-Fa-f]{4,6})>", lambda m: chr(int(m.group(1), 16)), data)
    return re.findall(r'"([^"]*[\u0400-\u04FF][^"]*)"', decoded)


def build(directory):
    debs = os.path.join(directory, "debs")
    root = os.path.join(directory, "root")
    os.makedirs(debs, exist_ok=True)
    os.makedirs(root, exist_ok=True)
    for package in PACKAGES:
        if not glob.glob(os.path.join(debs, package + "_*.deb")):
            if subprocess.run(["apt-get", "download", package], cwd=debs, capture_output=True).returncode != 0:
                print("not downloaded:", package, file=sys.stderr)
    for deb in sorted(glob.glob(os.path.join(debs, "*.deb"))):
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    latin, cyrillic = [], []
    for mo in sorted(glob.glob(os.path.join(root, "usr/**/uz/LC_MESSAGES/*.mo"), recursive=True)):
        latin += messages(mo)
    for mo in sorted(glob.glob(os.path.join(root, "usr/**/uz@cyrillic/LC_MESSAGES/*.mo"), recursive=True)):
        cyrillic += messages(mo)
    for xpi in sorted(glob.glob(os.path.join(root, "usr/lib/**/langpack-uz@*.xpi"), recursive=True)):
        latin += mozilla_texts(xpi)
    cldr = os.path.join(root, "usr/share/unicode/cldr/common")
    for xml in [cldr + "/main/uz.xml", cldr + "/main/uz_Latn.xml", cldr + "/annotations/uz.xml"]:
        if os.path.exists(xml):
            latin += cldr_texts(xml)
    if os.path.exists(cldr + "/main/uz_Cyrl.xml"):
        cyrillic += cldr_texts(cldr + "/main/uz_Cyrl.xml")
    glibc = os.path.join(root, "usr/share/i18n/locales/uz_UZ@cyrillic")
    if os.path.exists(glibc):
        cyrillic += glibc_texts(glibc)
    with open(os.path.join(directory, "latin.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(t for t in latin if not re.search(r"[\u0400-\u04FF]", t)) + "\n")
    with open(os.path.join(directory, "cyrillic.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(transliterate(t) for t in cyrillic if re.search(r"[\u0400-\u04FF]", t)) + "\n")


def list_words(source):
    """The list's right words (its rows' results in lower case) and its verb stems."""
    with open(os.path.join(source, "src/lookup/WordList.cpp"), encoding="utf-8") as f:
        data = f.read()
    body = data[data.index("Entries[]"):]
    body = body[:body.index("};")]
    right = {}
    for entry in re.findall(r'"([^"]+)"', body):
        if not entry.endswith("*"):
            right[entry.lower()] = entry
    return right


def list_form(word):
    return re.sub(r"[ʻʼ‘’']", "`", word.lower())


def swapped(letter):
    return {"x": "h", "h": "x", "X": "H", "H": "X"}[letter]


def stem_of(form, right):
    """The longest start of `form` that is a right word of the list (or a verb stem), with its entry."""
    for length in range(len(form), 1, -1):
        start = form[:length]
        variants = [start, start + "moq"]
        if length < len(form) and form[length] in "aeiou":
            if start.endswith("g`"):
                variants.append(start[:-2] + "q")
            elif start.endswith("g"):
                variants.append(start[:-1] + "k")
        for variant in variants:
            if variant in right:
                return length, right[variant]
    return 0, ""


def table_endings(source):
    """Every ending of the manual page's table."""
    with open(glob.glob(os.path.join(source, "src/cli/lumvarda-lookup.1*"))[0], encoding="utf-8") as f:
        page = f.read()
    endings = set()
    table = page[page.index("group\tendings\n"):]
    table = table[:table.index("\n.TE\n")]
    for row in re.findall(r"^[a-z-]+\tT\{\n(\\-.*)$", table, re.M):
        endings.update(e.strip()[2:] for e in row.split(","))
    return endings


ENDINGS = set()


def made_of_endings(rest):
    """Whether `rest` is a run of the table's endings, in any order: a word form, not a compound."""
    if not rest:
        return True
    return any(rest.startswith(e) and made_of_endings(rest[len(e):]) for e in ENDINGS if e)


def respell(directory, right):
    counts = collections.Counter()
    with open(os.path.join(directory, "cyrillic.txt"), encoding="utf-8") as f:
        for line in f:
            counts.update(m.group(0) for m in WORD.finditer(line))
    rows = []
    for word, count in sorted(counts.items()):
        form = list_form(word)
        if not re.search(r"[xh]", form):
            continue
        length, entry = stem_of(form, right)
        if length == 0 or not made_of_endings(form[length:]):
            continue
        # The same letters in the written word and the list form, up to the stem's end.
        written_end = len(word) - (len(form) - length) if len(word) == len(form) else None
        if written_end is None:
            continue
        for i in range(written_end):
            # Only a letter that the list's row accepts either way (a capital of its entry).
            if word[i] in "xhXH" and entry[i] in "HX":
                wrong = word[:i] + swapped(word[i]) + word[i + 1:]
                wrong_stem = list_form(wrong)[:length]
                if wrong_stem in right or wrong_stem + "moq" in right:
                    continue  # both spellings are words of the list
                rows.append((wrong, word, count))
    with open(os.path.join(directory, "respelled.tsv"), "w", encoding="utf-8") as f:
        for wrong, word, count in rows:
            f.write(f"{wrong}\t{word}\t{count}\n")
    return rows


def check(program, text):
    result = subprocess.run([program, "--check", "-"], input=text, capture_output=True, text=True)
    findings = []
    for line in result.stdout.splitlines():
        m = re.match(r"-:(\d+):(\d+): (.*) ==> (.*)$", line)
        if m:
            findings.append((int(m.group(1)), m.group(3), m.group(4)))
    return findings


def seconds(command, path):
    runs = []
    for _ in range(5):
        with open(path, "rb") as f:
            start = time.perf_counter()
            subprocess.run(command, stdin=f, stdout=subprocess.DEVNULL, check=False)
            runs.append(time.perf_counter() - start)
    return statistics.median(runs)


def measure(directory, program, source, speed=True):
    right = list_words(source)
    ENDINGS.update(table_endings(source))
    rows = respell(directory, right)
    # Each word form alone on a line.
    findings = check(program, "".join(wrong + "\n" for wrong, _, _ in rows))
    answered = {line: got for line, _, got in findings}
    found = [answered.get(i + 1) == word for i, (_, word, _) in enumerate(rows)]
    print(f"respelled word forms: {len(rows)}, reported with the right answer: {sum(found)} "
          f"({100 * sum(found) / max(len(rows), 1):.1f} %)")
    missed = collections.Counter({wrong: c for (wrong, _, c), ok in zip(rows, found) if not ok})
    print("  missed:", ", ".join(f"{w} ({c})" for w, c in missed.most_common(15)))
    # Each occurrence respelled in its own line of running text.
    variants = collections.defaultdict(list)
    for wrong, word, _ in rows:
        variants[word].append(wrong)
    lines, expected = [], []
    with open(os.path.join(directory, "cyrillic.txt"), encoding="utf-8") as f:
        for line in f.read().splitlines():
            for m in WORD.finditer(line):
                for wrong in variants.get(m.group(0), []):
                    lines.append(line[:m.start()] + wrong + line[m.end():])
                    expected.append((wrong, m.group(0)))
    reported = collections.defaultdict(set)
    for line, wrong, got in check(program, "".join(line + "\n" for line in lines)):
        reported[line].add((wrong, got))
    hits = [pair in reported[i + 1] for i, pair in enumerate(expected)]
    print(f"respelled in running text: {len(expected)}, reported with the right answer: {sum(hits)} "
          f"({100 * sum(hits) / max(len(expected), 1):.1f} %)")
    missed = collections.Counter(wrong for (wrong, _), ok in zip(expected, hits) if not ok)
    print("  missed:", ", ".join(f"{w} ({c})" for w, c in missed.most_common(15)))
    for name in ["cyrillic.txt", "latin.txt"]:
        with open(os.path.join(directory, name), encoding="utf-8") as f:
            text = f.read()
        reports = check(program, text)
        words = sum(1 for _ in WORD.finditer(text))
        print(f"{name}: {words} words, {len(reports)} reports")
        for (wrong, right_word), c in collections.Counter((w, r) for _, w, r in reports).most_common(40):
            print(f"    {c:4} {wrong} ==> {right_word}")
    if not speed:
        return
    big = os.path.join(directory, "big.txt")
    with open(os.path.join(directory, "latin.txt"), "rb") as f:
        latin = f.read()
    with open(os.path.join(directory, "cyrillic.txt"), "rb") as f:
        both = latin + f.read()
    with open(big, "wb") as f:
        f.write(both * max(1, (64 << 20) // len(both)))
    wc = seconds(["wc", "-w"], big)
    lookup = seconds([program, "--check", "-"], big)
    print(f"speed over {os.path.getsize(big) >> 20} MiB: wc -w {wc * 1000:.0f} ms, --check {lookup * 1000:.0f} ms "
          f"({lookup / wc:.2f} x wc -w)")


def compare(directory, program, other, source):
    """What `program` reports that `other` does not, and the reverse: on each text and on the respelled forms."""
    ENDINGS.update(table_endings(source))
    rows = respell(directory, list_words(source))
    texts = {"respelled forms": "".join(wrong + "\n" for wrong, _, _ in rows)}
    for name in ["cyrillic.txt", "latin.txt"]:
        with open(os.path.join(directory, name), encoding="utf-8") as f:
            texts[name] = f.read()
    for name, text in texts.items():
        ours, theirs = (collections.Counter((w, r) for _, w, r in check(p, text)) for p in (program, other))
        for label, more in [("only " + program, ours - theirs), ("only " + other, theirs - ours)]:
            print(f"{name}: {sum(more.values())} reports {label}")
            for (wrong, right_word), c in more.most_common(40):
                print(f"    {c:4} {wrong} ==> {right_word}")


HAR = re.compile(r"(?<![A-Za-z`ʻʼ‘’'-])([Hh])([Aa][Rr])(?![A-Za-z`ʻʼ‘’'-])")


def weigh(directory, program):
    har_lines = xar_lines = 0
    words = collections.Counter()
    for name in ["latin.txt", "cyrillic.txt"]:
        with open(os.path.join(directory, name), encoding="utf-8") as f:
            lines = f.read().splitlines()
        words.update(list_form(m.group(0)) for line in lines for m in WORD.finditer(line))
        xar_lines += len({line for line, wrong, _ in check(program, "".join(l + "\n" for l in lines))
                          if wrong.lower() == "xar"})
        swapped_har = [HAR.sub(lambda m: ("X" if m.group(1) == "H" else "x") + m.group(2), l)
                       for l in lines if HAR.search(l)]
        har_lines += len({line for line, wrong, _ in check(program, "".join(l + "\n" for l in swapped_har))
                          if wrong.lower() == "xar"})
    print(f"har before a word it qualifies: {har_lines} lines; xar there: {xar_lines} lines")
    for word in ["baht", "baxt", "xokim", "hokim"]:
        print(f"  {word}: {words[word]} alone, {sum(c for w, c in words.items() if w.startswith(word))} "
              "as the start of a word")


def syllable_breaks(word):
    """Where a writer may break `word` at a line's end: before the consonant that starts a syllable
    ("ki-tob", "mak-tab"), a letter written with two signs ("sh", "ch", "o`", "g`") kept whole."""
    form = list_form(word)
    if len(form) != len(word) or "-" in word:
        return []
    letters = re.findall(r"sh|ch|[og]`|`|[a-z]", form)
    if "".join(letters) != form:
        return []
    vowel = [letter[0] in "aeiou" and letter != "`" for letter in letters]
    breaks, at = [], 0
    for i, letter in enumerate(letters):
        if 0 < i < len(letters) - 1 and not vowel[i] and vowel[i + 1] and any(vowel[:i]) and letter != "`":
            breaks.append(at)
        at += len(letter)
    return breaks


def breaks(directory, program, source):
    """Each word of both texts that the check leaves alone, broken by a hyphen at a line's end at each of its
    syllable breaks: every report is a false one."""
    counts = collections.Counter()
    for name in ["cyrillic.txt", "latin.txt"]:
        with open(os.path.join(directory, name), encoding="utf-8") as f:
            text = f.read()
        reported = {wrong for _, wrong, _ in check(program, text)}
        counts.update(w for w in (m.group(0) for m in WORD.finditer(text)) if w not in reported)
    cases = [(word, i, c) for word, c in counts.items() if re.search(r"[xhXH]", word) for i in syllable_breaks(word)]
    findings = check(program, "".join(f"{word[:i]}-\n{word[i:]}\n\n" for word, i, _ in cases))
    # Each case takes three lines: the broken word's two and a blank one.
    wrong = collections.Counter()
    for line, _, _ in findings:
        word, i, c = cases[(line - 1) // 3]
        wrong[f"{word[:i]}-{word[i:]}"] += c
    print(f"syllable breaks of right words with x or h: {len(cases)} ({sum(c for _, _, c in cases)} occurrences), "
          f"reported: {len(wrong)} ({sum(wrong.values())} occurrences)")
    for broken, c in wrong.most_common(15):
        print(f"    {c:4} {broken}")
    # And the respelled words, broken so: each should be found as it is whole.
    ENDINGS.update(table_endings(source))
    cases = [(wrong_word, word, i) for wrong_word, word, _ in respell(directory, list_words(source))
             for i in syllable_breaks(wrong_word)]
    answers = {line: right for line, _, right in check(program, "".join(f"{w[:i]}-\n{w[i:]}\n\n" for w, _, i in cases))}
    hits = [answers.get(3 * n + 1, "").replace("-", "") == word for n, (_, word, _) in enumerate(cases)]
    print(f"syllable breaks of respelled words: {len(cases)}, reported with the right answer: {sum(hits)} "
          f"({100 * sum(hits) / max(len(cases), 1):.1f} %)")
    print("  missed:", ", ".join(f"{w[:i]}-{w[i:]}" for (w, _, i), hit in zip(cases, hits) if not hit))


def main():
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default="/tmp/lumvarda-corpus")
    parser.add_argument("--lookup", default=os.path.join(source, "build/default/bin/lumvarda-lookup"))
    parser.add_argument("--no-build", action="store_true", help="measure the corpora built before")
    parser.add_argument("--no-speed", action="store_true", help="leave out the check's time against wc -w")
    parser.add_argument("--against", metavar="OTHER", help="print only what PROGRAM and OTHER report differently")
    parser.add_argument("--weigh", action="store_true", help="what the exemptions and the har rule rest on")
    parser.add_argument("--breaks", action="store_true", help="right words broken at a line's end, reported or not")
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    if not args.no_build:
        build(args.dir)
    if args.against:
        compare(args.dir, args.lookup, args.against, source)
    elif args.weigh:
        weigh(args.dir, args.lookup)
    elif args.breaks:
        breaks(args.dir, args.lookup, source)
    else:
        measure(args.dir, args.lookup, source, speed=not args.no_speed)


if __name__ == "__main__":
    main()
