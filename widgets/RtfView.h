#pragma once

#include "core/formats/rtf/RtfSourceMap.h"
#include "core/text/SurrogatePairs.h"

#include <QByteArrayView>
#include <QTextEdit>

// Shows an RTF file with its formatting, read-only. Its caret and
// selection count characters (code points) of the document's text, as the
// plain-text view counts them; it can also put the caret on what was read
// from a given place in the file.
class RtfView : public QTextEdit {
    Q_OBJECT
public:
    explicit RtfView(QWidget *parent = nullptr);

    // Shows the document read from the RTF `bytes`, from its start.
    void load(const QByteArray &bytes);

    qint64 selectionStart() const;
    qint64 selectionLength() const;
    // Selects from `start` to `start + length` (the caret there), within the
    // text, and scrolls the caret into view.
    void setSelection(qint64 start, qint64 length);
    // The caret on the first character read from character `position` of
    // the file or after it, the file read as the search reads it.
    void showFilePosition(qint64 position);

    // 0: lines wrap at the view's edge; otherwise at that many pixels.
    void setWrapWidth(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void keepTopInPlace(qreal top, qreal change);
    void countPairs(const QTextDocument &document);
    int positionOf(qint64 characters) const;
    qint64 charactersBefore(int position) const;
    void selectPositions(int anchor, int position);

    QByteArray bytes_;
    RtfSourceMap sources_;
    SurrogatePairs pairs_;
    // Where the view's top was when it was last painted, and what items
    // above it grew since the view last followed them.
    int paintedTop_ = 0;
    qreal shift_ = 0;
};
