#include "widgets/RichTextBox.h"

#include "core/PlainTextDocument.h"
#include "system/FileBytes.h"
#include "system/FileNameCodec.h"
#include "widgets/PlainTextView.h"
#include "widgets/Twips.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(FileNameCodec::decode(QFile::encodeName(url.toLocalFile())));
    }
    return files;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QWidget(parent)
    , plainText_(new PlainTextView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plainText_);
    setFocusProxy(plainText_);
    setAcceptDrops(true);
    // The view would take the drop for itself otherwise.
    plainText_->setAcceptDrops(false);
}

bool RichTextBox::setFilename(const QString &path)
{
    // Reading and indexing a file of gigabytes takes seconds.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    std::optional<QByteArray> bytes = readFileBytes(FileNameCodec::encode(path));
    if (!bytes)
        return false;
    plainText_->setDocument(PlainTextDocument(std::move(*bytes)));
    filename_ = path;
    return true;
}

qlonglong RichTextBox::SelStart() const
{
    return plainText_->selectionStart();
}

void RichTextBox::setSelStart(qlonglong start)
{
    if (start < 0)
        return;
    plainText_->setSelection(start, 0);
}

qlonglong RichTextBox::SelLength() const
{
    return plainText_->selectionLength();
}

void RichTextBox::setSelLength(qlonglong length)
{
    if (length < 0)
        return;
    plainText_->setSelection(plainText_->selectionStart(), length);
}

void RichTextBox::setRightMargin(int twips)
{
    rightMargin_ = twips;
    plainText_->setWrapWidth(twips > 0 ? Twips::toPixelsX(this, twips) : 0);
}

QString RichTextBox::FontName() const
{
    return plainText_->font().family();
}

void RichTextBox::setFontName(const QString &family)
{
    QFont font = plainText_->font();
    font.setFamily(family);
    plainText_->setFont(font);
}

QString RichTextBox::Text() const
{
    return plainText_->document().text();
}

void RichTextBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void RichTextBox::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    emit OLEDragDrop(files);
}
