#!/usr/bin/env python3
"""Build the Spanish rich-text documents from their plain-text sources.

    python3 content/tools/make_rtf.py            # write every document
    python3 content/tools/make_rtf.py --check    # only check the written files

Each file sources/<Name>.txt (UTF-8) becomes ../espanol/<Name>.rtf: plain RTF 1
in code page 1252, pure ASCII, with accented letters written as \\'hh escapes.

Source markup, one construct per line:

    @title Text          centred title (Times New Roman, large, bold)
    @subtitle Text       centred italic line under the title
    ## Text              heading (bold, dark red)
    ### Text             sub-heading (bold, underlined)
    - Text               bullet item
    1. Text              numbered item (the number is written as given)
    = Term :: Text       two-column row separated by a tab (term in bold)
    ~ Term :: Text       definition: bold term, then the text, hanging indent
    @tab 2400            first-column width in twips for the following rows
                         (a multiple of 1200: a reader without tab stops
                         puts its default ones every 80 pixels, 1200 twips)
    ! Text               warning paragraph (bold, dark red)
    > Text               note (italic, indented)
    (blank line)         ends a paragraph; other lines join into one paragraph
    # ...                comment, ignored

Inline: **bold**, //italic//, __underline__.  Lines that start with two
blanks continue the previous bullet, numbered item, row, warning or note.
"""
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCES = HERE / "sources"
OUTPUT = HERE.parent / "espanol"

HEADER = ("{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
          "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\n"
          "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\n")

BODY = "\\f0\\fs20\\cf1 "          # body text: Arial 10 pt, black
# List items carry no tab: the marker and one blank hang left of the text by their own width,
# so wrapped lines line up under the text whatever tab stops the reader uses. Widths are those
# of Arial at 10 pt, in twips (a bullet 70, a digit 111, a full stop or a blank 56).
LIST_TEXT = 480


def marker_width(marker):
    widths = {"\u2022": 70, ".": 56, " ": 56}
    return sum(widths.get(ch, 111) for ch in marker)


INLINE = re.compile(r"(\*\*.+?\*\*|//.+?//|__.+?__)")


class SourceError(Exception):
    pass


def escape(text, where):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ch == "\t":
            out.append("\\tab ")
        elif " " <= ch <= "~":
            out.append(ch)
        else:
            try:
                code = ch.encode("cp1252")
            except UnicodeEncodeError:
                raise SourceError(f"{where}: character {ch!r} is not in code page 1252")
            out.append("\\'%02x" % code[0])
    return "".join(out)


def inline(text, where):
    parts = []
    for piece in INLINE.split(text):
        if not piece:
            continue
        if piece.startswith("**") and piece.endswith("**") and len(piece) > 4:
            parts.append("{\\b " + inline(piece[2:-2], where) + "}")
        elif piece.startswith("//") and piece.endswith("//") and len(piece) > 4:
            parts.append("{\\i " + inline(piece[2:-2], where) + "}")
        elif piece.startswith("__") and piece.endswith("__") and len(piece) > 4:
            parts.append("{\\ul " + inline(piece[2:-2], where) + "}")
        else:
            parts.append(escape(piece, where))
    return "".join(parts)


def paragraph(fmt, text, where, chars=""):
    return "\\pard" + fmt + " {" + BODY + chars + inline(text, where) + "}\\par\n"


def blank():
    return "\\pard {" + BODY + "}\\par\n"


def convert(lines, name):
    blocks = []          # (kind, text, extra)
    tab = 2000
    current = None
    for number, raw in enumerate(lines, 1):
        where = f"{name}:{number}"
        line = raw.rstrip("\n").rstrip()
        if line.startswith("  ") and current is not None and line.strip():
            current[1] += " " + line.strip()
            continue
        stripped = line.strip()
        if not stripped:
            current = None
            continue
        if stripped.startswith("#") and not stripped.startswith("##"):
            continue
        if stripped.startswith("@tab "):
            tab = int(stripped[5:])
            current = None
            continue
        m = re.match(r"(@title|@subtitle|###|##|-|\d+\.|=|~|!|>)\s+(.*)", stripped)
        if m:
            kind, text = m.group(1), m.group(2)
            if re.fullmatch(r"\d+\.", kind):
                text, kind = kind + " " + text, "num"
            current = [kind, text, tab, where]
            blocks.append(current)
            continue
        if current is not None and current[0] == "p":
            current[1] += " " + stripped
        else:
            current = ["p", stripped, tab, where]
            blocks.append(current)

    out = [HEADER]
    previous = None
    for kind, text, tab, where in blocks:
        listish = kind in ("-", "num", "=", "~")
        # a blank paragraph between blocks, but not inside a run of list items
        if previous is not None and not (listish and previous == kind):
            if not (previous == "@title" and kind == "@subtitle"):
                out.append(blank())
        if kind == "@title":
            out.append(paragraph("\\qc", text, where, "\\f1\\fs32\\b "))
        elif kind == "@subtitle":
            out.append(paragraph("\\qc", text, where, "\\i "))
        elif kind == "##":
            out.append(paragraph("", text, where, "\\fs24\\b\\cf2 "))
        elif kind == "###":
            out.append(paragraph("", text, where, "\\b\\ul "))
        elif kind == "-":
            hang = marker_width("\u2022 ")
            out.append("\\pard\\li%d\\fi-%d {%s\\'95 %s}\\par\n"
                       % (LIST_TEXT, hang, BODY, inline(text, where)))
        elif kind == "num":
            hang = marker_width(text.split(" ", 1)[0] + " ")
            out.append(paragraph("\\li%d\\fi-%d" % (LIST_TEXT, hang), text, where))
        elif kind == "=":
            if "::" not in text:
                raise SourceError(f"{where}: a row needs 'term :: text'")
            term, rest = (s.strip() for s in text.split("::", 1))
            out.append("\\pard\\li%d\\fi-%d\\tx%d {%s{\\b %s}\\tab %s}\\par\n"
                       % (tab, tab, tab, BODY, inline(term, where), inline(rest, where)))
        elif kind == "~":
            if "::" not in text:
                raise SourceError(f"{where}: a definition needs 'term :: text'")
            term, rest = (s.strip() for s in text.split("::", 1))
            out.append("\\pard\\li360\\fi-360 {%s{\\b %s:} %s}\\par\n"
                       % (BODY, inline(term, where), inline(rest, where)))
        elif kind == "!":
            out.append(paragraph("", text, where, "\\b\\cf2 "))
        elif kind == ">":
            out.append(paragraph("\\li360", text, where, "\\i "))
        else:
            out.append(paragraph("", text, where))
        previous = kind
    out.append("}\n")
    return "".join(out)


def check(path):
    """Return a list of problems with a written document."""
    data = path.read_bytes()
    problems = []
    if not data.startswith(b"{\\rtf1"):
        problems.append("does not start with {\\rtf1")
    if any(b > 0x7E or (b < 0x20 and b not in (0x0A, 0x0D)) for b in data):
        problems.append("holds bytes outside printable ASCII")
    depth = 0
    i = 0
    while i < len(data):
        c = data[i:i + 1]
        if c == b"\\":
            i += 2
            continue
        if c == b"{":
            depth += 1
        elif c == b"}":
            depth -= 1
            if depth < 0:
                problems.append("closing brace without an opening one")
                break
        i += 1
    if depth != 0:
        problems.append(f"braces do not balance (depth {depth} at the end)")
    elif not data.rstrip().endswith(b"}"):
        problems.append("text after the outer group")
    return problems


def main():
    only_check = "--check" in sys.argv[1:]
    if not only_check:
        OUTPUT.mkdir(parents=True, exist_ok=True)
        for source in sorted(SOURCES.glob("*.txt")):
            rtf = convert(source.read_text(encoding="utf-8").splitlines(), source.name)
            (OUTPUT / (source.stem + ".rtf")).write_text(rtf, encoding="ascii", newline="\n")
    failed = False
    for path in sorted(OUTPUT.glob("*.rtf")):
        for problem in check(path):
            print(f"{path.name}: {problem}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except SourceError as error:
        print(error, file=sys.stderr)
        sys.exit(2)
