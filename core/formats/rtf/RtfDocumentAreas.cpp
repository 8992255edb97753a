#include "core/formats/rtf/RtfDocumentAreas.h"

#include <QTextBlockFormat>

namespace {

const char16_t *partName(RtfArea area)
{
    switch (area) {
    case RtfArea::Header:
        return u"header";
    case RtfArea::Footnotes:
        return u"footnotes";
    case RtfArea::Endnotes:
        return u"endnotes";
    case RtfArea::Footer:
        return u"footer";
    case RtfArea::Body:
        break;
    }
    return u"body";
}

} // namespace

RtfDocumentAreas::RtfDocumentAreas(QTextDocument &document)
    : document_(document)
    , body_(document)
    , current_(&body_)
{
}

void RtfDocumentAreas::enter(RtfArea area)
{
    if (area == area_)
        return;
    area_ = area;
    if (area == RtfArea::Body) {
        current_ = &body_;
    } else {
        Side &part = side(area);
        if (!part.builder) {
            part.document = std::make_unique<QTextDocument>();
            part.document->setDefaultFont(document_.defaultFont());
            const bool quiet = area == RtfArea::Header || area == RtfArea::Footer;
            part.builder = std::make_unique<RtfDocumentBuilder>(
                *part.document, quiet ? RtfDocumentBuilder::Style::Quiet : RtfDocumentBuilder::Style::Plain, document_,
                partName(area));
        }
        current_ = part.builder.get();
    }
    current_->resume();
}

RtfSourceMap RtfDocumentAreas::finish(const QTextBlockFormat &lastParagraph)
{
    body_.close(lastParagraph);
    std::array<RtfSourceMap, sideAreas> sideSources;
    std::array<int, sideAreas> starts{};
    for (int i = 0; i < sideAreas; ++i) {
        Side &part = sides_[i];
        if (!part.builder)
            continue;
        part.builder->close(QTextBlockFormat());
        sideSources[i] = part.builder->finish();
    }
    int bodyStart = 0;
    const auto insert = [&](RtfArea area) {
        const int i = int(area) - 1;
        if (!sides_[i].document || sides_[i].document->isEmpty())
            return;
        const int before = document_.characterCount();
        starts[i] = body_.insertPart(*sides_[i].document, area == RtfArea::Header);
        if (area == RtfArea::Header)
            bodyStart = document_.characterCount() - before;
    };
    for (const RtfArea area : {RtfArea::Header, RtfArea::Footnotes, RtfArea::Endnotes, RtfArea::Footer})
        insert(area);
    const RtfSourceMap bodySources = body_.finish();
    QList<RtfSourceMap::Part> parts{{&bodySources, bodyStart}};
    for (int i = 0; i < sideAreas; ++i)
        parts.append({&sideSources[i], starts[i]});
    return RtfSourceMap::joined(parts, document_.characterCount() - 1);
}
