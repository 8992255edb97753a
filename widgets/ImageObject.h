#pragma once

#include <QObject>
#include <QTextObjectInterface>

// Sizes and draws an image of a document: the image resource its format
// names, at the format's width and height (either alone keeps the image's
// proportions; neither: the image's own size).
class ImageObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;
};
