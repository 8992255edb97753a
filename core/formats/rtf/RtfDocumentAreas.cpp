/*
 * Keeps one builder per RtfArea, making the body's at construction and the others on first entry,
 * and points the reader's current builder at the area being read. Each builder fills its own
 * Part's content, while tables, images and formats go straight into the shared RtfDocument, and
 * all builders draw on one table budget. finish must come last: it closes every builder, then
 * splices the parts into one Content in the order header, body, footnotes, endnotes, footer,
 * shifting each part's positions, text offsets and run indexes. It then hands the document the
 * joined source maps, each with its part's start.
 */
#include "core/formats/rtf/RtfDocumentAreas.h"

#include <QTextBlockFormat>

namespace {

// An item with no table index and no text: a paragraph holding only its break.
bool isEmptyParagraph(const RtfDocument::Item &item)
{
    return item.table < 0 && item.textLength == 0;
}

} // namespace

RtfDocumentAreas::RtfDocumentAreas(RtfDocument &document, qint64 sizeHint)
    : document_(document)
{
    Part &body = parts_[int(RtfArea::Body)];
    body.builder = std::make_unique<RtfDocumentBuilder>(document, body.content, RtfDocumentBuilder::Style::Plain,
                                                        tableBudget_);
    body.builder->reserveFor(sizeHint);
    current_ = body.builder.get();
}

RtfDocumentAreas::~RtfDocumentAreas() = default;

void RtfDocumentAreas::enter(RtfArea area)
{
    if (area == area_)
        return;
    area_ = area;
    Part &part = parts_[int(area)];
    // Other parts get a builder the first time they are entered; headers and footers use the quiet
    // style, notes the plain one, and all share tableBudget_ with the body.
    if (!part.builder) {
        const bool quiet = area == RtfArea::Header || area == RtfArea::Footer;
        part.builder = std::make_unique<RtfDocumentBuilder>(
            document_, part.content, quiet ? RtfDocumentBuilder::Style::Quiet : RtfDocumentBuilder::Style::Plain,
            tableBudget_);
    }
    current_ = part.builder.get();
    current_->resume();
}

void RtfDocumentAreas::finish(const QTextBlockFormat &lastParagraph)
{
    // The body closes with the reader's last paragraph format, every other part with a default
    // one; each close leaves the part's items ending in a paragraph, which appendPart relies on.
    parts_[int(RtfArea::Body)].builder->close(lastParagraph);
    std::array<RtfSourceMap, areas> sources;
    for (int area = 0; area < areas; ++area) {
        Part &part = parts_[size_t(area)];
        if (part.builder && area != int(RtfArea::Body))
            part.builder->close(QTextBlockFormat());
        if (part.builder)
            sources[size_t(area)] = part.builder->finish();
    }
    // The body's text is by far the largest: it stays where it is.
    RtfDocument::Content whole;
    whole.text = std::move(parts_[int(RtfArea::Body)].content.text);
    whole.runs = std::move(parts_[int(RtfArea::Body)].content.runs);
    std::vector<std::pair<RtfSourceMap, int>> maps;
    // Positions follow this order, so a header comes first in the document even though its
    // characters are stored after the body's in the text buffer.
    for (const RtfArea area : {RtfArea::Header, RtfArea::Body, RtfArea::Footnotes, RtfArea::Endnotes, RtfArea::Footer}) {
        if (const std::optional<int> start = appendPart(parts_[int(area)], whole, int(area)))
            maps.emplace_back(std::move(sources[size_t(area)]), *start);
    }
    document_.content_ = std::move(whole);
    // Never empty here: the body's builder starts with a paragraph, and appendPart drops the body
    // only when something came before it. The end passed on is the position of the last
    // paragraph's break.
    const RtfDocument::Item &last = document_.content_.items.back();
    document_.finish(RtfSourceMap::joined(std::move(maps), last.position + last.length - 1));
}

// A part goes after the paragraph the parts before it end with, from the
// position given. Where the
// two meet, an empty paragraph on either side gives way to the other, as
// the paragraph a part is pasted into takes the part's first one.
std::optional<int> RtfDocumentAreas::appendPart(Part &part, RtfDocument::Content &whole, int area)
{
    QList<RtfDocument::Item> &items = part.content.items;
    const bool body = area == int(RtfArea::Body);
    // A part that is only one empty paragraph adds nothing, except a body with nothing above it,
    // so the document always gets at least one item.
    if (items.empty() || (items.size() == 1 && isEmptyParagraph(items.front()) && (!body || !whole.items.empty())))
        return std::nullopt;
    qsizetype first = 0;
    int start = 0;
    if (!whole.items.empty()) {
        RtfDocument::Item &end = whole.items.back();
        // An empty paragraph ending what came before gives its position to the part's first item
        // and is removed, unless it is the only item.
        if (isEmptyParagraph(end) && whole.items.size() > 1) {
            start = end.position;
            whole.items.pop_back();
        } else if (isEmptyParagraph(items.front()) && items.size() > 1) {
            end.length = end.textLength + items.front().length;
            start = end.position + end.length - items[1].position;
            first = 1;
        } else {
            start = end.position + end.length;
        }
    }
    // The body's text and runs were moved into whole before any part was appended, so only the
    // other parts are copied to the buffer's end and have their text and run indexes shifted.
    const int textShift = body ? 0 : int(whole.text.size());
    const int runShift = body ? 0 : int(whole.runs.size());
    if (!body) {
        whole.text.append(part.content.text);
        for (RtfDocument::Run run : part.content.runs)
            whole.runs.push_back({run.textStart + textShift, run.format});
    }
    for (auto item = items.begin() + first; item != items.end(); ++item) {
        item->position += start;
        item->textStart += textShift;
        item->firstRun += runShift;
    }
    // Moving keeps the items in place when nothing precedes them and no first item is dropped.
    if (whole.items.isEmpty() && first == 0)
        whole.items = std::move(items); // the body, when nothing is above it
    else
        whole.items.append(items.sliced(first));
    part.content = {};
    return start;
}
