#pragma once

#include "core/formats/wmf/WmfDeviceContext.h"
#include "core/formats/wmf/WmfFrame.h"
#include "core/formats/wmf/WmfObjectTable.h"
#include "core/text/WindowsCharsets.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QSet>

// One playing of a metafile's records onto a painter: the device context,
// the object table, and the painter kept in step with the device context
// as lazily as drawing allows. Drawing happens in the picture's pixels, in
// whatever system the painter had, clipped to the picture.
//
// Playing costs work, counted as the pixels of a plain fill that take as
// long (WmfWorkCosts.h). A drawing that costs more than the allowance has
// left is left out, and the picture stops once work already done (looking
// fonts up, decoding patterns, setting complex clips) has overdrawn it: a
// small file cannot keep the painter busy for long.
class WmfPlayback {
public:
    // What a change of the state touches, so that the painter follows it.
    enum Change {
        PenChange = 1, // the pen or the text colour
        BrushChange = 2,
        FontChange = 4,
        BackgroundChange = 8,
        ClipChange = 16,
        MappingChange = PenChange | FontChange, // widths and heights are in logical units
        AllChanges = 31,
    };

    WmfPlayback(QPainter &painter, const WmfFrame &frame, int objectCapacity, qint64 workAllowance);
    ~WmfPlayback();
    WmfPlayback(const WmfPlayback &) = delete;
    WmfPlayback &operator=(const WmfPlayback &) = delete;

    QPainter &painter() { return painter_; }
    const WmfDcState &state() const { return dc_.state(); }
    // The state, to change what `changes` says.
    WmfDcState &change(int changes);
    WmfDeviceContext &deviceContext() { return dc_; }
    WmfObjectTable &objects() { return objects_; }
    CodePageDecoders &textDecoders() { return textDecoders_; }

    QRect pictureRect() const { return pictureRect_; }
    QPoint toDevice(int x, int y) const;
    QPoint toDevice(QPoint logical) const { return toDevice(logical.x(), logical.y()); }
    // The pixels from corner to corner, the right and bottom ones left out,
    // whichever way the mapping turns the axes.
    QRect deviceRect(int left, int top, int right, int bottom) const;

    // Sets the painter's clip up, which is all fills of their own colour and
    // images need.
    void useClip();
    // Sets the painter up for shapes: the pen, the brush, the background
    // (for hatches and dashes) and the clip.
    void useShapeStyle();
    // Sets the painter up for a fill with `brush` and no pen.
    void useFill(const QBrush &brush);
    // Sets the painter up for text: the text colour, the font, the
    // background and the clip.
    void useTextStyle();
    const QFont &font();
    const QFontMetricsF &fontMetrics();

    // Takes `pixels` from the allowance for a drawing when it holds that
    // many; when it does not, takes nothing and returns false, and the
    // drawing is left out.
    bool spend(qint64 pixels);
    // Counts work already done, which may overdraw the allowance and so
    // end the picture.
    void charge(qint64 pixels) { workLeft_ -= pixels; }
    bool exhausted() const { return workLeft_ < 0; }
    // What drawing within `bounds` costs at most: its area on the picture,
    // and at least a pixel.
    qint64 areaCost(const QRect &bounds) const;

private:
    enum class PenOnPainter { Unknown, Shape, Text, None };

    void applyBackground();
    void updateFont();

    QPainter &painter_;
    WmfDeviceContext dc_;
    WmfObjectTable objects_;
    CodePageDecoders textDecoders_;
    QRect pictureRect_;
    qint64 workLeft_;

    int stale_ = AllChanges; // what the painter has not caught up with
    PenOnPainter penOnPainter_ = PenOnPainter::Unknown;
    QFont font_;
    QFontMetricsF fontMetrics_;
    bool fontStale_ = true;
    std::optional<WmfFont> fontBuiltFrom_;
    qreal fontBuiltAt_ = 0;  // pixels per unit
    QSet<QString> fontKeys_; // the fonts looked up so far
};
