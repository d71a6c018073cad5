#!/usr/bin/env python3
"""docs/error-lines.md against the lines the library's sources print.

The library prints with `err() << ...` statements (and `ErrLine() << ...`,
which writes one whole line). The string literals of such a statement, joined where nothing but `<<` or white space stands
between them and cut at each inserted value and each '\\n', are its pieces;
a helper that prints a line whose opening its callers give (HELPERS below)
adds the literal its callers pass as another piece. A line's opening is the
piece it starts with (a literal first in its statement, or a helper's).

The page lists the lines as `code spans` in the first column of its tables,
with `<name>` for a value and `...` for the rest of a line; the values a
line may name (a reason, say) are code spans in the other columns.

It fails when a piece is in no code span of the tables (a line the page
lacks), or when a listed line does not start with an opening the code
prints (a line the code no longer prints). Usage: error_lines.py <source
tree>.
"""
import pathlib
import re
import sys

# What a printing statement starts with: the error stream itself, or an
# object that writes one whole line to it.
PRINTERS = r"\b(?:err|ErrLine)\(\)\s*<<"

# Helpers whose callers give the opening of the line: name -> the argument's
# position.
HELPERS = {"reportRegistryFailure": 0, "printSettings": 0}

# The library's sources; tests, tools and programs built on it print their own.
SKIPPED_FOLDERS = {"tests", "bench", "app", "examples", "platform", "build", "resources", "docs"}

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
PLACEHOLDER = re.compile(r"<[^<>`]+>|\.\.\.")


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def strip_comments(code):
    """Removes // and /* */ comments, keeping string literals intact."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
    return pattern.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else " ", code)


def statement_pieces(statement):
    """The pieces of one statement's text: literals joined where only << or
    white space is between them, cut at values and line breaks."""
    pieces, current, position = [], "", 0
    for match in LITERAL.finditer(statement):
        between = statement[position:match.start()]
        if re.sub(r"<<|\s", "", between):
            pieces.append(current)
            current = ""
        current += unescape(match.group(1))
        position = match.end()
    if re.sub(r"<<|\s|;", "", statement[position:]):
        pieces.append(current)
        current = ""
    pieces.append(current)
    # The first piece opens the line only when no value comes before it.
    opens = not re.sub(r"<<|\s", "", statement[: LITERAL.search(statement).start()]) \
        if LITERAL.search(statement) else False
    split = []
    for number, piece in enumerate(pieces):
        for part_number, part in enumerate(piece.split("\n")):
            split.append((part, (number == 0 and opens and part_number == 0) or part_number > 0))
    return [(part, opening) for part, opening in split if re.search(r"[A-Za-z]", part)]


def statement_end(code, start):
    """Where the statement from `start` ends: its first ; outside literals."""
    position = start
    while True:
        semicolon = code.find(";", position)
        literal = LITERAL.search(code, position)
        if literal is None or literal.start() > semicolon:
            return semicolon
        position = literal.end()


def helper_pieces(code):
    found = []
    for name, position in HELPERS.items():
        for call in re.finditer(r"\b" + name + r"\s*\(", code):
            arguments = code[call.end():code.find(")", call.end())].split(",")
            if position < len(arguments):
                literal = LITERAL.fullmatch(arguments[position].strip())
                if literal:
                    found.append((unescape(literal.group(1)), True))
    return found


def code_pieces(root):
    pieces = []
    folders = [folder for folder in sorted(root.iterdir()) if folder.is_dir()
               and folder.name not in SKIPPED_FOLDERS and not folder.name.startswith(".")]
    for path in (path for folder in folders for path in sorted(folder.rglob("*"))):
        relative = path.relative_to(root)
        if path.suffix not in {".cpp", ".hpp", ".h"}:
            continue
        code = strip_comments(path.read_text(encoding="utf-8"))
        for start in re.finditer(PRINTERS, code):
            end = statement_end(code, start.end())
            for piece, opening in statement_pieces(code[start.end():end + 1]):
                pieces.append((piece, opening, str(relative)))
        for piece, opening in helper_pieces(code):
            pieces.append((piece, opening, str(relative)))
    return pieces


def table_spans(page):
    """The code spans of the tables' first column (the lines), and those of
    every column (the lines and the values, such as reasons, they name)."""
    lines, spans = [], []
    for row in page.splitlines():
        if not row.startswith("|") or re.fullmatch(r"[|\-\s:]+", row):
            continue
        lines += re.findall(r"`([^`]+)`", row.split("|")[1])
        spans += re.findall(r"`([^`]+)`", row)
    return lines, spans


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    page_path = root / "docs" / "error-lines.md"
    lines, spans = table_spans(page_path.read_text(encoding="utf-8"))
    pieces = code_pieces(root)
    openings = {piece for piece, opening, _ in pieces if opening}
    failures = 0
    reported = set()
    for piece, _, source in pieces:
        if piece not in reported and not any(piece in span for span in spans):
            reported.add(piece)
            print(f"FAILED: {source} prints \"{piece}\", which no line of {page_path.name} shows")
            failures += 1
    for line in lines:
        opening = PLACEHOLDER.split(line)[0]
        if not any(opening.startswith(piece) for piece in openings):
            print(f"FAILED: {page_path.name} lists `{line}`, which no line of the code opens with")
            failures += 1
    print(f"{len(pieces)} pieces of printed lines and {len(lines)} listed lines checked, "
          f"{failures} failed")
    return 1 if failures or not pieces or not lines else 0


if __name__ == "__main__":
    sys.exit(main())
