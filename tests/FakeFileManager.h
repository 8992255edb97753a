#pragma once

// A stand-in file manager on the session bus that records what it is asked.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QObject>
#include <QTest>

class FakeFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Registers on a connection of its own, as another program would; the
    // destructor leaves the bus. `refuse`: every call answers with an error.
    explicit FakeFileManager(bool refuse = false)
        : refuse_(refuse)
    {
        QVERIFY(bus_.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                                    QDBusConnection::ExportAllSlots));
        QVERIFY(bus_.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }
    ~FakeFileManager() override
    {
        bus_.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        QDBusConnection::disconnectFromBus(busName);
    }

    QStringList shown;             // the URIs of every ShowItemProperties call
    QList<QStringList> itemsShown; // the URIs of each ShowItems call

public slots:
    void ShowItemProperties(const QStringList &uris, const QString &)
    {
        shown << uris;
        refuseIfAsked();
    }
    void ShowItems(const QStringList &uris, const QString &)
    {
        itemsShown.append(uris);
        refuseIfAsked();
    }

private:
    void refuseIfAsked()
    {
        if (refuse_)
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
    }

    static constexpr const char *busName = "file-manager";
    QDBusConnection bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QLatin1String(busName));
    bool refuse_;
};
