#pragma once

#include <QColor>
#include <QList>

#include <optional>

// The colours of an RTF document, by index. The table is filled as the
// reader goes through \colortbl: \redN, \greenN and \blueN set the parts of
// an entry and ';' ends it; an entry without any part is the automatic
// colour, which sets nothing. At most maxColours entries are kept.
class RtfColourTable {
public:
    static constexpr int maxColours = 4096;

    void setRed(int value) { setPart(red_, value); }
    void setGreen(int value) { setPart(green_, value); }
    void setBlue(int value) { setPart(blue_, value); }
    void endColour();

    // Nothing for the automatic colour and for indexes the table lacks.
    std::optional<QColor> colour(int index) const;

private:
    void setPart(int &part, int value);

    QList<std::optional<QRgb>> colours_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool hasParts_ = false;
};
