#include "core/formats/wmf/WmfPainterStyles.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint16 penEndCapMask = 0x0F00;
constexpr quint16 penJoinMask = 0xF000;
constexpr quint16 penEndCapSquare = 0x0100;
constexpr quint16 penEndCapFlat = 0x0200;
constexpr quint16 penJoinBevel = 0x1000;
constexpr quint16 penJoinMiter = 0x2000;
constexpr quint8 fixedPitch = 1;

Qt::PenStyle lineStyle(quint16 style)
{
    switch (style & WmfPen::lineStyleMask) {
    case 1:
        return Qt::DashLine;
    case 2:
    case 8: // every other pixel
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default: // solid, inside the frame, or styles of the user's own
        return Qt::SolidLine;
    }
}

Qt::PenCapStyle capStyle(quint16 style)
{
    switch (style & penEndCapMask) {
    case penEndCapSquare:
        return Qt::SquareCap;
    case penEndCapFlat:
        return Qt::FlatCap;
    default:
        return Qt::RoundCap;
    }
}

Qt::PenJoinStyle joinStyle(quint16 style)
{
    switch (style & penJoinMask) {
    case penJoinBevel:
        return Qt::BevelJoin;
    case penJoinMiter:
        return Qt::MiterJoin;
    default:
        return Qt::RoundJoin;
    }
}

// The kind of font the family bits ask for, as a style hint and as the
// generic name fontconfig knows it by.
struct GenericFamily {
    QFont::StyleHint hint = QFont::AnyStyle;
    const char *name = nullptr;
};

GenericFamily genericFamily(quint8 pitchAndFamily)
{
    switch (pitchAndFamily >> 4) {
    case 1:
        return {QFont::Serif, "serif"};
    case 2:
        return {QFont::SansSerif, "sans-serif"};
    case 3:
        return {QFont::TypeWriter, "monospace"};
    case 4:
        return {QFont::Cursive, "cursive"};
    case 5:
        return {QFont::Decorative, "fantasy"};
    default:
        return {};
    }
}

// The family fontconfig gives for a name it knows nothing of.
QString fallbackFamily()
{
    static const QString family = QFontInfo(QFont(QStringLiteral("\u2060 no such face"))).family();
    return family;
}

// A face is looked for by name first, so that fontconfig's aliases pick
// the fonts made to stand in for it (a font of the same widths for "Times
// New Roman" or "Arial"); the family bits only hint at a kind of font when
// the name is missing or unknown, as a hint would also lead fontconfig past
// those aliases to a generic font. An empty name would be the desktop's
// font, whatever the bits say. A face that fontconfig gives the font it
// gives for any unknown name counts as unknown.
void chooseFamily(QFont &result, const WmfFont &font)
{
    if (!font.faceName.isEmpty()) {
        result.setFamily(font.faceName);
        const QString resolved = QFontInfo(result).family();
        if (resolved != fallbackFamily() || resolved.compare(font.faceName, Qt::CaseInsensitive) == 0)
            return;
    }
    const GenericFamily generic = genericFamily(font.pitchAndFamily);
    if (generic.name)
        result.setFamily(QString::fromLatin1(generic.name));
    result.setStyleHint(generic.hint);
}

int clampedPixels(qreal pixels)
{
    return int(std::clamp<qreal>(std::round(pixels), 1, maxFontPixels));
}

// A positive height is the height of the character cells, which holds the
// font's leading as well; the font's size is that of its characters.
int characterPixels(const QFont &font, qreal cellPixels)
{
    QFont probe = font;
    probe.setPixelSize(clampedPixels(cellPixels));
    const QFontMetricsF metrics(probe);
    const qreal cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? clampedPixels(cellPixels * probe.pixelSize() / cell) : probe.pixelSize();
}

} // namespace

QPen painterPen(const WmfPen &pen, qreal pixelsPerUnit)
{
    if (pen.lineStyle() == WmfPen::noLine)
        return Qt::NoPen;
    const qreal width = std::min<qreal>(std::round(std::abs(pen.width * pixelsPerUnit)), maxPenWidth);
    if (width <= 1)
        return QPen(pen.colour, 0, lineStyle(pen.style), Qt::FlatCap, Qt::MiterJoin);
    return QPen(pen.colour, width, Qt::SolidLine, capStyle(pen.style), joinStyle(pen.style));
}

QBrush painterBrush(const WmfBrush &brush)
{
    switch (brush.kind) {
    case WmfBrush::Kind::Null:
        return Qt::NoBrush;
    case WmfBrush::Kind::Hatched:
        return QBrush(brush.colour, brush.hatch);
    case WmfBrush::Kind::Pattern:
        return brush.pattern.isNull() ? QBrush(Qt::black) : QBrush(brush.pattern);
    default:
        return QBrush(brush.colour);
    }
}

QFont painterFont(const WmfFont &font, qreal pixelsPerUnit)
{
    QFont result;
    chooseFamily(result, font);
    result.setFixedPitch((font.pitchAndFamily & 3) == fixedPitch);
    if (font.weight > 0)
        result.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    const qreal pixels = std::abs(font.height * pixelsPerUnit);
    if (font.height == 0)
        result.setPixelSize(defaultFontPixels);
    else if (font.height < 0)
        result.setPixelSize(clampedPixels(pixels));
    else
        result.setPixelSize(characterPixels(result, pixels));
    return result;
}
