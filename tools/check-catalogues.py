#!/usr/bin/env python3
"""Finds message ids that a catalogue lacks: check-catalogues.py SOURCE_ROOT

Every text the code passes to tr("...") or _("...") (domain "default") or dtr("domain", "...") as a
literal, and every id that any
language's catalogue of a domain holds (ids passed through named constants reach the catalogues that
way), must stand in the catalogue of that domain of every language, with a translation that is not
empty. Prints one line per missing id and exits 1 when there is any; prints a summary otherwise.
"""
import pathlib
import re
import sys

LANGUAGES = ("en", "es", "it", "pt")
STRING = r'"((?:[^"\\\n]|\\.)*)"'
# tr() and trWith() are platform::tr and its filled form; _() the desktop's form of tr. All take the
# default domain.
TR_CALL = re.compile(r"(?:\btr|\btrWith|(?<![\w])_)\(\s*" + STRING)
DTR_CALL = re.compile(r"\bdtr\(\s*" + STRING + r"\s*,\s*" + STRING)


def code_ids(root):
    """(domain, id) -> the first file that uses it, ids as written in C (escapes kept, as in .po)."""
    found = {}
    for folder in ("src", "tools"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            text = path.read_text(encoding="utf-8")
            for match in TR_CALL.finditer(text):
                found.setdefault(("default", match.group(1)), path.relative_to(root))
            for match in DTR_CALL.finditer(text):
                found.setdefault((match.group(1), match.group(2)), path.relative_to(root))
    return found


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
    for line in missing:
        print(line)
    if missing:
        return 1
    print(f"{len(wanted)} message ids, each in the {', '.join(LANGUAGES)} catalogues of its domain")
    return 0


if __name__ == "__main__":
    sys.exit(main())
