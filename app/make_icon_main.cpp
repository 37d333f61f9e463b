// make-icon: writes the program's icon as PNG files for the icon theme,
// DIR/SIZExSIZE/apps/hartlyn-reader.png for each size given.

#include "app/app_icon.h"

#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    // The program's name is argv[0], so a folder and one size make three. Exit code 2 stands for
    // bad arguments, 1 for a failed write.
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: make-icon ORDNER GRÖSSE...\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        // Text that is no number gives 0 and so fails the lower limit below.
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "make-icon: ungültige Größe %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = root.filePath(folder + QLatin1Char('/') + AppId + QStringLiteral(".png"));
        // An existing folder counts as made. Sizes written before a failure stay on disk.
        if (!root.mkpath(folder) || !PaintAppIcon(size).save(file)) {
            std::fprintf(stderr, "make-icon: %s kann nicht geschrieben werden\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
