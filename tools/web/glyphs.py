#!/usr/bin/env python3
"""The characters the game can draw, for the page's fonts, which carry only those glyphs.

They are every character of every string in the game's sources (src/: its texts are literals
there, in UTF-8 or as escaped UTF-8 bytes), and, for texts that come from outside (friends' names,
the titles of other apps, typed names), whole scripts: Latin with its accents (Vietnamese included),
Greek, Cyrillic, the general punctuation and the currency signs.

    glyphs.py unicodes SRC-DIR            the set, as fontTools' subsetter takes it (U+0020,U+0041-005A...)
    glyphs.py subset SRC-DIR FONT OUT     FONT cut down to the set (python3-fonttools), into OUT
"""

import os
import re
import sys

# Texts from outside the game: whole blocks, kept whatever the sources hold.
OUTSIDE_BLOCKS = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x024F),  # Latin-1 Supplement, Latin Extended-A and -B
    (0x0300, 0x036F),  # combining accents
    (0x0370, 0x03FF),  # Greek
    (0x0400, 0x04FF),  # Cyrillic
    (0x1E00, 0x1EFF),  # Latin Extended Additional (Vietnamese)
    (0x2000, 0x206F),  # General Punctuation
    (0x20A0, 0x20BF),  # currency signs
    (0xFFFD, 0xFFFD),  # what a text shows for bytes that are not UTF-8
]

SOURCE_SUFFIXES = (".cpp", ".h")

_SIMPLE_ESCAPES = {"n": 10, "t": 9, "r": 13, "0": 0, "\\": 92, "'": 39, '"': 34, "?": 63, "a": 7, "b": 8,
                   "f": 12, "v": 11}
_RAW_OPEN = re.compile(r'(?:u8|u|U|L)?R"([^()\\ ]{0,16})\(')
_PLAIN_OPEN = re.compile(r'(?:u8|u|U|L)?"')


def _decode_escapes(body):
    """The bytes of a C++ string literal's body (UTF-8 as written, escapes as the compiler reads
    them: \\x.. and octal give bytes, \\u and \\U give characters)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        nxt = body[i + 1] if i + 1 < len(body) else ""
        if nxt == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF if m else 0)
            i += 2 + (len(m.group(0)) if m else 0)
        elif nxt in "uU":
            width = 4 if nxt == "u" else 8
            out += chr(int(body[i + 2:i + 2 + width], 16)).encode("utf-8")
            i += 2 + width
        elif nxt in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out.append(_SIMPLE_ESCAPES.get(nxt, ord(nxt) if nxt else 92))
            i += 2
    return bytes(out)


def _after_word(code, i):
    """Whether code[i] continues a name (so a u8 or R there is no string prefix)."""
    return i > 0 and (code[i - 1].isalnum() or code[i - 1] == "_")


def string_literals(code):
    """Every string literal of C++ source `code`, as text; comments and character literals are
    skipped, raw strings read to their closing delimiter."""
    texts = []
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if code.startswith("//", i):
            i = code.find("\n", i)
            i = n if i < 0 else i
        elif code.startswith("/*", i):
            end = code.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif c == "'" and not (i > 0 and code[i - 1].isdigit()):
            # A character literal ('"' must not open a string); a digit separator (1'000) is not one.
            j = i + 1
            while j < n and code[j] != "'" and code[j] != "\n":
                j += 2 if code[j] == "\\" else 1
            i = j + 1
        elif (m := _RAW_OPEN.match(code, i)) and not _after_word(code, i):
            close = ")" + m.group(1) + '"'
            end = code.find(close, m.end())
            end = n if end < 0 else end
            texts.append(code[m.end():end])
            i = end + len(close)
        elif (m := _PLAIN_OPEN.match(code, i)) and (m.end() - i == 1 or not _after_word(code, i)):
            j = m.end()
            while j < n and code[j] != '"' and code[j] != "\n":
                j += 2 if code[j] == "\\" else 1
            texts.append(_decode_escapes(code[m.end():j]).decode("utf-8", errors="replace"))
            i = j + 1
        else:
            i += 1
    return texts


def source_files(src_dir):
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(root, name)


def game_codepoints(src_dir):
    """The printable characters of every string in the sources under `src_dir`."""
    found = set()
    for path in source_files(src_dir):
        with open(path, encoding="utf-8") as f:
            for text in string_literals(f.read()):
                found.update(ord(ch) for ch in text if ord(ch) >= 0x20 and ord(ch) != 0x7F)
    return found


def outside_codepoints():
    return {cp for first, last in OUTSIDE_BLOCKS for cp in range(first, last + 1)}


def all_codepoints(src_dir):
    return game_codepoints(src_dir) | outside_codepoints()


def unicodes_spec(codepoints):
    """`codepoints` as runs: U+0020-007E,U+00A0..."""
    runs = []
    for cp in sorted(codepoints):
        if runs and runs[-1][1] == cp - 1:
            runs[-1][1] = cp
        else:
            runs.append([cp, cp])
    return ",".join(f"U+{a:04X}" if a == b else f"U+{a:04X}-{b:04X}" for a, b in runs)


def subset(src_dir, font, out):
    """`font` with only the game's characters. The hinting stays (the page draws its small texts as
    the desktop does); the layout tables go: the game places glyphs by their advances alone."""
    from fontTools import subset as ft_subset  # python3-fonttools

    options = ft_subset.Options()
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "FFTM"]
    options.name_IDs = ["*"]  # the licence and the font's names stay with it
    options.notdef_outline = True
    loaded = ft_subset.load_font(font, options)
    cutter = ft_subset.Subsetter(options)
    cutter.populate(unicodes=sorted(all_codepoints(src_dir)))
    cutter.subset(loaded)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    ft_subset.save_font(loaded, out + ".part", options)
    os.replace(out + ".part", out)


def main(argv):
    if len(argv) == 3 and argv[1] == "unicodes":
        print(unicodes_spec(all_codepoints(argv[2])))
        return 0
    if len(argv) == 5 and argv[1] == "subset":
        subset(argv[2], argv[3], argv[4])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
