/*
 * Stacks a plain-text view and an RTF view in one layout, with a notice line and a find bar under
 * them, and keeps the old rich-text box's properties on top of whichever view is current.
 * setFilename opens the file, reads its first bytes and takes either the RTF path or the
 * plain-text path. The plain path keeps a PlainTextFile whose indexed and changed signals drive
 * the progress bar and the notice. Search, selection and font calls go to both views or to
 * textView(), which is chosen by the current page. Drops of local files come back out as paths in
 * their text form.
 */
#include "widgets/RichTextBox.h"

#include "core/document/PlainTextDocument.h"
#include "core/formats/rtf/RtfReader.h"
#include "system/files/FileBytes.h"
#include "system/files/FileNameCodec.h"
#include "system/files/FileReader.h"
#include "system/files/ReadAt.h"
#include "widgets/FindBar.h"
#include "widgets/PlainTextFile.h"
#include "widgets/PlainTextView.h"
#include "widgets/RtfView.h"
#include "widgets/Twips.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Only URLs of local files count. Each is turned into native bytes by QFile and then into its text
// form by FileNameCodec. A drag that carries only web links therefore gives an empty list, and
// both drag handlers refuse it.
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
    , pages_(new QStackedLayout)
    , plainText_(new PlainTextView(this))
    , rtf_(new RtfView(this))
    , notice_(new QLabel(this))
    , findBar_(new FindBar(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(pages_);
    column->addWidget(notice_);
    column->addWidget(findBar_);
    pages_->addWidget(plainText_);
    pages_->addWidget(rtf_);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setContentsMargins(4, 1, 4, 1);
    notice_->hide();
    // The notice's only link is the one showChange sets for a grown file. While an RTF file or a
    // failure is shown, plainFile_ is null and a click does nothing.
    connect(notice_, &QLabel::linkActivated, this, [this] {
        if (plainFile_)
            plainFile_->showNewBytes();
    });
    connect(findBar_, &FindBar::nextRequested, this, [this] { findFromBar(false); });
    connect(findBar_, &FindBar::previousRequested, this, [this] { findFromBar(true); });
    connect(findBar_, &FindBar::closed, this, &RichTextBox::closeFindBar);
    for (SelectableTextArea *view :
         {static_cast<SelectableTextArea *>(plainText_), static_cast<SelectableTextArea *>(rtf_)}) {
        connect(view, &SelectableTextArea::searchEnded, findBar_, &FindBar::showFound);
        connect(view, &SelectableTextArea::findAsked, this, &RichTextBox::openFindBar);
    }
    plainText_->setAccessibleName(tr("File text"));
    rtf_->setAccessibleName(tr("File text"));
    // Focus goes to the view on top. showRtf, showPlainText and showFailure set the proxy again
    // whenever they switch pages.
    setFocusProxy(plainText_);
    setAcceptDrops(true);
    // The views would take the drop for themselves otherwise.
    plainText_->setAcceptDrops(false);
    rtf_->setAcceptDrops(false);
}

RichTextBox::~RichTextBox() = default;

bool RichTextBox::setFilename(const QString &path)
{
    const QByteArray nativePath = FileNameCodec::encode(path);
    std::optional<OpenFile> opened = openRegularFile(nativePath);
    if (!opened) {
        showFailure(tr("This file cannot be opened."));
        return false;
    }
    char head[8];
    // A file shorter than eight bytes gives fewer, so only headBytes of head are passed to isRtf.
    // A negative count means the read failed.
    const qint64 headBytes = readAt(opened->file.get(), 0, head, sizeof head);
    if (headBytes < 0) {
        showFailure(tr("This file cannot be read."));
        return false;
    }
    // The opened file is handed over: showRtf only borrows it, while PlainTextFile takes ownership
    // of it by the move.
    if (isRtf(QByteArrayView(head, headBytes))) {
        showRtf(*opened);
    } else {
        showPlainText(std::make_unique<PlainTextFile>(std::move(*opened), nativePath));
    }
    // filename_ changes only after a successful load. A failure replaces the text shown with its
    // message but keeps the previous name.
    filename_ = path;
    return true;
}

// RTF is read by its own reader, a chunk at a time: only what it shows is
// kept.
void RichTextBox::showRtf(const OpenFile &file)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor however the synchronous load below returns.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // Dropping the plain-text file first stops its indexing and hides its notice, so neither
    // signal reaches showIndexing or showChange while RTF is shown.
    dropPlainText();
    FileReader reader(file.file.get(), file.facts.st_size);
    // The lambda holds the stack-local reader by reference, so it may only be called while showRtf
    // runs, which is why load reads the whole file here.
    rtf_->load([&reader](char *buffer, qsizetype capacity) { return reader.read(buffer, capacity); },
               file.facts.st_size);
    pages_->setCurrentWidget(rtf_);
    setFocusProxy(rtf_);
}

void RichTextBox::showPlainText(std::unique_ptr<PlainTextFile> file)
{
    // The assignment destroys any previous PlainTextFile, which also ends its connections to this
    // widget.
    plainFile_ = std::move(file);
    connect(plainFile_.get(), &PlainTextFile::indexed, this, &RichTextBox::showIndexing);
    connect(plainFile_.get(), &PlainTextFile::changed, this, &RichTextBox::showChange);
    plainText_->setDocument(plainFile_->document());
    pages_->setCurrentWidget(plainText_);
    rtf_->clear();
    setFocusProxy(plainText_);
    // These are called once by hand so the bar and the notice show the state the file already had
    // before its signals were connected.
    showIndexing();
    showChange();
}

void RichTextBox::showFailure(const QString &message)
{
    dropPlainText();
    plainText_->setMessage(message);
    pages_->setCurrentWidget(plainText_);
    rtf_->clear();
    setFocusProxy(plainText_);
}

// Stops indexing the plain-text file shown, if any, and empties its view.
void RichTextBox::dropPlainText()
{
    plainFile_.reset();
    plainText_->setDocument(PlainTextDocument());
    plainText_->setProgress(std::nullopt);
    notice_->hide();
}

void RichTextBox::showIndexing()
{
    // This runs on every indexed signal and relies on plainFile_ being set. documentGrew lets the
    // view take in the text indexed so far, and the progress bar goes away once indexing has
    // ended.
    plainText_->documentGrew();
    plainText_->setProgress(plainFile_->indexing() ? std::optional(plainFile_->progress()) : std::nullopt);
}

void RichTextBox::showChange()
{
    // None hides the notice and returns; every other case sets its text and falls through to show.
    switch (plainFile_->change()) {
    case PlainTextFile::Change::None:
        notice_->hide();
        return;
    case PlainTextFile::Change::Grown:
        notice_->setText(tr("The file has grown. <a href=\"show\">Show the new lines</a>"));
        break;
    case PlainTextFile::Change::Changed:
        notice_->setText(tr("The file has changed on disk; this is the text read before."));
        break;
    case PlainTextFile::Change::ReadFailed:
        notice_->setText(tr("The file could not be read to its end."));
        break;
    }
    notice_->show();
}

void RichTextBox::setSoughtText(const ContentQuery &query)
{
    plainText_->setSoughtText(query);
    rtf_->setSoughtText(query);
}

void RichTextBox::openFindBar()
{
    findBar_->open(textView()->soughtText());
}

// The bar's text becomes the one sought, marked and found by F3 too.
void RichTextBox::findFromBar(bool backward)
{
    const ContentQuery query = findBar_->query();
    // An empty bar text is ignored. The views' sought text is replaced only when the bar holds a
    // different query, so pressing next again goes on with the marks already there.
    if (query.text.isEmpty())
        return;
    if (query != textView()->soughtText())
        setSoughtText(query);
    // The result comes back through the view's searchEnded signal, which the constructor connects
    // to FindBar::showFound.
    findBar_->showSearching();
    if (backward)
        textView()->findPrevious();
    else
        textView()->findNext();
}

void RichTextBox::closeFindBar()
{
    // Both views are cancelled because a search may still run in the one that was shown before a
    // page switch.
    plainText_->cancelSearch();
    rtf_->cancelSearch();
    textView()->setFocus();
}

bool RichTextBox::showsRtf() const
{
    return pages_->currentWidget() == rtf_;
}

SelectableTextArea *RichTextBox::textView() const
{
    if (showsRtf())
        return rtf_;
    return plainText_;
}

qlonglong RichTextBox::SelStart() const
{
    return textView()->selectionStart();
}

void RichTextBox::setSelStart(qlonglong start)
{
    // A negative start is ignored. Otherwise the selection collapses to the caret at start,
    // whatever SelLength was.
    if (start >= 0)
        select(start, 0);
}

qlonglong RichTextBox::SelLength() const
{
    return textView()->selectionLength();
}

void RichTextBox::setSelLength(qlonglong length)
{
    // The selection keeps SelStart: after SelStart = 10, SelLength = 5 selects characters 10 to
    // 15.
    if (length >= 0)
        select(SelStart(), length);
}

void RichTextBox::showFilePosition(qlonglong position)
{
    if (position < 0)
        return;
    // RTF maps the file position through its own reader's record of sources. In plain text the
    // position is used directly as the character it names.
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
    // The margin is kept in twips as given, and zero or a negative value means the views wrap at
    // their own edge.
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
    // Both views get the family, so switching between files keeps it. FontName reads it back from
    // the plain view only.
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
    // The event is accepted before the signal, so the drop counts as taken whatever the receivers
    // do with the paths.
    emit OLEDragDrop(files);
}
