// Writes the program icon as the desktop's icon theme keeps it:
//   zazudi-write-icons FOLDER SIZE...   ->   FOLDER/<SIZE>x<SIZE>/apps/quenalt-zazudi.png
// A build step, not a tool: the icons come from the same drawing as the window's icon.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "app/ProductArt.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zazudi-write-icons FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        bool number = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
        if (!number || size < 16 || size > 1024) {
            std::fprintf(stderr, "zazudi-write-icons: not an icon size: %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        const QString file = folder + QStringLiteral("/quenalt-zazudi.png");
        if (!QDir().mkpath(folder) || !zazudi::app::programIconImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "zazudi-write-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
