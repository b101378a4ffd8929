#!/usr/bin/env python3
"""The lexicon measured on the corpora of tools/corpus/make-corpus.py (run that first).

    tools/lexicon/measure-lexicon.py [--dir DIR] [--build BUILD]

With BUILD's lumvarda-lookup (by default build/default) three ways: with the rows alone
(a copy with no lexicon beside it), with the build's lexicon, and with a lexicon made
without the catalogues and locales, the sources that cyrillic.txt is made of, so that the
text it is measured on is new to it. Prints:

  latin.txt    what the lexicon adds to the rows' reports, and what it takes away, each
               word with its count, to be classified by hand (an error of the source, a
               false report, doubtful);
  cyrillic.txt the held-out lexicon's reports beyond the rows' on this correct text, per
               100,000 words;
  respelled    each word form of cyrillic.txt with x or h that the rows hold no reading of,
               with one x or h swapped (unless the swapped form is a word of the sources
               too): how many the held-out lexicon (and the full one) corrects rightly.
"""

import argparse
import collections
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))

_spec = importlib.util.spec_from_file_location("lexicon", os.path.join(HERE, "make-lexicon.py"))
lexicon = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(lexicon)
corpus = lexicon.corpus


def installed(program, root, lexicon_file):
    """`program` copied into root/bin, with `lexicon_file` (or none) beside it."""
    os.makedirs(os.path.join(root, "bin"))
    copy = os.path.join(root, "bin", "lumvarda-lookup")
    shutil.copy(program, copy)
    if lexicon_file:
        os.makedirs(os.path.join(root, "share", "lumvarda"))
        shutil.copy(lexicon_file, os.path.join(root, "share", "lumvarda", "lexicon"))
    return copy


def reports(program, text):
    return collections.Counter((w, r) for _, w, r in corpus.check(program, text))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default="/tmp/lumvarda-corpus")
    parser.add_argument("--build", default=os.path.join(SOURCE, "build/default"))
    args = parser.parse_args()
    program = os.path.join(args.build, "bin", "lumvarda-lookup")
    full = os.path.join(args.build, "share", "lumvarda", "lexicon")
    with open(os.path.join(args.dir, "latin.txt"), encoding="utf-8") as f:
        latin = f.read()
    with open(os.path.join(args.dir, "cyrillic.txt"), encoding="utf-8") as f:
        cyrillic = f.read()
    with tempfile.TemporaryDirectory() as scratch:
        rows = installed(program, os.path.join(scratch, "rows"), None)
        with_full = installed(program, os.path.join(scratch, "full"), full)
        held_out_file = os.path.join(scratch, "held-out")
        subprocess.run([sys.executable, os.path.join(HERE, "make-lexicon.py"), "--lookup", rows, "--output",
                        held_out_file, "--without", "catalogues", "--without", "locales"], check=True)
        held_out = installed(program, os.path.join(scratch, "held-out-tree"), held_out_file)

        words = sum(1 for _ in corpus.WORD.finditer(latin))
        by_rows, by_full = reports(rows, latin), reports(with_full, latin)
        print(f"latin.txt: {words} words; reports: rows alone {sum(by_rows.values())}, "
              f"with the lexicon {sum(by_full.values())}")
        for title, counts in (("  added by the lexicon:", by_full - by_rows), ("  taken away:", by_rows - by_full)):
            print(title, ", ".join(f"{w} ==> {r} ({n})" for (w, r), n in counts.most_common()) or "none")

        words = sum(1 for _ in corpus.WORD.finditer(cyrillic))
        added = reports(held_out, cyrillic) - reports(rows, cyrillic)
        print(f"cyrillic.txt: {words} words; the held-out lexicon's reports beyond the rows': "
              f"{sum(added.values())} ({100000 * sum(added.values()) / words:.1f} per 100,000 words)")
        if added:
            print("  ", ", ".join(f"{w} ==> {r} ({n})" for (w, r), n in added.most_common()))

        # Respelled beyond the rows: the Cyrillic words of cyrillic.txt (its catalogues and locales, read
        # as make-lexicon.py reads them) that the rows hold no reading of.
        counts = collections.Counter()
        for name in ("catalogues", "locales"):
            for word, n in lexicon.READERS[name]().items():
                if lexicon.case_of(word) is not None:
                    counts[corpus.transliterate(word)] += n
        candidates = [w for w in sorted(counts) if re.search(r"[xhXH]", w)]
        answers = subprocess.run([rows], input="".join(w + "\n" for w in candidates), capture_output=True,
                                 text=True).stdout.splitlines()
        beyond = [w for w, a in zip(candidates, answers) if a == "So`rov topilmadi!"]
        keys, _ = lexicon.gather({name: read() for name, read in lexicon.READERS.items()})
        # A respelling that a dictionary holds, or two sources do, may be a word of its own.
        attested = {form for spellings in keys.values() for form, s in spellings.items()
                    if "hunspell" in s.sources or len(s.sources) >= 2}
        respelled = []
        for word in beyond:
            form = corpus.list_form(word)
            if len(form) != len(word):
                continue
            for i in range(len(form)):
                if lexicon.decisive(form, i):
                    wrong = word[:i] + corpus.swapped(word[i]) + word[i + 1:]
                    if corpus.list_form(wrong) not in attested:
                        respelled.append((wrong, word, counts[word]))
        text = "".join(wrong + "\n" for wrong, _, _ in respelled)
        for name, which in (("held-out", held_out), ("full", with_full)):
            got = {line: right for line, _, right in corpus.check(which, text)}
            found = [got.get(i + 1) == word for i, (_, word, _) in enumerate(respelled)]
            forms = sum(found)
            tokens = sum(c for (_, _, c), ok in zip(respelled, found) if ok)
            total = sum(c for _, _, c in respelled)
            print(f"respelled beyond the rows ({len(beyond)} forms the rows hold no reading of), {name} lexicon: "
                  f"{forms} of {len(respelled)} forms ({100 * forms / max(len(respelled), 1):.1f} %), "
                  f"{tokens} of {total} occurrences ({100 * tokens / max(total, 1):.1f} %)")
            missed = collections.Counter({w: c for (w, _, c), ok in zip(respelled, found) if not ok})
            print("  missed:", ", ".join(f"{w} ({c})" for w, c in missed.most_common(40)))


if __name__ == "__main__":
    main()
