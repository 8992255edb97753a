/*
 * Asks the desktop's file manager, over the session bus FileManager1 interface, to show items or
 * their properties. Paths become file URIs first. The fallback runs instead when the service is
 * neither running nor activatable, or when the call fails. The call is asynchronous: a watcher
 * parented to the caller's context reports the result through that context and then deletes
 * itself, and it dies with the context if the context goes first.
 */
#include "system/desktop/FileManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace FileManager {

namespace {

const QString service = QStringLiteral("org.freedesktop.FileManager1");

bool fileManagerAvailable(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface *names = bus.interface();
    if (names->isServiceRegistered(service))
        return true;
    // A service that is not running yet still counts if the bus can start it on demand.
    const QDBusReply<QStringList> activatable = names->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

void callFileManager(const QString &method, const QStringList &uris, QObject *context, std::function<void()> fallback)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!fileManagerAvailable(bus)) {
        fallback();
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"), service, method);
    // The second argument, the startup id, is sent empty.
    call << uris << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, fallback] {
        if (watcher->isError())
            fallback();
        watcher->deleteLater();
    });
}

} // namespace

QString fileUri(const QByteArray &path)
{
    return QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/"));
}

void showItemProperties(const QByteArray &path, QObject *context, std::function<void()> fallback)
{
    callFileManager(QStringLiteral("ShowItemProperties"), {fileUri(path)}, context, std::move(fallback));
}

void showItems(const QList<QByteArray> &paths, QObject *context, std::function<void()> fallback)
{
    QStringList uris;
    uris.reserve(paths.size());
    for (const QByteArray &path : paths)
        uris.append(fileUri(path));
    callFileManager(QStringLiteral("ShowItems"), uris, context, std::move(fallback));
}

} // namespace FileManager
