#!/usr/bin/env python3
"""Every text that reaches the translation table has an English pair.

Lists the program's translatable texts from the sources under src/ and fails
on each one that english.atr has no pair for. A text reaches the table when
it is:
- the argument of TranslateTekst, Tr, Vertaler.Tekst or a message function
  (ShowFout, ShowVraag, ...), or of any function whose parameter is passed on
  to one of those (found in the sources, so that helpers count too);
- a caption that the form translator looks up: a window title, tooltip, or
  text of a button, label, group box, tab, action, menu, combo item or table
  header set in a window's code (src/*/forms, src/ui, src/startup), again
  through helpers whose parameter becomes such a caption;
- an element of a table (an array or a list of rows) that one of those calls
  indexes, or a named field of the rows when a row's field is passed (also
  through the loop variable of a range-for over the table);
- a text returned by a function that returns a C string or std::string, or
  given to a local variable that is then passed.
An argument counts through conversions (Cp1252ToQString, QStringLiteral,
std::string, a one-line function of the file that converts) and through both
branches of ?:; a text put together with + at run time is no key of the table
and does not count. A text ending in CR LF is looked up without it. Texts
that hold a quote or a line end inside can have no pair: they are listed, not
failed on.

Usage: check_translations.py REPO [--list]
  exit 1 with the missing texts, ready to paste into english.atr.
"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import cpp_tokens  # noqa: E402
from cpp_tokens import Source, arguments, leaves, matching, split_top  # noqa: E402

LANGUAGE_FILE = pathlib.Path("data/Helmrod sjablonen/Language Helmrod/english.atr")

# Functions whose argument (by index) is looked up in the table.
BASE_SINKS = {("TranslateTekst", 0), ("Tr", 0), ("TekstAnsiStr", 1)}
# Qt calls whose text argument the form translator looks up in a window.
CAPTION_CALLS = {
    "setWindowTitle": 0, "setText": 0, "setText ": 1, "setToolTip": 0, "setTitle": 0,
    "addItem": 0, "addTab": 1, "insertTab": 2, "setTabText": 1, "setTabToolTip": 1,
    "setItemText": 1, "addMenu": 0, "setPlainText": 0,
    "QLabel": 0, "QPushButton": 0, "QCheckBox": 0, "QRadioButton": 0, "QGroupBox": 0,
    "QToolButton": 0, "QMenu": 0, "QAction": 0,
}
# addAction takes its text as first argument, or second after an icon.
LIST_CALLS = {"addItems", "setHeaderLabels", "setHorizontalHeaderLabels", "QTreeWidgetItem"}
def call_sites(src, sinks_of):
    """(arg leaves, line) of every argument that reaches the table."""
    cpp_tokens.PASS_THROUGH = src.pass_through
    toks = src.toks
    for i, t in enumerate(toks):
        if t.kind != "id" or i + 1 >= len(toks) or toks[i + 1].text != "(":
            continue
        name = t.text
        indexes = set(sinks_of(name))
        if name == "Tekst" and i >= 2 and toks[i - 1].text == "." and toks[i - 2].text == "Vertaler":
            indexes.add(0)
        if src.is_window:
            if name in CAPTION_CALLS:
                indexes.add(CAPTION_CALLS[name])
            if name + " " in CAPTION_CALLS:  # a second form: setText(column, text)
                indexes.add(CAPTION_CALLS[name + " "])
            if name == "addAction":
                indexes.update((0, 1))
        if not indexes and not (src.is_window and name in LIST_CALLS):
            continue
        args, _ = arguments(toks, i + 1)
        for n, (a, b) in enumerate(args):
            if n in indexes:
                for leaf in leaves(toks, a, b):
                    yield leaf, t.line
        if src.is_window and name in LIST_CALLS and args:
            a, b = args[0]
            if toks[a].text in ("{", "QStringList"):
                s = a if toks[a].text == "{" else a + 1
                if s < b and toks[s].text == "{":
                    for x, y in split_top(toks, s + 1, matching(toks, s), ","):
                        for leaf in leaves(toks, x, y):
                            yield leaf, t.line


def table_texts(sources, name, field=None):
    """The texts of a table's initialiser, or of one field of its rows."""
    found = []
    for src in sources:
        toks = src.toks
        for i, t in enumerate(toks):
            if t.kind != "id" or t.text != name:
                continue
            j = i + 1
            while j < len(toks) and toks[j].text == "[":
                j = matching(toks, j) + 1
            if j < len(toks) and toks[j].text == "=":
                j += 1
            if j < len(toks) and toks[j].kind == "str" and toks[j - 1].text == "=":
                return [toks[j].value]
            if j >= len(toks) or toks[j].text != "{":
                continue
            end = matching(toks, j)
            if field is None:
                found += [toks[k].value for k in range(j, end) if toks[k].kind == "str"]
            else:
                found += field_texts(sources, toks, j, end, field)
            return found
    return found


_struct_cache = {}


def struct_fields(sources, field):
    """Positions of a field among the members of the structs that have it."""
    if field in _struct_cache:
        return _struct_cache[field]
    positions = set()
    for src in sources:
        toks = src.toks
        for i, t in enumerate(toks):
            if t.kind == "id" and t.text in ("struct", "class") and i + 2 < len(toks) and \
                    toks[i + 1].kind == "id":
                k = i + 2
                while k < len(toks) and toks[k].text not in ("{", ";"):
                    k += 1
                if k >= len(toks) or toks[k].text != "{":
                    continue
                end = matching(toks, k)
                members = []
                for x, y in split_top(toks, k + 1, end, ";"):
                    # skip functions and nested types
                    if any(toks[q].text == "(" for q in range(x, y)):
                        continue
                    y2 = y
                    for q in range(x, y):
                        if toks[q].text in ("=", "{"):
                            y2 = q
                            break
                    names = [toks[q].text for q in range(x, y2) if toks[q].kind == "id"]
                    if len(names) >= 2:
                        for extra in split_top(toks, x, y2, ","):
                            ids = [toks[q].text for q in range(*extra) if toks[q].kind == "id"]
                            if ids:
                                members.append(ids[-1])
                if field in members:
                    positions.add(members.index(field))
    _struct_cache[field] = positions
    return positions


def returned_texts(sources, name, seen):
    """The texts a function returning a C string can give: its returned
    literals and the tables it returns elements of."""
    if name in seen:
        return []
    seen.add(name)
    found = []
    for src in sources:
        for start, end in src.text_functions.get(name, []):
            toks = src.toks
            for i in range(start, end):
                if toks[i].kind == "id" and toks[i].text == "return":
                    j = i + 1
                    while j < end and toks[j].text != ";":
                        if toks[j].text in ("(", "[", "{"):
                            j = matching(toks, j)
                        j += 1
                    for leaf in leaves(toks, i + 1, j):
                        if leaf[0] == "lit":
                            found.append(leaf[1])
                        elif leaf[0] == "index":
                            found += table_texts([src], leaf[1])
                        elif leaf[0] == "call":
                            found += returned_texts(sources, leaf[1], seen)
                        elif leaf[0] == "field":
                            found += local_rows(sources, [src], leaf[2])
    return found


def loop_table(src, var, line):
    """The table the nearest range-for above the line walks with this variable."""
    toks = src.toks
    table = None
    for i in range(len(toks) - 3):
        if toks[i].line > line:
            break
        if toks[i].kind == "id" and toks[i].text == var and toks[i + 1].text == ":" and \
                toks[i + 2].kind == "id":
            if toks[i + 3].text == ")":
                table = toks[i + 2].text
            elif toks[i + 3].text == "(" and toks[i + 4].text == ")" and toks[i + 5].text == ")":
                table = ("call", toks[i + 2].text)
    return table


def local_init(src, var, line):
    """What the nearest `var = ...;` above the line hands on."""
    toks = src.toks
    found = []
    for i in range(1, len(toks) - 2):
        if toks[i].line > line:
            break
        if toks[i].kind == "id" and toks[i].text == var and toks[i + 1].text == "=" and \
                toks[i - 1].text not in (".", "->"):
            end = i + 2
            while end < len(toks) and toks[end].text != ";":
                if toks[end].text in ("(", "[", "{"):
                    end = matching(toks, end)
                end += 1
            found = leaves(toks, i + 2, end)
    return found


def loop_field_texts(sources, src, var, line):
    """for (x : row.field) inside for (row : table): the field's texts."""
    toks = src.toks
    found = None
    for i in range(len(toks) - 4):
        if toks[i].line > line:
            break
        if toks[i].kind == "id" and toks[i].text == var and toks[i + 1].text == ":" and \
                toks[i + 2].kind == "id" and toks[i + 3].text == "." and toks[i + 5].text == ")":
            found = (toks[i + 2].text, toks[i + 4].text)
    if found is None:
        return []
    table = loop_table(src, found[0], line)
    if isinstance(table, tuple):
        table = returned_table(sources, table[1])
    return table_texts([src] + sources, table, found[1]) if table else []


def returned_table(sources, name):
    """The table a function without parameters returns: return kTable;"""
    for src in sources:
        for fname, params, start, end, _ in src.functions:
            toks = src.toks
            if fname == name and toks[end - 3].text == "return" and toks[end - 1].text == ";":
                return toks[end - 2].text
    return None


def local_rows(sources, near, field):
    """The field's texts in the tables of rows of the nearby sources."""
    found = []
    for src in near:
        toks = src.toks
        for i in range(1, len(toks) - 2):
            if toks[i].text == "=" and toks[i + 1].text == "{" and toks[i + 2].text == "{":
                found += field_texts(sources, toks, i + 1, matching(toks, i + 1), field)
    return found


def assigned_texts(sources, field):
    """Texts given to a field in its subsystem: x.field = "...", designated
    initialisers, and rows made by a function with a parameter of that name."""
    found = []
    for src in sources:
        toks = src.toks
        for i in range(1, len(toks) - 2):
            if toks[i].kind == "id" and toks[i].text == field and \
                    toks[i - 1].text in (".", "->") and toks[i + 1].text == "=":
                end = i + 2
                depth = 0
                while end < len(toks):
                    t = toks[end].text
                    if t in ("(", "[", "{"):
                        depth += 1
                    elif t in (")", "]", "}"):
                        if depth == 0:
                            break
                        depth -= 1
                    elif depth == 0 and t in (";", ","):
                        break
                    end += 1
                found += [leaf[1] for leaf in leaves(toks, i + 2, end) if leaf[0] == "lit"]
        makers = {name: params.index(field) for name, params, _, _, _ in src.functions
                  if field in params and name in src.row_makers}
        for i in range(len(toks) - 1):
            if toks[i].kind == "id" and toks[i].text in makers and toks[i + 1].text == "(" and \
                    not (i > 0 and toks[i - 1].kind == "id"):
                args, _ = arguments(toks, i + 1)
                n = makers[toks[i].text]
                if n < len(args):
                    found += [leaf[1] for leaf in leaves(toks, *args[n]) if leaf[0] == "lit"]
    return found


def field_texts(sources, toks, start, end, field):
    """Texts of one field in the rows {..}, {..} between start and end."""
    found = []
    positions = struct_fields(sources, field)
    items = split_top(toks, start + 1, end, ",")
    # std::array's double braces
    if len(items) == 1 and toks[items[0][0]].text == "{" and toks[items[0][0] + 1].text == "{":
        return field_texts(sources, toks, items[0][0], matching(toks, items[0][0]), field)
    for x, y in items:
        if toks[x].text != "{":
            continue
        close = matching(toks, x)
        row = split_top(toks, x + 1, close, ",")
        for n, (a, b) in enumerate(row):
            designated = toks[a].text == "." and toks[a + 1].text == field
            if designated:
                found += [toks[q].value for q in range(a, b) if toks[q].kind == "str"]
            elif n in positions and b - a == 1 and toks[a].kind == "str":
                found.append(toks[a].value)
            elif n in positions and toks[a].text == "{" and matching(toks, a) == b - 1:
                found += [toks[q].value for q in range(a, b) if toks[q].kind == "str"]
    return found


# Tables whose texts reach the table by a copy the sources do not show as a
# call: the selection rule records take their labels from kRijen.
COPIED_TABLES = [("kRijen", "label")]


def translatable(repo):
    files = sorted(p for p in (repo / "src").rglob("*") if p.suffix in (".cpp", ".h"))
    sources = [Source(p, p.relative_to(repo / "src")) for p in files]
    global_sinks = set(BASE_SINKS)

    def sinks_for(src):
        def of(name):
            return [i for n, i in global_sinks | src.local_sinks if n == name]
        return of

    # Helpers whose parameter goes on to the table, until none is added.
    changed = True
    while changed:
        changed = False
        for src in sources:
            of = sinks_for(src)
            for name, params, start, end, local in src.functions:
                body = Source.__new__(Source)
                body.toks, body.is_window = src.toks[start:end + 1], src.is_window
                body.pass_through = src.pass_through
                reached = {leaf[1] for leaf, _ in call_sites(body, of) if leaf[0] == "id"}
                for n, p in enumerate(params):
                    if p is not None and p in reached:
                        entry = (name, n)
                        target = src.local_sinks if local else global_sinks
                        if entry not in target and entry not in global_sinks:
                            target.add(entry)
                            changed = True

    texts = {}
    for src in sources:
        folder = [s for s in sources if s.rel.parts[0] == src.rel.parts[0]]
        for leaf, line in call_sites(src, sinks_for(src)):
            found = []
            if leaf[0] == "lit":
                found = [leaf[1]]
            elif leaf[0] in ("index", "id"):
                found = table_texts([src] + sources, leaf[1])
                if not found and leaf[0] == "id":
                    found = loop_field_texts(sources, src, leaf[1], line)
                if not found and leaf[0] == "id":
                    for init in local_init(src, leaf[1], line):
                        if init[0] == "lit":
                            found.append(init[1])
                        elif init[0] == "call":
                            found += returned_texts(sources, init[1], set())
            elif leaf[0] == "field" and leaf[1] is not None:
                found = table_texts([src] + sources, leaf[1], leaf[2])
            elif leaf[0] == "field":
                table = loop_table(src, leaf[3], line) if len(leaf) > 3 else None
                if isinstance(table, tuple):
                    table = returned_table(sources, table[1])
                if table is not None:
                    found = table_texts([src] + sources, table, leaf[2])
                else:
                    found = local_rows(sources, [src], leaf[2]) or assigned_texts(folder, leaf[2])
            elif leaf[0] == "call":
                found = returned_texts(sources, leaf[1], set())
            for text in found:
                # a line end closing a text is added after the lookup
                if text.endswith(b"\r\n") and b"\r\n" not in text[:-2]:
                    text = text[:-2]
                if meaningful(text):
                    texts.setdefault(text, f"src/{src.rel}:{line}")
    for table, field in COPIED_TABLES:
        for text in table_texts(sources, table, field):
            if meaningful(text):
                texts.setdefault(text, f"{table}.{field}")
    return texts


def meaningful(text):
    """A text a user reads: it holds a letter and is no name of the code."""
    if not re.search(rb"[A-Za-z\x80-\xff]", text):
        return False
    # an object name: ButOK, lblActie, Optie1, TBBestand
    return not re.fullmatch(rb"[A-Za-z_]\w*(?:[a-z][A-Z]|\d)\w*|[A-Z]{2,}[a-z]\w*|u[0-9A-F]{4}|_[A-Z]\w*",
                            text) or text in (b"MyHeritage",)


def pairs(path):
    """Source texts of the language file, checked against its format."""
    data = path.read_bytes()
    problems = []
    if not data.startswith(b"_LANG(2)\r\n"):
        problems.append(f"{path}: does not start with _LANG(2) and CR LF")
    if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
        problems.append(f"{path}: a line not ended by CR LF")
    sources = {}
    for n, line in enumerate(data.split(b"\r\n"), 1):
        if b'"' not in line:
            continue
        parts = line.split(b'"')
        if len(parts) != 5:
            problems.append(f"{path}:{n}: not four double quotes")
            continue
        if parts[1] in sources:
            problems.append(f"{path}:{n}: {parts[1].decode('cp1252')!r} paired twice")
        sources[parts[1]] = parts[3]
    return sources, problems


def main(argv):
    repo = pathlib.Path(argv[1] if len(argv) > 1 else ".").resolve()
    texts = translatable(repo)
    have, problems = pairs(repo / LANGUAGE_FILE)
    if "--list" in argv:
        for text, where in sorted(texts.items(), key=lambda kv: kv[1]):
            print(f"{where}\t{text.decode('cp1252', 'replace')!r}")
    unusable = sorted((t for t in texts if b'"' in t or b"\r" in t or b"\n" in t),
                      key=lambda t: texts[t])
    missing = sorted((t for t in texts if t not in have and t not in unusable),
                     key=lambda t: texts[t])
    for p in problems:
        print(p)
    if unusable:
        # No pair can hold a quote or a line end: these stay Dutch until
        # their code looks them up in parts.
        print(f"{len(unusable)} texts cannot have a pair (a quote or line end inside):")
        for t in unusable:
            print(f"  {texts[t]}: {t.decode('cp1252', 'replace')!r}")
    if missing:
        print(f"{len(missing)} of {len(texts)} translatable texts have no pair in "
              f"{LANGUAGE_FILE}; add these lines (with the English between the last quotes):")
        for t in missing:
            shown = t.decode("cp1252", "replace")
            print(f'"{shown}" = ""    // {texts[t]}')
    print(f"{len(texts)} translatable texts, {len(have)} pairs")
    return 1 if missing or problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
