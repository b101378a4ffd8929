"""What a writer types into a page's fields, key by key, and what the field must then hold:
the same table for every browser. In `keys`, "\b" is Backspace and "\n" Enter; CTRL_ENTER
is Enter with Ctrl held."""

CTRL_ENTER = "\x01"
EDITABLE = ("textarea", "input", "editable", "editor")

# (name, fields, keys, the text the field holds afterwards)
TYPED = [
    ("several wrong words", EDITABLE, "xozir xamma xavas qiladi. ", "hozir hamma havas qiladi. "),
    ("capitals kept", EDITABLE, "Xavaslarimiz Xozir XAVAS ", "Havaslarimiz Hozir HAVAS "),
    ("the letter oʻ kept", EDITABLE, "oʻthona, ", "oʻtxona, "),
    ("an ending kept", EDITABLE, "xavaslarimiz! ", "havaslarimiz! "),
    ("Backspace after a correction takes it back", EDITABLE, "xavas \bdedi ", "xavas dedi "),
    ("a word taken back is not set right again there", EDITABLE, "xavas \b\b ", "xavas "),
    ("Backspace later is only Backspace", EDITABLE, "xavas a\b\b", "havas"),
    ("a right sentence is left", EDITABLE, "Bu havas emas, hozir. ", "Bu havas emas, hozir. "),
    ("no prose is left", EDITABLE, "@xavas www.xavas.uz ", "@xavas www.xavas.uz "),
    ("nothing while Ctrl is held", EDITABLE, "xavas" + CTRL_ENTER, "xavas"),
    ("Enter ends a word", ("textarea",), "xavas\n", "havas\n"),
    ("Enter ends a word in an editable element", ("editable",), "xavas\n", "havas"),
    ("a password is never touched", ("password",), "xavas xozir ", "xavas xozir "),
]

# A page whose rules forbid scripts to compile WebAssembly (Chromium applies them to the
# extension's content script too): the same rules hold there.
STRICT = [row for row in TYPED if row[0] in (
    "several wrong words", "capitals kept", "Backspace after a correction takes it back",
    "a word taken back is not set right again there", "a right sentence is left")]

# A text pasted into a field: its wrong words are marked, and the mark fixes them.
PASTED = "Bu xavas emas, xozir keldi"
PASTED_WRONG = ["xavas", "xozir"]
PASTED_FIXED = "Bu havas emas, xozir keldi"  # the first fixed from its mark, the second ignored

# The popup: a row's word, a note row, and one that no row holds.
POPUP = [
    ("xavas", "havas"),
    ("xar", "har (xar forsiy `eshak` degani)"),
    ("Xavas", "So`rov topilmadi!"),
]
