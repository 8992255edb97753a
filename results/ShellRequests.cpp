/*
 * Turns the result actions into desktop requests, encoding each path to native bytes with
 * FileNameCodec before it reaches DesktopLaunch, FileManager or the file-operation service.
 * Properties and show-in-folders first ask the file manager and hand it a fallback lambda; the
 * fallback shows our own dialog or opens the folders directly. When nothing opens a target,
 * tellNothingOpens reports it in a message box. File operations become one FileOperationRequest
 * that carries every source.
 */
#include "mainwindow/Search1.h"

#include "core/files/PathText.h"
#include "system/desktop/DesktopLaunch.h"
#include "system/desktop/FileManager.h"
#include "system/fileops/FileOperationService.h"
#include "system/files/FileNameCodec.h"
#include "widgets/PropertiesDialog.h"

#include <QMessageBox>
#include <QRegularExpression>

namespace Search1 {

namespace {

bool isUri(const QString &target)
{
    // A letter, then letters, digits, "+", "." or "-", then a colon: "mailto:a@b" matches,
    // "/home/x:y" does not.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(target).hasMatch();
}

// GIO shows nothing when no application takes a target, where the
// desktop itself would say so.
void tellNothingOpens(QWidget *owner, const QStringList &targets)
{
    QMessageBox::information(
        owner, QStringLiteral("Tarn Finder"),
        QStringLiteral("No application is set up to open %1.").arg(targets.join(QStringLiteral(", "))));
}

} // namespace

bool runFile(const QString &target)
{
    // Addresses go to the scheme's handler as text; only file paths are encoded to native bytes.
    if (isUri(target))
        return DesktopLaunch::openUri(target);
    return DesktopLaunch::openFile(FileNameCodec::encode(target));
}

void openAddress(const QString &address, QWidget *owner)
{
    if (!runFile(address))
        tellNothingOpens(owner, {address});
}

void runWithTextEditor(const QString &path)
{
    DesktopLaunch::openInTextEditor(FileNameCodec::encode(path));
}

void showProperties(const QString &path, QWidget *owner)
{
    const QByteArray nativePath = FileNameCodec::encode(path);
    // The fallback captures nativePath and owner by value, so it stays usable after this function
    // returns.
    FileManager::showItemProperties(nativePath, owner,
                                    [nativePath, owner] { (new PropertiesDialog(nativePath, owner))->show(); });
}

void showInFolders(const QStringList &paths, QWidget *owner)
{
    if (paths.isEmpty())
        return;
    QList<QByteArray> nativePaths;
    for (const QString &path : paths)
        nativePaths.append(FileNameCodec::encode(path));
    // The fallback opens each parent folder once, in first-seen order: /a/x and /a/y give only /a.
    FileManager::showItems(nativePaths, owner, [nativePaths, owner] {
        QList<QByteArray> folders;
        for (const QByteArray &path : nativePaths) {
            const QByteArray folder = PathText::parentFolder(path);
            if (!folders.contains(folder))
                folders.append(folder);
        }
        // A folder opens like a file, with the application for its type.
        QStringList unopened;
        for (const QByteArray &folder : folders) {
            if (!DesktopLaunch::openFile(folder))
                unopened.append(FileNameCodec::displayText(FileNameCodec::decode(folder)));
        }
        if (!unopened.isEmpty())
            tellNothingOpens(owner, unopened);
    });
}

quint32 getOpFlags()
{
    return FileOperationRequest::allowUndo;
}

void doFileOp(FileOperationService &service, const QStringList &sources, int op, const QString &destination)
{
    FileOperationRequest request;
    // The number is cast unchanged, so Operation's values have to be 1, 2 and 3 for move, copy and
    // delete.
    request.operation = FileOperationRequest::Operation(op);
    for (const QString &source : sources)
        request.sources.append(FileNameCodec::encode(source));
    // Delete carries no destination folder.
    if (op < 3)
        request.destinationFolder = FileNameCodec::encode(destination);
    request.flags = getOpFlags();
    service.run(request);
}

} // namespace Search1
