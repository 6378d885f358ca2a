#!/usr/bin/env python3
"""Helper of compile-check.sh for what Delphi and fpc judge differently by length.

  long-names.py SHOWN_AS IN.pas OUT.pas

Outside comments and string literals:
  * an identifier of 64 to 255 characters (Delphi takes 255; fpc 3.2 fails on
    those of about 120 and more) is spelled "X" and 14 hexadecimal digits of a
    hash of its lower-case form, the same at every occurrence;
  * an identifier longer than 255 characters, and a string literal (quoted
    parts and #nn codes side by side) of more than 255 characters, counted as
    UTF-8 bytes with a doubled quote or a #nn as one, are errors, printed as
    fpc prints them: "SHOWN_AS(line,column) Error: ...".
Line numbers stay those of the unit. Exit 1 when there are errors.
"""
import hashlib
import re
import sys

MAX_DELPHI = 255
MAX_FPC = 63
TOKEN = re.compile(
    r"(?P<comment>//[^\n]*|\{[^}]*\}?|\(\*.*?(?:\*\)|$))"
    r"|(?P<literal>(?:'(?:[^'\n]|'')*'?|#[0-9]+|#\$[0-9A-Fa-f]+)+)"
    r"|(?P<ident>[A-Za-z_\x80-\xff][A-Za-z0-9_\x80-\xff]*)",
    re.S)


def literal_length(text):
    n = 0
    for part in re.findall(r"'(?:[^'\n]|'')*'?|#\$?[0-9A-Fa-f]+", text):
        if part.startswith("#"):
            n += 1
        else:
            n += len(part.strip("'").replace("''", "'"))
    return n


def main(shown_as, src, dst):
    data = open(src, "rb").read().decode("latin-1")  # bytes as characters
    out, errors, pos = [], [], 0

    def where(at):
        line = data.count("\n", 0, at) + 1
        return line, at - (data.rfind("\n", 0, at) + 1) + 1

    for m in TOKEN.finditer(data):
        out.append(data[pos:m.start()])
        text = m.group(0)
        if m.group("literal") and literal_length(text) > MAX_DELPHI:
            errors.append((where(m.start()), "string literal of %d characters; Delphi XE2..11"
                           " allow at most %d (E2056)" % (literal_length(text), MAX_DELPHI)))
        elif m.group("ident"):
            size = len(text)
            if size > MAX_DELPHI:
                errors.append((where(m.start()), "identifier of %d characters; Delphi allows"
                               " at most %d" % (size, MAX_DELPHI)))
            elif size > MAX_FPC:
                text = "X" + hashlib.sha1(text.lower().encode("latin-1")).hexdigest()[:14]
        out.append(text)
        pos = m.end()
    out.append(data[pos:])
    open(dst, "wb").write("".join(out).encode("latin-1"))
    for (line, column), message in errors:
        print("%s(%d,%d) Error: %s" % (shown_as, line, column, message))
    return 1 if errors else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
