/*
 * Turns the reader's characters, paragraph breaks and table events into one part's Content: a flat
 * text buffer, format runs and paragraph or table items, with positions counted from the part's
 * start. A paragraph break is held in breakPending_ until content, another break, a table or close
 * decides what it becomes. While a table is open, calls go to an RtfCursorBuilder writing into a
 * QTextDocument the document owns, and closeTable shifts that table's source map to its item's
 * position. In the quiet style each character format is swapped for its quiet copy, made once per
 * format.
 */
#include "core/formats/rtf/RtfDocumentBuilder.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QTextDocument>
#include <QTextImageFormat>

#include <limits>

namespace {

// Paragraphs mostly share a few formats: these many recent ones are looked
// for before a new one is kept.
constexpr int recentBlockFormats = 4;

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(RtfDocument &document, RtfDocument::Content &content, Style style,
                                       RtfTableBudget &tableBudget)
    : document_(document)
    , content_(content)
    , style_(style)
    , tableBudget_(tableBudget)
{
    // Every builder holds an item from the start, so paragraph() is always valid.
    startParagraph(0);
}

RtfDocumentBuilder::~RtfDocumentBuilder() = default;

void RtfDocumentBuilder::reserveFor(qint64 bytes)
{
    // Plain text of a few words between format changes, as long documents are.
    constexpr qint64 bytesPerRun = 16;
    constexpr qint64 bytesPerParagraph = 64;
    // Capped at half the int range, as positions and indexes are int. A 1 MiB file reserves
    // 1,048,576 characters, 65,536 runs and 16,384 items.
    const qint64 characters = std::min<qint64>(bytes, std::numeric_limits<int>::max() / 2);
    content_.text.reserve(characters);
    content_.runs.reserve(characters / bytesPerRun);
    content_.items.reserve(characters / bytesPerParagraph);
    sources_.reserve(characters / bytesPerRun);
}

void RtfDocumentBuilder::setCharFormat(int format)
{
    format_ = format;
    if (table_)
        table_->setCharFormat(document_.charFormat(format));
}

// A table takes the place of the break before it, also in a cell.
void RtfDocumentBuilder::placeContent(int tableDepth, const RtfRowDefinition &row)
{
    // A table opens on the first content more than zero deep unless tables are already flattened;
    // it closes on content at depth 0, or once the budget is flattened, which this very placement
    // may have caused.
    if (tableDepth > 0 && !tableBudget_.flattened && !table_)
        openTable();
    if (!table_)
        return;
    table_->placeContent(tableDepth, row);
    if (tableDepth == 0 || tableBudget_.flattened)
        closeTable();
}

void RtfDocumentBuilder::appendAscii(QByteArrayView text, qint64 sourceOffset)
{
    if (table_) {
        // Inside a table each byte goes in as its own character at its own source offset.
        for (qsizetype i = 0; i < text.size(); ++i)
            table_->appendCharacter(char16_t(text[i]), sourceOffset + i);
        return;
    }
    startContent();
    // Outside a table the bytes make one source run of consecutive offsets, starting at the
    // paragraph's current position.
    sources_.addRun(paragraphPosition(), sourceOffset, int(text.size()));
    content_.text.append(QLatin1StringView(text));
    paragraph().textLength += int(text.size());
}

void RtfDocumentBuilder::appendGenerated(QStringView text)
{
    if (table_) {
        table_->appendGenerated(text);
        return;
    }
    // Generated text gets a format run but no source-map entry.
    startContent();
    content_.text.append(text);
    paragraph().textLength += int(text.size());
}

void RtfDocumentBuilder::appendSurrogatePair(char16_t high, char16_t low, qint64 sourceOffset)
{
    if (table_) {
        table_->appendSurrogatePair(high, low, sourceOffset);
        return;
    }
    // appendCharacter starts the content and maps the high unit's position to the offset; the low
    // unit follows with no entry of its own.
    appendCharacter(high, sourceOffset);
    content_.text.append(QChar(low));
    ++paragraph().textLength;
}

void RtfDocumentBuilder::appendImage(const QImage &image, QSizeF size, qint64 sourceOffset)
{
    if (table_) {
        table_->appendImage(image, size, sourceOffset);
        return;
    }
    QHash<QString, QImage> &images = document_.images();
    QTextImageFormat format;
    // The name numbers images in the order they are added, and the image is stored in the document
    // under it.
    format.setName(QStringLiteral("rtf-picture:%1").arg(images.size() + 1));
    format.setWidth(size.width());
    format.setHeight(size.height());
    images.insert(format.name(), image);
    // The image's format stands in for format_ only while startContent opens its run, so the next
    // text starts a new run in the earlier format.
    const int shown = format_;
    format_ = document_.addCharFormat(format);
    startContent();
    sources_.add(paragraphPosition(), sourceOffset);
    content_.text.append(QChar::ObjectReplacementCharacter);
    ++paragraph().textLength;
    format_ = shown;
}

void RtfDocumentBuilder::endParagraph(const QTextBlockFormat &format)
{
    if (table_) {
        table_->endParagraph(format);
        return;
    }
    // A second break with nothing between first makes the empty paragraph the pending one stood
    // for, using the character format at that earlier break.
    if (breakPending_)
        startParagraph(breakFormat_);
    paragraph().blockFormat = blockFormatIndex(format);
    // What comes next decides whether this break starts a paragraph, is taken by a table, or ends
    // the part.
    breakPending_ = true;
    breakFormat_ = shownFormat(format_);
}

bool RtfDocumentBuilder::atParagraphStart() const
{
    if (table_)
        return table_->atParagraphStart();
    return breakPending_ || content_.items.back().textLength == 0;
}

bool RtfDocumentBuilder::endCell(const QTextBlockFormat &format, int tableDepth, const RtfRowDefinition &row)
{
    placeContent(tableDepth, row);
    return table_ && table_->endCell(format, tableDepth, row);
}

void RtfDocumentBuilder::resume()
{
    sources_.breakRun();
    if (table_)
        table_->resume();
}

void RtfDocumentBuilder::close(const QTextBlockFormat &lastParagraph)
{
    if (table_) {
        table_->close(lastParagraph);
        closeTable();
    } else if (!breakPending_) {
        paragraph().blockFormat = blockFormatIndex(lastParagraph);
    }
    // Whether the last item holds text or is the empty paragraph closeTable started, its length
    // counts its break.
    paragraph().length = paragraph().textLength + 1;
}

void RtfDocumentBuilder::startContent()
{
    if (breakPending_) {
        breakPending_ = false;
        startParagraph(breakFormat_);
    }
    const int shown = shownFormat(format_);
    const RtfDocument::Item &current = paragraph();
    QList<RtfDocument::Run> &runs = content_.runs;
    // A new run starts when there is none, when the last one began before this paragraph's text so
    // runs never span paragraphs, or when the shown format changed.
    if (runs.empty() || runs.back().textStart < current.textStart || runs.back().format != shown)
        runs.push_back({int(content_.text.size()), shown});
}

// The paragraph before ends with a break.
void RtfDocumentBuilder::startParagraph(int charFormat)
{
    RtfDocument::Item next;
    if (!content_.items.empty()) {
        RtfDocument::Item &previous = paragraph();
        // A table item's length was set by closeTable and is kept; a paragraph's counts its text
        // plus the break.
        if (previous.table < 0)
            previous.length = previous.textLength + 1;
        next.position = previous.position + previous.length;
    }
    next.textStart = int(content_.text.size());
    next.firstRun = int(content_.runs.size());
    next.charFormat = charFormat;
    content_.items.push_back(next);
}

// The paragraph before the table ends where the table starts.
void RtfDocumentBuilder::openTable()
{
    // The pending break is taken by the table, so the paragraph before it gets no break character.
    breakPending_ = false;
    RtfDocument::Item &before = paragraph();
    before.length = before.textLength;
    RtfDocument::Item table;
    table.position = before.position + before.length;
    table.textStart = int(content_.text.size());
    table.firstRun = int(content_.runs.size());
    // The item refers to the table by its index in document_.tables_, which owns the
    // QTextDocument.
    table.table = int(document_.tables_.size());
    content_.items.push_back(table);
    document_.tables_.push_back(std::make_unique<QTextDocument>());
    tableDocument_ = document_.tables_.back().get();
    table_ = std::make_unique<RtfCursorBuilder>(*tableDocument_, style_, document_.images(), tableBudget_);
    table_->setCharFormat(document_.charFormat(format_));
}

// What follows the table goes into a paragraph after it.
void RtfDocumentBuilder::closeTable()
{
    RtfDocument::Item &table = paragraph();
    // One less than characterCount, which counts the QTextDocument's closing paragraph separator.
    table.length = tableDocument_->characterCount() - 1;
    // The table's source map counts from the table's start and is shifted to the item's position.
    sources_.append(table_->finish(), table.position);
    table_.reset();
    tableDocument_ = nullptr;
    // Content after the table goes into a fresh paragraph with format 0; the table item keeps its
    // length.
    startParagraph(0);
}

int RtfDocumentBuilder::blockFormatIndex(const QTextBlockFormat &format)
{
    QList<QTextBlockFormat> &formats = document_.blockFormats_;
    // Only the last recentBlockFormats entries are compared, newest first: with 10 formats,
    // indices 9 down to 6. An equal format further back is added again.
    for (qsizetype i = formats.size() - 1; i >= 0 && i >= formats.size() - recentBlockFormats; --i) {
        if (formats[i] == format)
            return int(i);
    }
    formats.append(format);
    return int(formats.size() - 1);
}

// Headers and footers are shown quieter than the body: grey and smaller.
int RtfDocumentBuilder::shownFormat(int format)
{
    if (style_ == Style::Plain)
        return format;
    // quietFormats_ grows to cover the index, -1 marking a quiet copy not yet made; each copy is
    // made once and reused.
    if (size_t(format) >= quietFormats_.size())
        quietFormats_.resize(size_t(format) + 1, -1);
    int &quiet = quietFormats_[size_t(format)];
    if (quiet < 0)
        quiet = document_.addCharFormat(RtfCursorBuilder::quietFormat(document_.charFormat(format)));
    return quiet;
}
