#pragma once

#include "widgets/HeightIndex.h"
#include "widgets/TextFlowLayout.h"

#include <QAbstractTextDocumentLayout>

#include <deque>
#include <vector>

// A document layout that lays out only what is asked for: the items (the
// root frame's blocks and tables) that are drawn, hit or whose place is
// wanted. Every other item has a height estimated from its length until
// then, so a document of any size opens at once; the lines of items far
// from what was last shown are dropped again.
class LazyDocumentLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
public:
    // How many items keep their lines from one request to the next.
    static constexpr qsizetype keptItems = 256;
    // The height above a block whose place is asked that is laid out too:
    // that of a tall screen.
    static constexpr qreal screenHeight = 2000;

    explicit LazyDocumentLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    // The bottom of a frame of the root frame as far as it is known, laying
    // nothing out: estimated until the frame is laid out.
    qreal knownFrameBottom(QTextFrame *frame) const;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

signals:
    // An item drawn at `top` got its real height, `change` more than
    // estimated. Sent as it happens, before the document's size change is.
    void itemResized(qreal top, qreal change);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Item {
        FlowItem content;
        int start;
        qreal gap;
        bool laidOut = false;
    };

    void rebuild();
    qsizetype itemAt(int position) const;
    qreal itemTop(qsizetype item) const { return top_ + heights_.top(item); }
    void layOut(qsizetype item) const;
    void layOutAbove(qsizetype index) const;
    void dropOldLines() const;
    void announceSizeChange() const;
    int cursorWidth() const;

    qreal top_ = 0;
    qreal left_ = 0;
    qreal right_ = 0;
    qreal bottom_ = 0;
    qreal width_ = 0;
    // What asking for places lays out: const to QTextEdit, kept here.
    mutable std::vector<Item> items_;
    mutable HeightIndex heights_;
    mutable TextFlowLayout flow_;
    mutable std::deque<qsizetype> laidOut_;
    mutable bool sizeChangePending_ = false;
};
