#!/usr/bin/env python3
"""Finds message ids that a catalogue lacks: check-catalogues.py SOURCE_ROOT

Every text the code passes to tr("...") or _("...") (domain "default") or dtr("domain", "...") as a
literal (adjacent literals joined, as the compiler joins them) or through a named constant "kName"
that the code defines with literals, and every id that any language's catalogue of a domain holds,
must stand in the catalogue of that domain of every language, with a translation that is not empty.
A literal handed straight to a message box (showError, showInformation, confirm, message) skips
translation and is named too. Prints one line per fault and exits 1 when there is any; prints a
summary otherwise.
"""
import pathlib
import re
import sys

LANGUAGES = ("en", "es", "it", "pt")
STRING = r'"((?:[^"\\\n]|\\.)*)"'
# One literal or several adjacent ones, which the compiler joins into one text.
STRINGS = r'((?:"(?:[^"\\\n]|\\.)*"\s*)+)'
LITERAL = re.compile(STRING)
# tr() and trWith() are platform::tr and its filled form; _() the desktop's form of tr. All take the
# default domain.
TRANSLATE = r"(?:\btr|\btrWith|(?<![\w])_)\(\s*"
TR_CALL = re.compile(TRANSLATE + STRINGS)
TR_CONSTANT_CALL = re.compile(TRANSLATE + r"(k[A-Z]\w*)\b")
DTR_CALL = re.compile(r"\bdtr\(\s*" + STRING + r"\s*,\s*" + STRINGS)
# A named constant given literals: "kName = "..." "...";" or "kName[] = {"...", nullptr, "..."};".
CONSTANT = re.compile(r"\b(k[A-Z]\w*)\b[^=;(){}]*=\s*(?:" + STRINGS + r";|\{([^{}]*)\};)")
# The message layer's boxes, given a literal instead of a translation.
UNTRANSLATED_BOX = re.compile(
    r"\b(?:showError|showInformation|confirm)\(\s*" + STRING + r"|\bmessage\(\s*[\w:]*MessageKind::\w+\s*,\s*" + STRING)


def joined(literals):
    """The text of adjacent literals, escapes kept as written."""
    return "".join(LITERAL.findall(literals))


def source_files(root):
    for folder in ("src", "tools"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                yield path, path.read_text(encoding="utf-8")


def constants(root):
    """Name -> the texts that the code's definitions of that name give it."""
    found = {}
    for _path, text in source_files(root):
        for match in CONSTANT.finditer(text):
            name, single, listed = match.groups()
            texts = [joined(single)] if single else [joined(item) for item in re.findall(STRINGS, listed or "")]
            found.setdefault(name, []).extend(texts)
    return found


def code_ids(root):
    """(domain, id) -> the first file that uses it, ids as written in C (escapes kept, as in .po)."""
    found = {}
    named = constants(root)
    for path, text in source_files(root):
        where = path.relative_to(root)
        for match in TR_CALL.finditer(text):
            found.setdefault(("default", joined(match.group(1))), where)
        for match in TR_CONSTANT_CALL.finditer(text):
            for msgid in named.get(match.group(1), []):
                found.setdefault(("default", msgid), where)
        for match in DTR_CALL.finditer(text):
            found.setdefault((match.group(1), joined(match.group(2))), where)
    return found


def untranslated_boxes(root):
    """Lines naming the literals that reach a message box untranslated."""
    lines = []
    for path, text in source_files(root):
        for match in UNTRANSLATED_BOX.finditer(text):
            number = text.count("\n", 0, match.start()) + 1
            literal = match.group(1) if match.group(1) is not None else match.group(2)
            lines.append(f"{path.relative_to(root)}:{number}: \"{literal}\" is shown without translation")
    return lines


def read_po(path):
    """id -> translation, both as written in the file; the header entry left out."""
    entries = {}
    msgid = msgstr = field = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if line.startswith("msgid "):
            if msgid:
                entries[msgid] = msgstr
            msgid, msgstr, field = line[6:].strip()[1:-1], "", "msgid"
        elif line.startswith("msgstr ") and msgid is not None:
            msgstr, field = line[7:].strip()[1:-1], "msgstr"
        elif line.startswith('"') and field == "msgid":
            msgid += line[1:-1]
        elif line.startswith('"') and field == "msgstr":
            msgstr += line[1:-1]
        elif not line or line.startswith("#"):
            field = None
        else:
            raise SystemExit(f"{path}:{number}: cannot read {line!r}")
    if msgid:
        entries[msgid] = msgstr
    return entries


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    catalogues = {}
    for po in sorted((root / "locale").glob("*/LC_MESSAGES/*.po")):
        language = po.parent.parent.name
        catalogues.setdefault(po.stem, {})[language] = read_po(po)

    wanted = {key: f"used in {where}" for key, where in code_ids(root).items()}
    for domain, languages in catalogues.items():
        for language, entries in languages.items():
            for msgid in entries:
                wanted.setdefault((domain, msgid), f"in locale/{language}/LC_MESSAGES/{domain}.po")

    missing = []
    for (domain, msgid), why in sorted(wanted.items()):
        for language in LANGUAGES:
            entries = catalogues.get(domain, {}).get(language)
            if entries is None:
                missing.append(f"locale/{language}/LC_MESSAGES/{domain}.po is missing ({why}: \"{msgid}\")")
            elif msgid not in entries:
                missing.append(f"{language}/{domain}: no \"{msgid}\" ({why})")
            elif not entries[msgid]:
                missing.append(f"{language}/{domain}: \"{msgid}\" has no translation ({why})")
    missing.extend(untranslated_boxes(root))
    for line in missing:
        print(line)
    if missing:
        return 1
    print(f"{len(wanted)} message ids, each in the {', '.join(LANGUAGES)} catalogues of its domain")
    return 0


if __name__ == "__main__":
    sys.exit(main())
