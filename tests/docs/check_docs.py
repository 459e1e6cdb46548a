#!/usr/bin/env python3
"""Checks that the documents say what the project is: their links resolve, their copies of files
equal those files, and their lists of test programs, of tests that need root and of notice keys
are the project's own.

    check_docs.py SOURCE links
    check_docs.py SOURCE copies
    check_docs.py SOURCE programs PROGRAM...
    check_docs.py SOURCE root-skips
    check_docs.py SOURCE notice-keys

Each prints what it found wrong and ends with status 1, or ends with status 0.
"""
import re
import sys
from pathlib import Path

FENCE = re.compile(r"^(```|~~~)")
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def documents(root):
    """The Markdown pages of the project."""
    pages = sorted(root.glob("*.md")) + sorted(root.glob("docs/**/*.md")) + sorted(root.glob("bench/*.md"))
    return [p for p in pages if p.is_file()]


def read_text(path):
    """A file's text, as UTF-8 or else as Windows-1252, without carriage returns."""
    data = path.read_bytes()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp1252")
    return text.replace("\r\n", "\n").replace("\r", "\n")


def prose(text):
    """The text with its fenced blocks and inline code blanked, line numbers kept."""
    out, fenced = [], False
    for line in text.split("\n"):
        if FENCE.match(line.strip()):
            fenced = not fenced
            out.append("")
        elif fenced:
            out.append("")
        else:
            out.append(re.sub(r"`[^`]*`", "``", line))
    return "\n".join(out)


def slug(heading):
    """The anchor a heading gets, as GitHub makes it."""
    text = heading.strip().lower().replace("`", "")
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    """The anchors of a page's headings, outside its code blocks."""
    found, seen, fenced = set(), {}, False
    for line in read_text(path).split("\n"):
        if FENCE.match(line.strip()):
            fenced = not fenced
        m = None if fenced else re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not m:
            continue
        base = slug(m.group(1))
        n = seen.get(base, 0)
        seen[base] = n + 1
        found.add(base if n == 0 else f"{base}-{n}")
    return found


def check_links(root):
    wrong = []
    for page in documents(root):
        text = prose(read_text(page))
        for m in LINK.finditer(text):
            target = m.group(1)
            if SCHEME.match(target):
                continue
            line = text.count("\n", 0, m.start()) + 1
            where = f"{page.relative_to(root)}:{line}: {target}"
            path, _, anchor = target.partition("#")
            linked = (page.parent / path).resolve() if path else page.resolve()
            if not linked.exists():
                wrong.append(f"{where}: no such file")
            elif root.resolve() not in linked.parents and linked != root.resolve():
                wrong.append(f"{where}: outside the project")
            elif anchor and linked.suffix == ".md" and anchor not in anchors(linked):
                wrong.append(f"{where}: no heading makes #{anchor}")
    return wrong


TROFF_ESCAPES = {"e": "\\", "-": "-", "&": "", "(aq": "'", "(dq": '"'}


def unescape_troff(line):
    """A line of an .EX block as the reader sees it."""
    return re.sub(r"\\(e|-|&|\(aq|\(dq)", lambda m: TROFF_ESCAPES[m.group(1)], line)


def marked_blocks(root):
    """The blocks that say which file they copy: `<!-- from PATH -->` before a fenced block of a
    Markdown page, `.\\" from PATH` before an .EX block of a manual page."""
    for page in documents(root):
        lines = read_text(page).split("\n")
        for i, line in enumerate(lines):
            m = re.match(r"^<!--\s*from\s+(\S+)\s*-->$", line.strip())
            if not m:
                continue
            if i + 1 >= len(lines) or not FENCE.match(lines[i + 1].strip()):
                yield page, i + 1, m.group(1), None
                continue
            end = next((j for j in range(i + 2, len(lines)) if FENCE.match(lines[j].strip())), len(lines))
            yield page, i + 1, m.group(1), lines[i + 2:end]
    for page in sorted(root.glob("docs/man/*.[1-9]")):
        lines = read_text(page).split("\n")
        for i, line in enumerate(lines):
            m = re.match(r'^\.\\"\s*from\s+(\S+)\s*$', line)
            if not m:
                continue
            start = next((j for j in range(i + 1, len(lines)) if lines[j].startswith(".EX")), None)
            if start is None:
                yield page, i + 1, m.group(1), None
                continue
            end = next((j for j in range(start + 1, len(lines)) if lines[j].startswith(".EE")), len(lines))
            yield page, i + 1, m.group(1), [unescape_troff(l) for l in lines[start + 1:end]]


def contiguous(block, lines):
    n = len(block)
    return n > 0 and any(lines[k:k + n] == block for k in range(len(lines) - n + 1))


def check_copies(root):
    wrong = []
    for page, line, name, block in marked_blocks(root):
        where = f"{page.relative_to(root)}:{line}: {name}"
        source = root / name
        if block is None:
            wrong.append(f"{where}: no code block follows the mark")
        elif not source.is_file():
            wrong.append(f"{where}: no such file")
        elif not contiguous(block, read_text(source).split("\n")):
            wrong.append(f"{where}: the block is not a run of the file's lines")
    # A block that copies a file a user copies (the examples, the installed templates) says so:
    # three lines in a row of the file, copied, make a copy, however far the rest has drifted.
    copied = [p for p in sorted(root.glob("examples/*")) + sorted(root.glob("cmake/*.in")) if p.is_file()]
    for page in documents(root):
        lines = read_text(page).split("\n")
        i = 0
        while i < len(lines):
            if not FENCE.match(lines[i].strip()):
                i += 1
                continue
            end = next((j for j in range(i + 1, len(lines)) if FENCE.match(lines[j].strip())), len(lines))
            block = [l for l in lines[i + 1:end] if l.strip()]
            mark = lines[i - 1].strip() if i > 0 else ""
            if not mark.startswith("<!-- from"):
                for source in copied:
                    theirs = [l for l in read_text(source).split("\n") if l.strip()]
                    if any(contiguous(block[k:k + 3], theirs) for k in range(len(block) - 2)):
                        wrong.append(f"{page.relative_to(root)}:{i + 1}: a copy of {source.relative_to(root)} "
                                     f"that does not say so: mark it <!-- from {source.relative_to(root)} -->")
            i = end + 1
    return wrong


def section(page, heading):
    """The lines of a page under a heading, up to the next heading of its level or above."""
    if not page.is_file():
        return None
    lines = read_text(page).split("\n")
    level = len(heading) - len(heading.lstrip("#"))
    try:
        start = lines.index(heading) + 1
    except ValueError:
        return None
    end = next((j for j in range(start, len(lines))
                if re.match(r"^#{1,%d}\s" % level, lines[j])), len(lines))
    return lines[start:end]


def table_rows(lines):
    """The cells of a Markdown table's body rows."""
    rows = []
    for line in lines:
        if not line.startswith("|") or re.match(r"^\|[\s:|-]+\|$", line):
            continue
        rows.append([c.strip() for c in line.strip().strip("|").split("|")])
    return rows[1:]  # the header


PROGRAMS_AT = ("CONTRIBUTING.md", "### The test programs")
ROOT_SKIPS_AT = ("CONTRIBUTING.md", "### As root or as yourself")


def check_programs(root, programs):
    page, heading = PROGRAMS_AT
    lines = section(root / page, heading)
    if lines is None:
        return [f"{page}: no heading {heading!r}"]
    listed = set()
    for cells in table_rows(lines):
        listed.update(re.findall(r"`([^`]+)`", cells[0]))
    wrong = [f"{page}, {heading}: the test program {p} has no line" for p in sorted(set(programs) - listed)]
    wrong += [f"{page}, {heading}: {p} is no test program of tests/CMakeLists.txt"
              for p in sorted(listed - set(programs))]
    return wrong


def literals_and_comments(source):
    """The spans of the comments and of the string and character literals of C++ source."""
    spans, i, n = [], 0, len(source)
    while i < n:
        if source.startswith("//", i):
            j = source.find("\n", i)
            j = n if j < 0 else j
            spans.append(("comment", i, j))
        elif source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
            spans.append(("comment", i, j))
        elif source.startswith('R"', i) and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', source[i:])
            close = ")" + m.group(1) + '"'
            j = source.find(close, i)
            j = n if j < 0 else j + len(close)
            spans.append(("literal", i, j))
        elif source[i] in "\"'":
            j = i + 1
            while j < n and source[j] != source[i] and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            j += 1
            spans.append(("literal", i, j))
        else:
            j = i + 1
        i = j
    return spans


def test_blocks(root):
    """Each test of the sources, by its name, with its body (comments blanked, literals kept) and
    the skip macros of its file."""
    for path in sorted((root / "tests").rglob("*.cpp")):
        source = path.read_text(encoding="utf-8")
        code, bare = list(source), list(source)
        for kind, start, end in literals_and_comments(source):
            for k in range(start, end):
                if source[k] != "\n":
                    bare[k] = " "
                    if kind == "comment":
                        code[k] = " "
        code, bare = "".join(code), "".join(bare)
        macros = {m.group(1) for m in re.finditer(r"#define\s+(\w+)(?:[^\n]*\\\n)*[^\n]*", code)
                  if "GTEST_SKIP" in m.group(0)}
        for m in re.finditer(r"^TEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)\s*\)\s*\{", bare, re.M):
            depth, j = 1, m.end()
            while depth and j < len(bare):
                depth += {"{": 1, "}": -1}.get(bare[j], 0)
                j += 1
            yield f"{m.group(1)}.{m.group(2)}", code[m.end():j], macros


ROOT_CUES = re.compile(r"geteuid|SmallFileSystem|ReadFailingFile|NeedsRoot|needs root")


def skips(body, macros):
    whole = "GTEST_SKIP" in body or any(re.search(r"\b%s\b" % m, body) for m in macros)
    return whole, "skipRow(" in body


def check_root_skips(root):
    page, heading = ROOT_SKIPS_AT
    lines = section(root / page, heading)
    if lines is None:
        return [f"{page}: no heading {heading!r}"]
    entries = []
    for cells in table_rows(lines):
        names = re.findall(r"`([\w*]+\.[\w*]+)`", cells[0])
        rows = re.findall(r'"([^"]+)"', cells[1]) if len(cells) > 1 else []
        entries += [(name, rows) for name in names]
    blocks = list(test_blocks(root))
    wrong = []

    def covers(entry, test):
        suite, _, case = entry.partition(".")
        return test == entry or (case == "*" and test.startswith(suite + "."))

    for test, body, macros in blocks:
        whole, rows = skips(body, macros)
        if (whole or rows) and ROOT_CUES.search(body) and not any(covers(e, test) for e, _ in entries):
            wrong.append(f"{page}, {heading}: {test} skips for an ordinary user and has no line")
    for entry, rows in entries:
        matched = [(t, b, m) for t, b, m in blocks if covers(entry, t)]
        if not matched:
            wrong.append(f"{page}, {heading}: {entry} is no test of the sources")
        for test, body, macros in matched:
            whole, by_row = skips(body, macros)
            if not ROOT_CUES.search(body) or not (whole or by_row):
                wrong.append(f"{page}, {heading}: {test} does not skip for an ordinary user")
            elif rows and not by_row:
                wrong.append(f"{page}, {heading}: {test} skips whole, not by rows")
            elif not rows and not whole:
                wrong.append(f"{page}, {heading}: {test} skips rows, which its line does not name")
            for row in rows:
                if f'"{row}"' not in body:
                    wrong.append(f"{page}, {heading}: {test} has no row \"{row}\"")
    return wrong


KEY = re.compile(r"^(?:t_|zel_|int_)[A-Za-z0-9_]*(?:@azm)?")


def check_notice_keys(root):
    known = set()
    for path in list((root / "notice").glob("*.cpp")) + list((root / "notice").glob("*.h")):
        known.update(re.findall(r'"([^"\s]+)"', path.read_text(encoding="utf-8")))
    wrong = []
    for page in documents(root):
        text = read_text(page)
        for m in re.finditer(r"`([^`\n]+)`", text):
            word = re.split(r"[\s=]", m.group(1).strip())[0]
            key = KEY.match(word)
            if not key or word.endswith("..."):
                continue
            # A prefix ("the t_trg_ keys") names the keys that start with it.
            if key.group(0) not in known and not (word.endswith("_") and any(k.startswith(word) for k in known)):
                line = text.count("\n", 0, m.start()) + 1
                wrong.append(f"{page.relative_to(root)}:{line}: {key.group(0)} is no key the notice reader knows")
    return wrong


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, what, rest = Path(argv[1]), argv[2], argv[3:]
    checks = {
        "links": lambda: check_links(root),
        "copies": lambda: check_copies(root),
        "programs": lambda: check_programs(root, rest),
        "root-skips": lambda: check_root_skips(root),
        "notice-keys": lambda: check_notice_keys(root),
    }
    if what not in checks:
        print(__doc__, file=sys.stderr)
        return 2
    wrong = checks[what]()
    for w in wrong:
        print(w)
    print(f"{what}: {len(wrong)} wrong" if wrong else f"{what}: every one true")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
