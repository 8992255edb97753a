#include "results/ShellRequests.h"

#include "system/DesktopLaunch.h"
#include "system/FileManager.h"
#include "system/FileNameCodec.h"
#include "system/fileops/FileOperationService.h"
#include "widgets/PropertiesDialog.h"

#include <QRegularExpression>

namespace Search1 {

namespace {

bool isUri(const QString &target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(target).hasMatch();
}

} // namespace

void runFile(const QString &target)
{
    if (isUri(target))
        DesktopLaunch::openUri(target);
    else
        DesktopLaunch::openFile(FileNameCodec::encode(target));
}

void runWithTextEditor(const QString &path)
{
    DesktopLaunch::openInTextEditor(FileNameCodec::encode(path));
}

void showProperties(const QString &path, QWidget *owner)
{
    const QByteArray nativePath = FileNameCodec::encode(path);
    FileManager::showItemProperties(nativePath, owner,
                                    [nativePath, owner] { (new PropertiesDialog(nativePath, owner))->show(); });
}

quint32 getOpFlags()
{
    return FileOperationRequest::allowUndo;
}

void doFileOp(FileOperationService &service, const QStringList &sources, int op, const QString &destination)
{
    FileOperationRequest request;
    request.operation = FileOperationRequest::Operation(op);
    for (const QString &source : sources)
        request.sources.append(FileNameCodec::encode(source));
    if (op < 3)
        request.destinationFolder = FileNameCodec::encode(destination);
    request.flags = getOpFlags();
    service.run(request);
}

} // namespace Search1
