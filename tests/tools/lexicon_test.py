#!/usr/bin/env python3
"""make-lexicon.py's rules on small made-up sources, with the rows' answers given: which spelling counts, what
the rows overrule, what is never reported, and the reason each dropped spelling is given.

    tests/tools/lexicon_test.py SOURCE_DIR
"""

import collections
import importlib.util
import os
import sys
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
_spec = importlib.util.spec_from_file_location("lexicon", os.path.join(SOURCE, "tools", "lexicon", "make-lexicon.py"))
lexicon = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(lexicon)
lexicon.SLOTS.extend(lexicon.ending_slots(SOURCE))


def judged(sources, rows=None):
    """The entries and the reasons of what was dropped, from sources given as {source: [Cyrillic word, ...]}."""
    keys, _ = lexicon.gather({name: collections.Counter(words) for name, words in sources.items()})
    rows = rows or {}
    answers = {form: rows.get(form, (False, None, None)) for spellings in keys.values() for form in spellings}
    entries, dropped, _ = lexicon.judge(keys, answers)
    return sorted(" ".join(e) for e in entries.values()), sorted(why for _, why in dropped)


class Rules(unittest.TestCase):
    def test_two_sources_agree_one_alone_does_not(self):
        self.assertEqual(judged({"hunspell": ["рухсат"], "tesseract": ["рухсат", "сарлавҳа"]}),
                         (["+ruxsat"], ["one source alone"]))

    def test_the_dictionary_alone_counts_but_not_for_a_name(self):
        self.assertEqual(judged({"hunspell": ["сарлавҳа", "Гулбаҳор"]}), (["+sarlavha"], ["one source alone"]))

    def test_the_forms_of_one_word_agree(self):
        self.assertEqual(judged({"catalogues": ["хатчўплар"], "tesseract": ["хатчўп"]}),
                         (["+xatcho`p", "+xatcho`plar"], []))

    def test_more_sources_outweigh_fewer_and_one_against_one_is_doubtful(self):
        self.assertEqual(judged({"hunspell": ["рухсат", "бурхон"], "catalogues": ["рухсат"],
                                 "tesseract": ["руҳсат", "бурҳон"]}),
                         (["+ruxsat"], ["one source against another"]))

    def test_both_spellings_held_are_two_words_and_so_is_a_named_pair(self):
        self.assertEqual(judged({"hunspell": ["баҳром", "бахром", "ҳил"], "catalogues": ["баҳром", "бахром"]}),
                         (["=bahrom =baxrom", "=hil =xil"], []))

    def test_a_name_that_the_sources_spell_either_way_is_left_out(self):
        self.assertEqual(judged({"hunspell": ["Хелсинки"], "tesseract": ["Хелсинки", "Ҳелсинки"]}),
                         ([], ["a name that the sources spell either way"]))

    def test_foreign_words_of_no_prose_source_are_left_out(self):
        self.assertEqual(judged({"locales": ["хауса"], "tesseract": ["хауса"]}),
                         ([], ["no source of Uzbek prose holds it"]))

    def test_the_rows_overrule_every_source(self):
        rows = {"zahira": (True, "zaxira", "zaxira"), "zahiralar": (False, "zaxiralar", "zaxiralar"),
                "honda": (False, "xonda", "xonda"), "xurshida": (False, "hurshida", "hurshida")}
        self.assertEqual(judged({"hunspell": ["заҳира", "заҳиралар", "Ҳонда", "Хуршида"],
                                 "tesseract": ["заҳира", "заҳиралар", "Ҳонда"]}, rows),
                         # A name is a word of its own: corrected where two sources hold it, shielded where one does.
                         (["+honda", "=xurshida"], ["the rows hold it (the source is wrong: zahira)",
                                                    "the rows read it as zaxiralar"]))


if __name__ == "__main__":
    unittest.main()
