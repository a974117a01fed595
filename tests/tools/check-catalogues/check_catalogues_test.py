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
std::string g = platform::trWith("Dos "
                                 "trozos %s", {name});
constexpr const char* kNamed = "Por nombre";
constexpr std::array<const char*, 2> kListed = {"Lista uno", "Lista dos"};
std::string h = platform::tr(kNamed) + platform::tr(kListed[1]);
'''

# Literals handed straight to a message box: each is named with its file and line.
BOXES = r'''
void shows() {
    platform::prompts().showError("Sin traducir");
    platform::prompts().message(platform::MessageKind::Warning, "Aviso crudo", platform::MessageButton::Ok,
                                platform::MessageButton::Ok);
    platform::prompts().showError(platform::tr("Hola"));
}
'''


def write_tree(root, ids_by_domain, boxes):
    (root / "src").mkdir()
    (root / "tools").mkdir()
    (root / "src" / "Code.cpp").write_text(CODE, encoding="utf-8")
    if boxes:
        (root / "src" / "Boxes.cpp").write_text(BOXES, encoding="utf-8")
    for language in LANGUAGES:
        folder = root / "locale" / language / "LC_MESSAGES"
        folder.mkdir(parents=True)
        for domain, ids in ids_by_domain.items():
            text = 'msgid ""\nmsgstr ""\n\n' + "".join(f'msgid "{i}"\nmsgstr "{i} ({language})"\n\n' for i in ids)
            (folder / f"{domain}.po").write_text(text, encoding="utf-8")


def run(checker, ids_by_domain, boxes=False):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        write_tree(root, ids_by_domain, boxes)
        result = subprocess.run([sys.executable, checker, str(root)], capture_output=True, text=True)
        return result.returncode, result.stdout


def main():
    checker = sys.argv[1]
    failures = []
    read = ["Hola", "Adiós", "Salir", "Con espacio", "Dos trozos %s", "Por nombre", "Lista uno", "Lista dos"]
    complete = {"default": read, "TypeLabels": ["%N"]}
    code, out = run(checker, complete)
    if code != 0:
        failures.append(f"every id present, yet the checker failed:\n{out}")

    # Each id left out of the default catalogues is named, once per language; my_() is not ours.
    for missing in read:
        ids = {"default": [i for i in complete["default"] if i != missing], "TypeLabels": ["%N"]}
        code, out = run(checker, ids)
        named = [line for line in out.splitlines() if f'no "{missing}"' in line]
        if code != 1 or len(named) != len(LANGUAGES):
            failures.append(f'"{missing}" left out: exit {code}, reported:\n{out}')
        if "no es una traducción" in out:
            failures.append("a call of another function ending in _ was read as a translation")

    code, out = run(checker, complete, boxes=True)
    boxes = sorted(line for line in out.splitlines() if "without translation" in line)
    expected = ['src/Boxes.cpp:3: "Sin traducir" is shown without translation',
                'src/Boxes.cpp:4: "Aviso crudo" is shown without translation']
    if code != 1 or boxes != expected:
        failures.append(f"untranslated message boxes: exit {code}, reported:\n{out}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
