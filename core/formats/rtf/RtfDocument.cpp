/*
 * Implements the compact document: a paragraph item points into one shared text and a list of
 * format runs, and a table item points to a QTextDocument of its own. Positions are found by a
 * binary search over the items' start positions. Content is turned into a QTextDocument one
 * paragraph at a time, or whole, with tables inserted as fragments of their documents and images
 * added as resources under their format names. Plain text is built item by item, mapping breaks
 * and table marks to line ends. finish() takes the source map and records where surrogate pairs
 * fall.
 */
#include "core/formats/rtf/RtfDocument.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>

namespace {

// blockFormat() returns a reference for table items too, so the empty format it hands them must
// outlive every call.
const QTextBlockFormat noBlockFormat;

// As QTextDocument::toPlainText() shows them.
QChar plainCharacter(QChar c)
{
    switch (c.unicode()) {
    case 0xfdd0: // a table opens
    case 0xfdd1: // and closes
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator:
        return u'\n';
    case QChar::Nbsp:
        return u' ';
    default:
        return c;
    }
}

} // namespace

RtfDocument::RtfDocument()
{
    // Index 0 of each list is a default format, so an Item left with its defaults refers to an
    // empty format.
    formats_.append(QTextCharFormat());
    blockFormats_.append(QTextBlockFormat());
}

RtfDocument::RtfDocument(RtfDocument &&) noexcept = default;
RtfDocument &RtfDocument::operator=(RtfDocument &&) noexcept = default;
RtfDocument::~RtfDocument() = default;

const QTextBlockFormat &RtfDocument::blockFormat(qsizetype item) const
{
    const Item &shown = content_.items[item];
    return shown.table < 0 ? blockFormats_[shown.blockFormat] : noBlockFormat;
}

qsizetype RtfDocument::itemAt(int position) const
{
    // The first item starting after `position` is found, and the item before it holds the
    // position. With items at 0, 5 and 12, position 5 gives item 1 and position 20 gives item 2; a
    // position before 0 is clamped to item 0.
    const auto after = std::upper_bound(content_.items.cbegin(), content_.items.cend(), position,
                                        [](int position, const Item &item) { return position < item.position; });
    return std::max<qsizetype>(0, after - content_.items.cbegin() - 1);
}

int RtfDocument::characterCount() const
{
    // The last item's length includes its break, so this is one more than its last position.
    const Item &last = content_.items.back();
    return last.position + last.length;
}

void RtfDocument::renderParagraph(qsizetype item, QTextDocument &document) const
{
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    insertParagraph(content_.items[item], cursor);
}

QTextDocument &RtfDocument::table(qsizetype item) const
{
    return *tables_[size_t(content_.items[item].table)];
}

void RtfDocument::render(QTextDocument &document) const
{
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const Item &item : content_.items) {
        if (item.table >= 0) {
            cursor.insertFragment(QTextDocumentFragment(&tableDocument(item)));
            first = true; // what follows goes into the paragraph after the table
            continue;
        }
        // The first paragraph, and the first after a table, goes into the block the cursor is
        // already in; each other paragraph gets a new block.
        if (!first)
            cursor.insertBlock();
        first = false;
        insertParagraph(item, cursor);
    }
    cursor.endEditBlock();
    provideImages(document);
}

QString RtfDocument::plainText() const
{
    // The last position is the final break, which toPlainText() leaves out.
    return plainText(0, characterCount() - 1);
}

QString RtfDocument::plainText(int from, int to) const
{
    QString text;
    // An empty or reversed range gives an empty string.
    if (from >= to)
        return text;
    // Starts at the item holding `from` and stops at the first item that starts at or after `to`.
    for (qsizetype item = itemAt(from); item < itemCount() && itemPosition(item) < to; ++item)
        appendPlainText(content_.items[item], from, to, text);
    return text;
}

int RtfDocument::addCharFormat(const QTextCharFormat &format)
{
    formats_.append(format);
    return int(formats_.size() - 1);
}

void RtfDocument::finish(RtfSourceMap sources)
{
    sources_ = std::move(sources);
    pairs_.clear();
    for (const Item &item : content_.items) {
        // A table's characters are not in the shared text, so its document's raw text is searched;
        // its units count from the item's position.
        const QString tableText = item.table >= 0 ? tableDocument(item).toRawText() : QString();
        const QStringView text = item.table >= 0 ? QStringView(tableText)
                                                 : QStringView(content_.text).mid(item.textStart, item.textLength);
        for (qsizetype unit = 0; unit + 1 < text.size(); ++unit) {
            if (text[unit].isHighSurrogate() && text[unit + 1].isLowSurrogate())
                pairs_.add(item.position + unit++);
        }
    }
    // A QList squeezes by copying into a new block, holding both for a
    // moment; the room it would give back was never written, so it costs
    // address space only. A QString shrinks where it is.
    content_.text.squeeze();
}

// The block the cursor is in takes the paragraph's formats.
void RtfDocument::insertParagraph(const Item &item, QTextCursor &cursor) const
{
    // The block takes its formats before any text goes in; the block character format sizes a
    // paragraph that stays empty.
    cursor.setBlockFormat(blockFormats_[item.blockFormat]);
    cursor.setBlockCharFormat(formats_[item.charFormat]);
    const int end = item.textStart + item.textLength;
    for (qsizetype run = item.firstRun; run < content_.runs.size() && content_.runs[run].textStart < end; ++run) {
        // A run ends where the next one starts or at the paragraph's end, whichever comes first:
        // with runs starting at 10 and 15 and a paragraph text from 10 to 20, text 10 to 15 and
        // then 15 to 20 go in.
        const int runEnd = run + 1 < content_.runs.size() ? std::min(end, content_.runs[run + 1].textStart) : end;
        const int runStart = content_.runs[run].textStart;
        const QTextCharFormat &format = formats_[content_.runs[run].format];
        cursor.insertText(QStringView(content_.text).mid(runStart, runEnd - runStart).toString(), format);
        // A picture is a character with an image format, and the target document needs the image
        // under the format's name to show it.
        if (format.isImageFormat()) {
            const QString name = format.toImageFormat().name();
            cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), images_.value(name));
        }
    }
}

void RtfDocument::appendPlainText(const Item &item, int from, int to, QString &text) const
{
    // Made relative to the item: an item at 40 with length 6, read for 42 to 100, gives 2 to 6.
    const int start = std::max(from, item.position) - item.position;
    const int end = std::min(to, item.position + item.length) - item.position;
    if (item.table >= 0) {
        const QString raw = tableDocument(item).toRawText();
        for (const QChar c : QStringView(raw).mid(start, end - start))
            text.append(plainCharacter(c));
        return;
    }
    for (int at = start; at < end; ++at)
        text.append(at < item.textLength ? plainCharacter(content_.text[item.textStart + at]) : u'\n');
}

void RtfDocument::provideImages(QTextDocument &document) const
{
    for (auto image = images_.cbegin(); image != images_.cend(); ++image)
        document.addResource(QTextDocument::ImageResource, QUrl(image.key()), image.value());
}
