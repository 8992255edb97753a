#pragma once

#include <QColor>
#include <QList>

#include <optional>

// The colours of an RTF document, by index. The table is filled as the
// reader goes through \colortbl: \redN, \greenN and \blueN set the parts of
// an entry and ';' ends it; an entry without any part is the automatic
// colour, which sets nothing. At most maxColors entries are kept.
class RtfColorTable {
public:
    static constexpr int maxColors = 4096;

    void setRed(int value) { setPart(red_, value); }
    void setGreen(int value) { setPart(green_, value); }
    void setBlue(int value) { setPart(blue_, value); }
    void endColor();

    // Nothing for the automatic colour and for indexes the table lacks.
    std::optional<QColor> color(int index) const;

private:
    void setPart(int &part, int value);

    QList<std::optional<QRgb>> colors_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool hasParts_ = false;
};
