#include "mainwindow/Form1.h"
#include "system/FolderReader.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarn Finder"));
    QApplication::setApplicationVersion(QStringLiteral(TARN_FINDER_VERSION));
    FolderReader::raiseOpenFileLimit();
    Form1 window;
    window.show();
    return QApplication::exec();
}
