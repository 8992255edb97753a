#include "mainwindow/Form1.h"
#include "system/program/ApplicationFonts.h"
#include "system/program/InstanceLock.h"
#include "system/program/LargeBlocks.h"
#include "system/walk/FolderReader.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    LargeBlocks::returnToSystemWhenFreed();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarn Finder"));
    QApplication::setApplicationVersion(QStringLiteral(TARN_FINDER_VERSION));
    // Ties the windows to the installed .desktop file (the Wayland app id);
    // on X11 the window class is the application name, "Tarn Finder".
    QGuiApplication::setDesktopFileName(QStringLiteral(TARN_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tarn-finder.svg")));
    ApplicationFonts::load();
    // Held until the program ends, so that a later copy knows of this one.
    const InstanceLock instanceLock;
    FolderReader::raiseOpenFileLimit();
    Form1 window;
    window.anotherCopyRunning = instanceLock.anotherCopyRunning();
    window.show();
    return QApplication::exec();
}
