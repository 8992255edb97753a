#include "widgets/RichTextBox.h"

#include "core/document/PlainTextDocument.h"
#include "core/formats/rtf/RtfReader.h"
#include "system/files/FileBytes.h"
#include "system/files/FileNameCodec.h"
#include "system/files/FileReader.h"
#include "widgets/PlainTextView.h"
#include "widgets/RtfView.h"
#include "widgets/Twips.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QStackedLayout>
#include <QUrl>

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
    , pages_(new QStackedLayout(this))
    , plainText_(new PlainTextView(this))
    , rtf_(new RtfView(this))
{
    pages_->setContentsMargins(0, 0, 0, 0);
    pages_->addWidget(plainText_);
    pages_->addWidget(rtf_);
    setFocusProxy(plainText_);
    setAcceptDrops(true);
    // The views would take the drop for themselves otherwise.
    plainText_->setAcceptDrops(false);
    rtf_->setAcceptDrops(false);
}

bool RichTextBox::setFilename(const QString &path)
{
    // Reading and indexing a file of gigabytes takes seconds.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    const QByteArray nativePath = FileNameCodec::encode(path);
    const std::optional<RegularFile> file = openRegularFile(nativePath);
    if (!file)
        return false;
    FileReader reader(file->descriptor.get(), file->size);
    char head[5];
    if (isRtf(QByteArrayView(head, reader.readAt(0, head, sizeof head)))) {
        // RTF is read a chunk at a time: only what it shows is kept.
        rtf_->load([&reader](char *buffer, qsizetype capacity) { return reader.read(buffer, capacity); });
        pages_->setCurrentWidget(rtf_);
        plainText_->setDocument(PlainTextDocument());
        setFocusProxy(rtf_);
    } else {
        std::optional<QByteArray> bytes = readFileBytes(nativePath);
        if (!bytes)
            return false;
        plainText_->setDocument(PlainTextDocument(std::move(*bytes)));
        pages_->setCurrentWidget(plainText_);
        rtf_->clear();
        setFocusProxy(plainText_);
    }
    filename_ = path;
    return true;
}

bool RichTextBox::showsRtf() const
{
    return pages_->currentWidget() == rtf_;
}

qlonglong RichTextBox::SelStart() const
{
    return showsRtf() ? rtf_->selectionStart() : plainText_->selectionStart();
}

void RichTextBox::setSelStart(qlonglong start)
{
    if (start >= 0)
        select(start, 0);
}

qlonglong RichTextBox::SelLength() const
{
    return showsRtf() ? rtf_->selectionLength() : plainText_->selectionLength();
}

void RichTextBox::setSelLength(qlonglong length)
{
    if (length >= 0)
        select(SelStart(), length);
}

void RichTextBox::showFilePosition(qlonglong position)
{
    if (position < 0)
        return;
    if (showsRtf())
        rtf_->showFilePosition(position);
    else
        plainText_->setSelection(position, 0);
}

void RichTextBox::select(qlonglong start, qlonglong length)
{
    if (showsRtf())
        rtf_->setSelection(start, length);
    else
        plainText_->setSelection(start, length);
}

void RichTextBox::setRightMargin(int twips)
{
    rightMargin_ = twips;
    const int pixels = twips > 0 ? Twips::toPixelsX(this, twips) : 0;
    plainText_->setWrapWidth(pixels);
    rtf_->setWrapWidth(pixels);
}

QString RichTextBox::FontName() const
{
    return plainText_->font().family();
}

void RichTextBox::setFontName(const QString &family)
{
    for (QWidget *view : {static_cast<QWidget *>(plainText_), static_cast<QWidget *>(rtf_)}) {
        QFont font = view->font();
        font.setFamily(family);
        view->setFont(font);
    }
}

QString RichTextBox::Text() const
{
    return showsRtf() ? rtf_->toPlainText() : plainText_->document().text();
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
