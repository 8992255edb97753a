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
        recorder_ = home_.path() + "/recorder";
        QFile script(recorder_);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nrole=$1; shift\nfor a in \"$@\"; do printf '%s %s\\n' \"$role\" \"$a\" >> \""
                     + QFile::encodeName(log_) + "\"; done\n");
        script.close();
        QVERIFY(script.setPermissions(runnable));
        writeEntry(data, recorder_, "viewer", "%f", "image/png;text/plain;");
        writeEntry(data, recorder_, "editor", "%f", "image/png;text/plain;");
        writeEntry(data, recorder_, "folder", "%f", "inode/directory;");
        writeEntry(data, recorder_, "browser", "%u", "x-scheme-handler/http;x-scheme-handler/https;");
        writeEntry(data, recorder_, "mailer", "%u", "x-scheme-handler/mailto;");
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

    // While it lives, the stand-in cannot be started, and with it no
    // application is registered for anything: GIO passes over an entry
    // whose program it cannot run.
    class Outage {
    public:
        explicit Outage(const RecordingDesktop &desktop)
            : recorder_(desktop.recorder_)
        {
            QFile::setPermissions(recorder_, QFile::ReadOwner | QFile::WriteOwner);
        }
        ~Outage() { QFile::setPermissions(recorder_, runnable); }
        Outage(const Outage &) = delete;
        Outage &operator=(const Outage &) = delete;

    private:
        QString recorder_;
    };

private:
    static constexpr QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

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
    QString recorder_;
};
