#pragma once

// A desktop for tests: a stand-in application that records the arguments
// it is started with, registered as the default for PNG pictures, plain
// text, folders, mail and web addresses in configuration and data folders
// of the test's own.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class RecordingDesktop {
public:
    // Points the XDG folders of this process at the stand-in's.
    void install()
    {
        QVERIFY(home_.isValid());
        const QString data = home_.path() + "/data";
        const QString config = home_.path() + "/config";
        QVERIFY(QDir().mkpath(data + "/applications"));
        QVERIFY(QDir().mkpath(config));
        log_ = home_.path() + "/launches.log";
        const QString recorder = home_.path() + "/recorder";
        QFile script(recorder);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nrole=$1; shift\nfor a in \"$@\"; do printf '%s %s\\n' \"$role\" \"$a\" >> \""
                     + QFile::encodeName(log_) + "\"; done\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        writeEntry(data, recorder, "viewer", "%f", "image/png;text/plain;");
        writeEntry(data, recorder, "editor", "%f", "image/png;text/plain;");
        writeEntry(data, recorder, "folder", "%f", "inode/directory;");
        writeEntry(data, recorder, "browser", "%u", "x-scheme-handler/http;x-scheme-handler/https;");
        writeEntry(data, recorder, "mailer", "%u", "x-scheme-handler/mailto;");
        QFile defaults(config + "/mimeapps.list");
        QVERIFY(defaults.open(QIODevice::WriteOnly));
        defaults.write("[Default Applications]\nimage/png=tarn-test-viewer.desktop\n"
                       "text/plain=tarn-test-editor.desktop\n"
                       "inode/directory=tarn-test-folder.desktop\n"
                       "x-scheme-handler/http=tarn-test-browser.desktop\n"
                       "x-scheme-handler/https=tarn-test-browser.desktop\n"
                       "x-scheme-handler/mailto=tarn-test-mailer.desktop\n");
        defaults.close();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        // The system folders stay, for the MIME type database.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data) + ":/usr/local/share:/usr/share");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    }

    QString log() const { return log_; }
    void clear() const { QFile::remove(log_); }

    // "role argument", one line per argument a stand-in was started with.
    QStringList launches() const
    {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    static void writeEntry(const QString &data, const QString &recorder, const char *role, const char *field,
                           const char *types)
    {
        QFile entry(data + QStringLiteral("/applications/tarn-test-%1.desktop").arg(QLatin1String(role)));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + QFile::encodeName(recorder) + " " + role
                    + " " + field + "\nMimeType=" + types + "\n");
    }

    QTemporaryDir home_;
    QString log_;
};
