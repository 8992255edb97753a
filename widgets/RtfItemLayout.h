#pragma once

#include "widgets/HeightIndex.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QtGlobal>

#include <memory>
#include <unordered_map>

class QTextDocument;
class QTextFrame;
class RtfDocument;

// Lays out the items of an RtfDocument (its paragraphs and tables) one
// below the other at one width, each in a QTextDocument of its own made
// when it is first needed: drawn, hit or asked for its place. The others
// have heights estimated from their lengths until then, so a document of
// any size shows at once; the documents of the items least recently
// needed are dropped again.
//
// An item's box is its document and the space above it: the larger of
// the spacing below the paragraph before it and its own spacing above, as
// one document of the whole lays them out.
class RtfItemLayout {
public:
    // How many items keep their documents.
    static constexpr qsizetype keptItems = 256;

    // Items in `document` laid out `width` wide in `font`, none yet.
    void reset(RtfDocument *document, const QFont &font, qreal width);

    // The tables of an item's document, top to bottom.
    static QList<QTextFrame *> tablesOf(const QTextDocument &document);

    qsizetype itemCount() const { return heights_.size(); }
    // The item's document, laid out; its box gets its real height.
    QTextDocument &layOut(qsizetype item);
    // Where, in the item's document, the top of its box is: the space
    // between the item and the one above it above its content.
    qreal boxTopInDocument(qsizetype item);
    // Whether the item's height is its real one.
    bool isLaidOut(qsizetype item) const { return shown_.contains(item); }
    qsizetype laidOutCount() const { return qsizetype(shown_.size()); }

    // Boxes one below the other from 0, some heights estimated.
    qreal top(qsizetype item) const { return heights_.top(item); }
    qreal height(qsizetype item) const { return heights_.height(item); }
    qreal totalHeight() const { return heights_.total(); }
    // The item whose box covers `y`, or the first or last one.
    qsizetype itemAt(qreal y) const { return heights_.itemAt(y); }
    // The width lines wrap at.
    qreal textWidth() const { return width_; }
    // The widest of the width and the items laid out: a table may be wider.
    qreal width() const { return widest_; }

private:
    struct Shown {
        std::unique_ptr<QTextDocument> paragraph; // none for a table: the RtfDocument has its own
        qreal boxTop = 0;
        quint64 lastUse = 0;
    };

    qreal gapAbove(qsizetype item) const;
    static QRectF contentRect(QTextDocument &document);
    qreal estimatedHeight(qsizetype item) const;
    void prepare(QTextDocument &document) const;
    void dropLeastUsed();

    RtfDocument *document_ = nullptr;
    QFont font_;
    qreal width_ = 0;
    qreal widest_ = 0;
    qreal lineHeight_ = 0;
    qreal characterWidth_ = 0;
    HeightIndex heights_;
    std::unordered_map<qsizetype, Shown> shown_;
    quint64 uses_ = 0;
};
