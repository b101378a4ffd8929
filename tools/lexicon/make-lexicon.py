#!/usr/bin/env python3
"""The lexicon of Uzbek x/h words, made from the Cyrillic text of Debian's installed packages.

    tools/lexicon/make-lexicon.py --lookup PROGRAM --output LEXICON [--evidence TSV] [--dropped TSV]
                                  [--without SOURCE]

Uzbek's Cyrillic alphabet tells х (x) from ҳ (h), so each Cyrillic word with either
letter is evidence for the Latin spelling of that word. The sources, each read from
the packages named in SOURCES:

  hunspell     hunspell-uz's Cyrillic word list (GPL-2+)
  tesseract    tesseract-ocr-uzb-cyrl's word list, read with combine_tessdata and
               dawg2wordlist (Apache-2.0; gathered from the web, noisy)
  catalogues   the uz@cyrillic translations of the packages in CATALOGUES (their licences)
  locales      CLDR's Cyrillic Uzbek (Unicode licence) and glibc's uz_UZ@cyrillic locale

Each Cyrillic word is written in the list's letters (х as x, ҳ as h, ў as o`, ...).
Spellings that differ at their x and h only are one word, and the forms of a word (its
stem with the endings of src/words/LexiconEndings.cpp) agree with each other. Of the
spellings of a word, one counts where two independent sources hold it and none holds
another, or more sources than hold another, or where hunspell-uz alone holds it and no
source another (not for a name); only with hunspell-uz or a catalogue among its sources
(the others write a foreign H with х, as Russian does: "xausa"). Two spellings that both
count are two words, never reported, as are the pairs of PAIRS; a name that the sources
spell either way is left out. The rows (PROGRAM, lumvarda-lookup built without a lexicon,
asked about every spelling) overrule every source: what they hold whole, or read as a stem
of theirs with endings, is theirs, but for a name, which is a word of its own (Honda is no
xon + da): corrected where two sources hold it, kept as right where one does. Forms with
the surname endings -ov, -ova, -yev, -yeva, compounds with -xona and -xo`r, and be-/bo-
are read by the tools, as endings are.

Writes LEXICON (src/words/include/Lexicon.h says its form), the evidence for each spelling kept (--evidence) and the table of what
was dropped and why (--dropped). Needs Debian's python3, dpkg, msgunfmt (gettext),
combine_tessdata and dawg2wordlist (tesseract-ocr).
"""

import argparse
import collections
import importlib.util
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("corpus", os.path.join(HERE, "..", "corpus", "make-corpus.py"))
corpus = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(corpus)

HUNSPELL = "/usr/share/hunspell/uz_UZ.dic"
TESSDATA = "/usr/share/tesseract-ocr/5/tessdata/uzb_cyrl.traineddata"
CLDR = "/usr/share/unicode/cldr/common/main/uz_Cyrl.xml"
GLIBC = "/usr/share/i18n/locales/uz_UZ@cyrillic"
# The packages whose uz@cyrillic catalogues are read: translation data alone, with
# no dependencies of their own worth installing on a build machine.
CATALOGUES = """
at-spi2-common libgdk-pixbuf2.0-common libgtk-3-common libgtk-4-common libgtk2.0-common
libsoup-3.0-common libsoup2.4-common gnome-desktop3-data gnome-control-center-data gnome-menus
gnome-session-common gnome-shell-common nautilus-data
""".split()
SOURCES = {
    "hunspell": ("hunspell-uz", "GPL-2+"),
    "tesseract": ("tesseract-ocr-uzb-cyrl", "Apache-2.0"),
    "catalogues": (" ".join(CATALOGUES), "LGPL-2+ and GPL-2+, as each package says"),
    "locales": ("unicode-cldr-core locales", "Unicode-DFS-2016 and LGPL-2.1+"),
}

# Pairs whose two spellings are both words: never reported, whatever a source says.
PAIRS = [("hil", "xil"), ("hol", "xol"), ("hush", "xush"), ("shoh", "shox")]

# A Cyrillic word as the sources write it: Uzbek's letters (and Russian's, which
# loanwords keep), perhaps hyphenated; in lower case, capitalised or in capitals.
CYRILLIC_WORD = re.compile(r"[а-яёўқғҳ]+(?:-[а-яёўқғҳ]+)*", re.I)
LIST_LETTERS = re.compile(r"[a-z`-]+")


def decisive(form, i):
    """Whether the letter at i is one the list decides between: any x, an h but that of sh and ch."""
    return form[i] == "x" or (form[i] == "h" and (i == 0 or form[i - 1] not in "sc"))


def key_of(form):
    return "".join("*" if decisive(form, i) else c for i, c in enumerate(form))


def case_of(word):
    """'lower', 'name' (capitalised) or 'caps'; None for a mixed case that no writer uses."""
    letters = word.replace("-", "")
    if letters.islower():
        return "lower"
    if letters.isupper():
        return "caps" if len(letters) > 1 else "name"
    parts = word.split("-")
    if all(p[:1].isupper() and (p[1:].islower() or not p[1:]) for p in parts if p):
        return "name"
    return None


def cyrillic_words(texts):
    words = collections.Counter()
    for text in texts:
        for m in CYRILLIC_WORD.finditer(text):
            # A word glued to Latin letters or digits is no word of its own.
            before = text[m.start() - 1] if m.start() > 0 else " "
            after = text[m.end()] if m.end() < len(text) else " "
            if before.isalnum() or after.isalnum():
                continue
            words[m.group(0)] += 1
    return words


def read_hunspell():
    with open(HUNSPELL, encoding="utf-8") as f:
        lines = f.read().splitlines()[1:]
    return cyrillic_words(line.split("/")[0] for line in lines)


def read_tesseract():
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "uzb_cyrl.")
        subprocess.run(["combine_tessdata", "-u", TESSDATA, prefix], check=True, capture_output=True)
        listed = os.path.join(scratch, "words")
        subprocess.run(["dawg2wordlist", prefix + "lstm-unicharset", prefix + "lstm-word-dawg", listed],
                       check=True, capture_output=True)
        with open(listed, encoding="utf-8") as f:
            # A whole line is one word; a line with anything else is noise.
            return cyrillic_words(line for line in f.read().splitlines() if CYRILLIC_WORD.fullmatch(line))


def package_files(package, pattern):
    listed = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
    if listed.returncode != 0:
        sys.exit(f"make-lexicon: the package {package} is not installed")
    return sorted(path for path in listed.stdout.splitlines() if re.search(pattern, path) and os.path.isfile(path))


def read_catalogues():
    texts = []
    for package in CATALOGUES:
        for mo in package_files(package, r"/uz@cyrillic/LC_MESSAGES/[^/]+\.mo$"):
            texts += corpus.messages(mo)
    return cyrillic_words(texts)


def read_locales():
    for path in (CLDR, GLIBC):
        if not os.path.isfile(path):
            sys.exit(f"make-lexicon: {path} is missing")
    return cyrillic_words(corpus.cldr_texts(CLDR) + corpus.glibc_texts(GLIBC))


# The sources of Uzbek prose. The others are mostly foreign names (of languages, countries, cities,
# time zones) and text gathered from the web, which write a foreign H as Russian does, with х
# ("xausa", "xiragana"); a spelling counts only with one of these among its sources.
PROSE = {"hunspell", "catalogues"}

READERS = {"hunspell": read_hunspell, "tesseract": read_tesseract, "catalogues": read_catalogues,
           "locales": read_locales}


class Spelling:
    """One spelling in the list's letters, with the sources that hold it."""

    def __init__(self, form):
        self.form = form
        self.sources = collections.Counter()  # source: occurrences
        self.cases = collections.Counter()

    def is_name(self):
        # Written with a capital wherever its case shows.
        shown = self.cases["lower"] + self.cases["name"]
        return shown > 0 and self.cases["lower"] == 0

    def evidence(self):
        return ",".join(f"{s}:{n}" for s, n in sorted(self.sources.items()))


def gather(sources):
    """Every x/h spelling of the sources, by its key."""
    keys = collections.defaultdict(dict)
    dropped = []
    for source, words in sources.items():
        for word, count in words.items():
            case = case_of(word)
            if case is None:
                dropped.append((word, source, "", "mixed case"))
                continue
            if re.search(r"[сц][хҳ]", word, re.I):
                # сҳ is written s`h in Latin, which the list's letters do not keep apart from sh.
                dropped.append((word, source, "", "s+h, not sh"))
                continue
            form = corpus.list_form(corpus.transliterate(word))
            if not LIST_LETTERS.fullmatch(form) or form.startswith("-") or "--" in form:
                continue
            key = key_of(form)
            if "*" not in key:
                continue
            spelling = keys[key].setdefault(form, Spelling(form))
            spelling.sources[source] += count
            spelling.cases[case] += count
    return keys, dropped


def ask_rows(program, forms):
    """What the rows alone say of each form: (whole, answer, reported)."""
    text = "".join(f + "\n" for f in forms)
    env = dict(os.environ, LC_ALL="C.UTF-8")

    def run(*arguments):
        done = subprocess.run([program, *arguments], input=text, capture_output=True, text=True, env=env)
        if done.returncode not in (0, 1):
            sys.exit(f"make-lexicon: {program} {' '.join(arguments)} failed: {done.stderr}")
        return done.stdout

    exact = run("--exact").splitlines()
    words = run().splitlines()
    reported = {}
    for line in run("--check", "-").splitlines():
        m = re.match(r"-:(\d+):1: (\S+) ==> (\S+)$", line)
        if m:
            reported[int(m.group(1)) - 1] = m.group(3)
    if len(exact) != len(forms) or len(words) != len(forms):
        sys.exit(f"make-lexicon: {program} answered {len(exact)} and {len(words)} lines for {len(forms)} words")
    rows = {}
    for i, form in enumerate(forms):
        whole = exact[i] != "So`rov topilmadi!"
        answer = words[i] if words[i] != "So`rov topilmadi!" else None
        rows[form] = (whole, answer, reported.get(i))
    return rows


def ending_slots(source):
    """The lexicon's endings, slot by slot, as src/words/LexiconEndings.cpp lists them."""
    with open(os.path.join(source, "src/words/LexiconEndings.cpp"), encoding="utf-8") as f:
        data = f.read()
    arrays = dict(re.findall(r"constexpr std::string_view (\w+)\[\] = \{([^}]*)\}", data))
    order = re.findall(r"\{\"[a-z]+\", (\w+)\}", data[data.index("Slots[]"):])
    return [re.findall(r'"([^"]+)"', arrays[name]) for name in order]


SLOTS = []


def endings_only(rest, slot=0):
    """Whether `rest` is a run of the slots' endings from `slot` on, each slot at most once."""
    if not rest:
        return True
    return any(rest.startswith(e) and endings_only(rest[len(e):], i + 1)
               for i in range(slot, len(SLOTS)) for e in SLOTS[i])


def stems(form):
    """The starts of `form` that the rest may be endings of, each holding every decisive letter of
    the form; longest (the form itself) first."""
    last = max(i for i in range(len(form)) if decisive(form, i))
    return [form[:n] for n in range(len(form), max(last + 1, min(3, len(form))) - 1, -1) if endings_only(form[n:])]


def lemmas(keys):
    """Each form's word: the shortest of its stems that a source holds as a word, and the sources that
    hold some form of that word. The forms of one word agree with each other though no two sources
    hold the same form."""
    forms = {form: s for spellings in keys.values() for form, s in spellings.items()}
    lemma_of = {form: next(stem for stem in reversed(stems(form)) if stem in forms) for form in forms}
    support = collections.defaultdict(set)
    for form, lemma in lemma_of.items():
        support[lemma].update(forms[form].sources)
    return {form: (lemma, support[lemma]) for form, lemma in lemma_of.items()}


def judge(keys, rows):
    """The lexicon's entries (key: its spellings, "+" before the one that corrects the others, "="
    before each that is a word of its own and corrects nothing), what was dropped and why, and the
    evidence for each entry."""
    entries, dropped, evidence = {}, [], []
    pair_keys = {key_of(a): (a, b) for a, b in PAIRS}
    words = lemmas(keys)

    def support(s):
        return len(set(s.sources) | words[s.form][1])

    def keep(key, spellings, verdict, shown):
        entries[key] = spellings
        evidence.append((" ".join(spellings), verdict, shown))

    for key in sorted(keys):
        spellings = sorted(keys[key].values(), key=lambda s: (-support(s), s.form))
        shown = " ".join(f"{s.form}[{s.evidence()}]" for s in spellings)
        best, others = spellings[0], spellings[1:]
        name = " (a name)" if best.is_name() else ""
        read_as = next((rows[s.form][1] for s in spellings if rows[s.form][1] is not None), None)
        if key in pair_keys:
            keep(key, ["=" + s for s in pair_keys[key]], "both are words", shown)
        elif any(rows[s.form][0] for s in spellings):
            against = [s.form for s in spellings if rows[s.form][2]]
            dropped.append((shown, "the rows hold it" + (" (the source is wrong: " + ", ".join(against) + ")"
                                                          if against else "")))
        elif read_as is not None:
            # The rows read it as a stem of theirs with endings, and overrule the sources but for a name,
            # which is a word of its own: corrected where two sources hold it, shielded where one does.
            if read_as == best.form:
                dropped.append((shown, "the rows answer it alike"))
            elif others or not best.is_name():
                dropped.append((shown, "the rows read it as " + read_as))
            else:
                keep(key, ["+" + best.form] if len(best.sources) >= 2 else ["=" + best.form],
                     "a name, not " + read_as, shown)
        elif others and support(others[0]) >= 2:
            keep(key, ["=" + s.form for s in spellings if support(s) >= 2], "both are words", shown)
        elif support(best) >= 2 and not (set(best.sources) | words[best.form][1]) & PROSE:
            dropped.append((shown, "no source of Uzbek prose holds it"))
        elif support(best) >= 2 and others and best.is_name():
            dropped.append((shown, "a name that the sources spell either way"))
        elif support(best) >= 2:
            keep(key, ["+" + best.form], ("agreed" if not others else f"outweighs {others[0].form}") + name, shown)
        elif not others and not best.is_name() and "hunspell" in best.sources:
            keep(key, ["+" + best.form], "the dictionary alone, none against", shown)
        else:
            dropped.append((shown, "one source alone" if not others else "one source against another"))
    return entries, dropped, evidence


def write(path, lines):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    partial = path + ".partial"
    with open(partial, "w", encoding="utf-8", newline="\n") as f:
        f.writelines(line + "\n" for line in lines)
    os.replace(partial, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lookup", required=True, help="lumvarda-lookup, built; asked about the rows alone")
    parser.add_argument("--output", required=True)
    parser.add_argument("--evidence", help="where to write the evidence for each spelling kept")
    parser.add_argument("--dropped", help="where to write the table of what was dropped and why")
    parser.add_argument("--without", action="append", default=[], choices=sorted(READERS),
                        help="leave a source out (to measure on its own text)")
    args = parser.parse_args()
    SLOTS.extend(ending_slots(os.path.dirname(os.path.dirname(HERE))))
    sources = {name: read() for name, read in READERS.items() if name not in args.without}
    keys, dropped_words = gather(sources)
    forms = sorted({form for spellings in keys.values() for form in spellings})
    rows = ask_rows(args.lookup, forms)
    entries, dropped, evidence = judge(keys, rows)
    header = ["# lumvarda-lexicon 1",
              "# Uzbek words with x or h, in the list's letters, one right spelling a line (two when both",
              "# are words), ordered by their spellings with x and h alike. Made by tools/lexicon/make-lexicon.py",
              "# from: " + "; ".join(f"{name} ({SOURCES[name][0]}, {SOURCES[name][1]})" for name in sources)]
    # The order the tools search in: x and h alike, then byte by byte.
    write(args.output, header + [" ".join(entries[k]) for k in sorted(entries, key=lambda k: k.encode())])
    if args.evidence:
        write(args.evidence, ["spelling\tverdict\tspellings[source:occurrences]"] + ["\t".join(e) for e in evidence])
    if args.dropped:
        write(args.dropped, ["spellings[source:occurrences]\twhy"] + ["\t".join(d) for d in dropped]
              + [f"{w}[{s}]\t{why}" for w, s, _, why in dropped_words])
    reasons = collections.Counter(re.sub(r" \(.*| as .*", "", why) for _, why in dropped)
    print(f"make-lexicon: {len(entries)} words of {len(keys)}; dropped: "
          + ", ".join(f"{why} {n}" for why, n in reasons.most_common()), file=sys.stderr)


if __name__ == "__main__":
    main()
