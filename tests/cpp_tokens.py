"""A small reader of C++ sources for the translation check: tokens with
their string literals joined and unescaped to Windows-1252 bytes, bracket
matching, and what an expression hands on unchanged (its leaves).
"""
import re

WRAPPERS = {"Cp1252ToQString", "QStringLiteral", "fromLatin1", "fromUtf8", "QString",
            "string", "QLatin1String", "c_str", "Tr", "TranslateTekst", "QStringList"}
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "static_assert",
            "decltype", "alignof", "new", "delete", "throw", "case", "do", "else"}

TOKEN = re.compile(r'''
    (?P<ws>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<pre>^[ \t]*\#[^\n]*(?:\\\n[^\n]*)*)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<chr>'(?:[^'\\\n]|\\.)+')
  | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<op>::|->|\+\+|--|<<=|>>=|&&|\|\||[-+*/%&|^!=<>]=?|[()\[\]{},;?:.~])
''', re.VERBOSE | re.DOTALL | re.MULTILINE)

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0",
           "a": "\a", "b": "\b", "f": "\f", "v": "\v", "?": "?"}


def unescape(body):
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        n = body[i + 1]
        if n == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif n in "01234567" and re.match(r"[0-7]{1,3}", body[i + 1:]):
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out += ESCAPES.get(n, n).encode("utf-8")
            i += 2
    return bytes(out)


class Tok:
    __slots__ = ("kind", "text", "value", "line")

    def __init__(self, kind, text, value, line):
        self.kind, self.text, self.value, self.line = kind, text, value, line


def tokenize(source):
    toks = []
    line = 1
    for m in TOKEN.finditer(source):
        kind = m.lastgroup
        text = m.group(0)
        if kind in ("ws", "comment", "pre"):
            pass
        elif kind == "raw":
            value = m.group("rawbody").encode("utf-8")
            if toks and toks[-1].kind == "str":
                toks[-1].value += value
            else:
                toks.append(Tok("str", text, value, line))
        elif kind == "str":
            value = unescape(text[text.index('"') + 1:-1])
            if toks and toks[-1].kind == "str":
                toks[-1].value += value  # adjacent literals are one text
            else:
                toks.append(Tok("str", text, value, line))
        elif kind == "delim" or kind == "rawbody":
            pass
        else:
            toks.append(Tok(kind, text, None, line))
        line += text.count("\n")
    return toks


def matching(toks, i):
    """Index of the bracket that closes the one at i."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    open_, close = toks[i].text, pairs[toks[i].text]
    depth = 0
    for j in range(i, len(toks)):
        if toks[j].kind == "op":
            if toks[j].text == open_:
                depth += 1
            elif toks[j].text == close:
                depth -= 1
                if depth == 0:
                    return j
    return len(toks) - 1


def split_top(toks, a, b, sep):
    """Index ranges of toks[a:b] split at top-level separators."""
    parts, depth, start = [], 0, a
    for j in range(a, b):
        t = toks[j].text if toks[j].kind == "op" else None
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
        elif depth == 0 and t == sep:
            parts.append((start, j))
            start = j + 1
    parts.append((start, b))
    return parts


def arguments(toks, open_paren):
    close = matching(toks, open_paren)
    if close == open_paren + 1:
        return [], close
    return split_top(toks, open_paren + 1, close, ","), close


def leaves(toks, a, b):
    """What an expression hands on unchanged: ('lit', bytes), ('id', name),
    ('index', table) or ('field', table-or-None, field)."""
    while a < b and toks[a].kind == "op" and toks[a].text in ("*", "&") and b - a > 1:
        a += 1
    if a >= b:
        return []
    # cond ? x : y
    depth = 0
    for j in range(a, b):
        t = toks[j].text if toks[j].kind == "op" else None
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
        elif depth == 0 and t == "?":
            depth2 = 0
            for k in range(j + 1, b):
                u = toks[k].text if toks[k].kind == "op" else None
                if u in ("(", "[", "{", "?"):
                    depth2 += 1
                elif u in (")", "]", "}"):
                    depth2 -= 1
                elif u == ":" and depth2 == 0:
                    return leaves(toks, j + 1, k) + leaves(toks, k + 1, b)
                elif u == ":":
                    depth2 -= 1
            return []
    if b - a == 1:
        t = toks[a]
        if t.kind == "str":
            return [("lit", t.value)]
        if t.kind == "id":
            return [("id", t.text)]
        return []
    if toks[a].kind == "op" and toks[a].text == "(" and matching(toks, a) == b - 1:
        return leaves(toks, a + 1, b - 1)
    # a conversion: [ns::]Wrapper(x), x.c_str(), QStringList{...}
    j = a
    while j + 1 < b and toks[j].kind == "id" and toks[j + 1].text == "::":
        j += 2
    if j < b and toks[j].kind == "id" and toks[j].text in WRAPPERS and j + 1 < b and \
            toks[j + 1].text in ("(", "{") and matching(toks, j + 1) == b - 1:
        args = split_top(toks, j + 2, b - 1, ",")
        found = []
        for x, y in args if toks[j].text == "QStringList" else args[:1]:
            found += leaves(toks, x, y)
        return found
    if toks[b - 1].text == ")" and b - a >= 4 and toks[b - 2].text == "(" and \
            toks[b - 3].text in ("c_str", "data") and toks[b - 4].text in (".", "->"):
        return leaves(toks, a, b - 4)
    # a conversion of this source: F(x) { return Cp1252ToQString(x); }
    if toks[a].kind == "id" and toks[a].text in PASS_THROUGH and a + 1 < b and \
            toks[a + 1].text == "(" and matching(toks, a + 1) == b - 1:
        args = split_top(toks, a + 2, b - 1, ",")
        return leaves(toks, *args[0]) if len(args) == 1 else []
    # a function that gives a text of its own: F(...), x.F(...), x->F(...)
    j = a
    while j + 2 < b and toks[j].kind == "id" and toks[j + 1].text in (".", "->", "::"):
        j += 2
    if toks[j].kind == "id" and j + 1 < b and toks[j + 1].text == "(" and \
            matching(toks, j + 1) == b - 1:
        return [("call", toks[j].text)]
    # table[i], table[i].field, x.field, x->field
    if toks[a].kind == "id":
        j = a + 1
        table = toks[a].text
        indexed = False
        if j < b and toks[j].text == "[":
            j = matching(toks, j) + 1
            indexed = True
        if j == b and indexed:
            return [("index", table)]
        if j + 2 == b and toks[j].text in (".", "->") and toks[j + 1].kind == "id":
            if indexed:
                return [("field", table, toks[j + 1].text)]
            return [("field", None, toks[j + 1].text, table)]
        # a.b.c -> last field
        if all(toks[k].kind == "id" or toks[k].text in (".", "->") for k in range(a, b)) and \
                toks[b - 1].kind == "id":
            return [("field", None, toks[b - 1].text)]
    return []


class Source:
    def __init__(self, path, rel):
        self.path, self.rel = path, rel
        self.toks = tokenize(path.read_text(encoding="utf-8", errors="replace"))
        parts = rel.parts
        self.is_window = ("forms" in parts[:-1]) or parts[0] in ("ui", "startup")
        self.local_sinks = set()
        self.row_makers = set()  # constexpr functions that build table rows
        self.text_functions = {}  # functions that return a C string: bodies
        self.functions = list(self.find_functions())
        self.pass_through = set()
        self.pass_through = pass_through(self)

    def find_functions(self):
        """(name, parameter names, body start, body end, file-local)."""
        toks = self.toks
        anon = []  # closing indexes of anonymous namespaces
        i = 0
        while i < len(toks):
            while anon and i > anon[-1]:
                anon.pop()
            t = toks[i]
            # a named lambda: name = [..](params) {..}
            if t.text == "[" and t.kind == "op" and i >= 2 and toks[i - 1].text == "=" and \
                    toks[i - 2].kind == "id":
                close = matching(toks, i)
                if close + 1 < len(toks) and toks[close + 1].text == "(":
                    pclose = matching(toks, close + 1)
                    k = pclose + 1
                    while k < len(toks) and toks[k].text not in ("{", ";", ")"):
                        k += 1
                    if k < len(toks) and toks[k].text == "{":
                        params = []
                        for x, y in split_top(toks, close + 2, pclose, ","):
                            names = [toks[q].text for q in range(x, y) if toks[q].kind == "id"]
                            params.append(names[-1] if len(names) >= 2 else None)
                        yield toks[i - 2].text, params, k, matching(toks, k), True
            if t.kind == "id" and t.text == "namespace" and i + 1 < len(toks) and \
                    toks[i + 1].text == "{":
                anon.append(matching(toks, i + 1))
            if t.kind == "id" and t.text not in KEYWORDS and i + 1 < len(toks) and \
                    toks[i + 1].text == "(" and i > 0 and \
                    (toks[i - 1].kind == "id" or toks[i - 1].text in ("*", "&", ">", "::")):
                close = matching(toks, i + 1)
                k = close + 1
                while k < len(toks) and toks[k].kind == "id" and toks[k].text in (
                        "const", "override", "noexcept", "final"):
                    k += 1
                if k < len(toks) and toks[k].text == ":" and toks[k - 1].text == ")":
                    # constructor initialiser list: find the body
                    m = k + 1
                    while m < len(toks) and toks[m].text != "{" and toks[m].text != ";":
                        if toks[m].text == "(":
                            m = matching(toks, m)
                        m += 1
                    k = m if m < len(toks) and toks[m].text == "{" else k
                if k < len(toks) and toks[k].text == "{":
                    params = []
                    for x, y in split_top(toks, i + 2, close, ","):
                        y2 = y
                        for q in range(x, y):
                            if toks[q].text == "=":
                                y2 = q
                                break
                        names = [toks[q].text for q in range(x, y2) if toks[q].kind == "id"]
                        params.append(names[-1] if len(names) >= 2 else None)
                    end = matching(toks, k)
                    before = {toks[q].text for q in range(max(0, i - 4), i)}
                    r = i - 1
                    while r >= 2 and toks[r].text == "::" and toks[r - 1].kind == "id":
                        r -= 2
                    if (toks[r].text == "*" and toks[r - 1].text == "char") or \
                            (toks[r].text == "string" and toks[r - 1].text == "::"):
                        self.text_functions.setdefault(toks[i].text, []).append((k, matching(toks, k)))
                    static = "static" in before
                    if "constexpr" in before:
                        self.row_makers.add(toks[i].text)
                    yield toks[i].text, params, k, end, bool(anon) or static
                    i = k + 1
                    continue
            i += 1


PASS_THROUGH = set()


def pass_through(src):
    """Functions of one parameter that hand it on converted."""
    names = set()
    for name, params, start, end, _ in src.functions:
        toks = src.toks
        if len(params) != 1 or params[0] is None or toks[start + 1].text != "return":
            continue
        if toks[end - 1].text != ";":
            continue
        if leaves(toks, start + 2, end - 1) == [("id", params[0])]:
            names.add(name)
    return names
