// libFuzzer entry point for the stored settings: the input is a settings
// file as a user's disk may hold it, edited by hand or cut short. The main
// window starts from it, shows, and closes, writing its settings back, as
// at every start of the program.
#include "mainwindow/Form1.h"
#include "system/program/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    static int inputs = 0;
    // QSettings keeps what it read of a file for the whole process: each
    // input gets a file of its own.
    const QString path = folder.filePath(QString::number(inputs++) + QStringLiteral(".ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    {
        IniSettingsStore store(path);
        Form1 form(&store);
        form.show();
        form.close();
    }
    QFile::remove(path);
    return 0;
}
