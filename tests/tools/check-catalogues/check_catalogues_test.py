#!/usr/bin/env python3
"""The catalogue checker on small source trees: which calls it reads, what it reports missing.

check_catalogues_test.py CHECKER
"""
import pathlib
import subprocess
import sys
import tempfile

LANGUAGES = ("en", "es", "it", "pt")

CODE = r'''
QString a = _("Hola");
QString b = zazudi::_("Adiós");
std::string c = platform::tr("Salir");
std::string d = platform::dtr("TypeLabels", "%N");
QString e = my_("no es una traducción");
QString f = _( "Con espacio");
'''


def write_tree(root, ids_by_domain):
    (root / "src").mkdir()
    (root / "tools").mkdir()
    (root / "src" / "Code.cpp").write_text(CODE, encoding="utf-8")
    for language in LANGUAGES:
        folder = root / "locale" / language / "LC_MESSAGES"
        folder.mkdir(parents=True)
        for domain, ids in ids_by_domain.items():
            text = 'msgid ""\nmsgstr ""\n\n' + "".join(f'msgid "{i}"\nmsgstr "{i} ({language})"\n\n' for i in ids)
            (folder / f"{domain}.po").write_text(text, encoding="utf-8")


def run(checker, ids_by_domain):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        write_tree(root, ids_by_domain)
        result = subprocess.run([sys.executable, checker, str(root)], capture_output=True, text=True)
        return result.returncode, result.stdout


def main():
    checker = sys.argv[1]
    failures = []
    complete = {"default": ["Hola", "Adiós", "Salir", "Con espacio"], "TypeLabels": ["%N"]}
    code, out = run(checker, complete)
    if code != 0:
        failures.append(f"every id present, yet the checker failed:\n{out}")

    # Each id left out of the default catalogues is named, once per language; my_() is not ours.
    for missing in ("Hola", "Adiós", "Salir", "Con espacio"):
        ids = {"default": [i for i in complete["default"] if i != missing], "TypeLabels": ["%N"]}
        code, out = run(checker, ids)
        named = [line for line in out.splitlines() if f'no "{missing}"' in line]
        if code != 1 or len(named) != len(LANGUAGES):
            failures.append(f'"{missing}" left out: exit {code}, reported:\n{out}')
        if "no es una traducción" in out:
            failures.append("a call of another function ending in _ was read as a translation")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
