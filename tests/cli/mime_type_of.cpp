// Prints the MIME type Qt finds for each file named, one per line.

#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QMimeDatabase mime;
    for (const QString &file : QCoreApplication::arguments().mid(1))
        std::printf("%s\n", qPrintable(mime.mimeTypeForFile(file).name()));
    return 0;
}
