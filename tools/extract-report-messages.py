#!/usr/bin/env python3
"""The messages of the report template (domain "ZazudiReport").

  extract-report-messages.py SOURCE_ROOT pot FILE   writes the template catalogue (.pot) of the template
  extract-report-messages.py SOURCE_ROOT check      lists ids the template has and a catalogue lacks (or
                                                    whose translation is empty), and ids a catalogue
                                                    holds that the template no longer has; exits 1 then
  extract-report-messages.py SOURCE_ROOT merge      brings locale/*/LC_MESSAGES/ZazudiReport.po up to the
                                                    template (msgmerge): new ids empty, gone ids obsolete

xgettext reads the memo texts with the ITS rules of tools/report-template.its. A text made only of
report variables and punctuation ("[hour]", "[channelName(0)]:") is no message and is left out, as the
report form's translation step leaves it (report::layout::isReportMessage).
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile

DOMAIN = "ZazudiReport"
LANGUAGES = ("en", "es", "it", "pt")
TEMPLATE = pathlib.Path("src/report/layout/ZazudiReport.xml")
RULES = pathlib.Path("tools/report-template.its")
VARIABLE = re.compile(r"\[[^\]]*\]")


def is_message(text):
    """Something besides variables and punctuation: a letter (any non-ASCII character counts)."""
    rest = VARIABLE.sub("", text)
    return any(c.isalpha() or ord(c) >= 0x80 for c in rest)


def unquote(lines):
    """The text of a msgid/msgstr given as its quoted lines ('"..."'), escapes resolved."""
    text = "".join(line.strip()[1:-1] for line in lines)
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def entries(po_text):
    """(msgid, msgstr, the entry's lines) of each entry, the header included, obsolete ones left out."""
    result = []
    for block in re.split(r"\n\s*\n", po_text.strip("\n")):
        lines = block.splitlines()
        if all(line.startswith("#~") or not line.strip() for line in lines):
            continue
        fields = {"msgid": [], "msgstr": []}
        current = None
        for line in lines:
            if line.startswith("msgid "):
                current = "msgid"
                fields[current].append(line[6:])
            elif line.startswith("msgstr "):
                current = "msgstr"
                fields[current].append(line[7:])
            elif line.startswith('"') and current:
                fields[current].append(line)
            elif line.startswith("#"):
                current = None
        result.append((unquote(fields["msgid"]), unquote(fields["msgstr"]), lines))
    return result


def extract(root):
    """The template catalogue as xgettext writes it, less the entries that are no message."""
    with tempfile.TemporaryDirectory() as folder:
        pot = pathlib.Path(folder) / f"{DOMAIN}.pot"
        subprocess.run(["xgettext", f"--its={RULES}", "--from-code=UTF-8", "--no-wrap", "--sort-by-file",
                        f"--package-name={DOMAIN}", "-o", str(pot), str(TEMPLATE)], cwd=root, check=True)
        text = pot.read_text(encoding="utf-8")
    kept = [lines for msgid, _, lines in entries(text) if msgid == "" or is_message(msgid)]
    return "\n\n".join("\n".join(lines) for lines in kept) + "\n"


def catalogue(root, language):
    return root / "locale" / language / "LC_MESSAGES" / f"{DOMAIN}.po"


def check(root):
    wanted = [msgid for msgid, _, _ in entries(extract(root)) if msgid]
    problems = []
    for language in LANGUAGES:
        path = catalogue(root, language)
        if not path.exists():
            problems.append(f"{path.relative_to(root)} is missing")
            continue
        held = {msgid: msgstr for msgid, msgstr, _ in entries(path.read_text(encoding="utf-8")) if msgid}
        for msgid in wanted:
            if msgid not in held:
                problems.append(f"{language}: no {msgid!r}")
            elif not held[msgid]:
                problems.append(f"{language}: {msgid!r} has no translation")
        for msgid in sorted(set(held) - set(wanted)):
            problems.append(f"{language}: {msgid!r} is no longer in the template")
    for line in problems:
        print(line)
    if problems:
        return 1
    print(f"{len(wanted)} messages of the report template, each in the {', '.join(LANGUAGES)} catalogues")
    return 0


def merge(root):
    with tempfile.TemporaryDirectory() as folder:
        pot = pathlib.Path(folder) / f"{DOMAIN}.pot"
        pot.write_text(extract(root), encoding="utf-8")
        for language in LANGUAGES:
            path = catalogue(root, language)
            subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-fuzzy-matching", "--no-wrap",
                            str(path), str(pot)], check=True)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("root", type=pathlib.Path)
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("pot").add_argument("file", type=pathlib.Path)
    commands.add_parser("check")
    commands.add_parser("merge")
    arguments = parser.parse_args()
    root = arguments.root.resolve()
    if arguments.command == "pot":
        arguments.file.write_text(extract(root), encoding="utf-8")
        return 0
    return check(root) if arguments.command == "check" else merge(root)


if __name__ == "__main__":
    sys.exit(main())
