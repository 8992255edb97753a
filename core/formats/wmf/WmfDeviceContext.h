#pragma once

#include "core/formats/wmf/WmfGdiObjects.h"
#include "core/formats/wmf/WmfMapping.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRegion>

#include <optional>

// What the records draw with, as a device context starts out.
struct WmfDcState {
    explicit WmfDcState(WmfMapping mapping)
        : mapping(mapping)
    {
    }

    WmfMapping mapping;
    WmfPen pen;
    WmfBrush brush;
    WmfFont font;
    QColor textColour = Qt::black;
    QColor backgroundColour = Qt::white;
    bool opaqueBackground = true;
    quint16 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPoint position;             // the current position, in logical units
    std::optional<QRegion> clip; // in the picture's pixels; none: the whole picture
};

// The device context with the states SaveDC put aside.
class WmfDeviceContext {
public:
    // Saves past this depth are ignored.
    static constexpr int maxSavedStates = 1024;

    explicit WmfDeviceContext(WmfDcState initial)
        : state_(std::move(initial))
    {
    }

    WmfDcState &state() { return state_; }
    const WmfDcState &state() const { return state_; }

    void save();
    // A negative `which` goes that many saves back, a positive one to the
    // state the which-th save put aside (the first being 1). Returns false,
    // changing nothing, when there is no such state.
    bool restore(int which);

private:
    WmfDcState state_;
    QList<WmfDcState> saved_;
};
