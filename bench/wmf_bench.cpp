// Renders a metafile onto a QImage the way the picture loader does, and
// reports how long it took and a digest of the pixels. With --direct it
// reads a description of the same primitives first (not timed) and draws
// them straight onto a QImage of the same size, with the pens, brushes and
// fonts the renderer makes of the metafile's: the yardstick for the
// renderer. bench/wmf.py writes both files.
#include "core/formats/wmf/WmfPicture.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <variant>
#include <vector>

namespace {

// The description, one primitive or change a line: its name, then numbers
// (text as hex UTF-8).
struct PenChange {
    // The pen for later lines, boxes and point lists; DirectPainter sets it on the painter only at
    // the next shape.
    QPen pen;
};
struct BrushChange {
    QBrush brush;
};
struct FontChange {
    QFont font;
};
struct ColourChange {
    // The pen colour for later text only.
    QColor colour;
};
struct Line {
    QPoint from, to;
};
struct Box {
    // True for an ellipse, false for a rectangle; both are drawn within `outline`.
    bool ellipse;
    QRectF outline;
};
struct Points {
    // True for a polygon, which is filled and closed, false for a polyline.
    bool closed;
    QPolygon points;
};
struct Text {
    // The point passed to drawText, which puts the text's baseline there.
    QPointF baseline;
    QString text;
};
using Step = std::variant<PenChange, BrushChange, FontChange, ColourChange, Line, Box, Points, Text>;

struct Description {
    QSize size;
    std::vector<Step> steps;
};

Qt::PenStyle lineStyle(int style)
{
    // Any code but 1 or 2, 0 included, gives a solid line.
    return style == 1 ? Qt::DashLine : style == 2 ? Qt::DotLine : Qt::SolidLine;
}

Qt::BrushStyle hatchStyle(int hatch)
{
    // The hatch number counts from 0 in this table, so 4 gives CrossPattern.
    const Qt::BrushStyle styles[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return styles[hatch];
}

QColor colourAt(const QList<int> &numbers, qsizetype index)
{
    // Three numbers from `index` on are red, green and blue; a pen line has style and width first,
    // so its colour starts at 2.
    return QColor(numbers[index], numbers[index + 1], numbers[index + 2]);
}

// A rectangle leaves out its right column and bottom row, as the renderer's do.
QRectF outlineOf(const QList<int> &numbers)
{
    // "rect 10 20 30 40" gives a rectangle at (10, 20) that is 19 wide and 19 high.
    return QRectF(numbers[0], numbers[1], numbers[2] - numbers[0] - 1, numbers[3] - numbers[1] - 1);
}

QPolygon polygonOf(const QList<int> &numbers)
{
    QPolygon points;
    // Numbers are read as x, y pairs; an odd last number is dropped.
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
        points << QPoint(numbers[i], numbers[i + 1]);
    return points;
}

Step stepOf(const QByteArray &name, const QList<QByteArray> &fields)
{
    QList<int> numbers;
    // Field 0 is the name, so numbers[0] is the first field after it; a field that is not a number
    // gives 0.
    for (qsizetype i = 1; i < fields.size(); ++i)
        numbers.append(fields[i].toInt());
    if (name == "pen") {
        const int width = numbers[1];
        // A pen 1 wide or thinner becomes a cosmetic pen of width 0 that keeps its dash style; a
        // wider one, such as "pen 0 3 255 0 0", is solid red, 3 wide, with round caps and joins,
        // and its style is ignored.
        if (width <= 1)
            return PenChange{QPen(colourAt(numbers, 2), 0, lineStyle(numbers[0]), Qt::FlatCap, Qt::MiterJoin)};
        return PenChange{QPen(colourAt(numbers, 2), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)};
    }
    if (name == "brush") {
        const int kind = numbers[0];
        const QColor colour = colourAt(numbers, 1);
        // Kind 1 gives an empty brush, kind 2 a hatch whose number follows the colour, and any
        // other kind a solid brush of the colour.
        return BrushChange{kind == 1 ? QBrush() : kind == 2 ? QBrush(colour, hatchStyle(numbers[4])) : QBrush(colour)};
    }
    if (name == "font") {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(numbers[0]);
        font.setWeight(QFont::Weight(numbers[1]));
        // Any nonzero number makes the font italic.
        font.setItalic(numbers[2]);
        return FontChange{font};
    }
    if (name == "colour")
        return ColourChange{colourAt(numbers, 0)};
    if (name == "line")
        return Line{QPoint(numbers[0], numbers[1]), QPoint(numbers[2], numbers[3])};
    if (name == "rect" || name == "ellipse")
        return Box{name == "ellipse", outlineOf(numbers)};
    if (name == "polygon" || name == "polyline")
        return Points{name == "polygon", polygonOf(numbers)};
    // Every other name is read as text: x and y, then field 3 as hex UTF-8.
    return Text{QPointF(numbers[0], numbers[1]), QString::fromUtf8(QByteArray::fromHex(fields[3]))};
}

Description readDescription(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    Description description;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The trailing newline leaves an empty last line; its first field is empty, so it is
        // neither a size nor a step.
        if (fields.first() == "size")
            description.size = QSize(fields[1].toInt(), fields[2].toInt());
        else if (!line.isEmpty())
            description.steps.push_back(stepOf(fields.first(), fields));
    }
    return description;
}

// Draws as the renderer does: the shape pen and brush, or the text colour
// and font, set again only when drawing turns from one to the other.
class DirectPainter {
public:
    explicit DirectPainter(QPainter &painter)
        : painter_(painter)
    {
    }

    void operator()(const PenChange &change)
    {
        pen_ = change.pen;
        // Only recorded here, so a run of pen changes between two shapes costs a single setPen.
        shapeStyle_ = false;
    }
    // Brush and font go to the painter at once, since only shapes use the brush and only text uses
    // the font.
    void operator()(const BrushChange &change) { painter_.setBrush(change.brush); }
    void operator()(const FontChange &change) { painter_.setFont(change.font); }
    void operator()(const ColourChange &change)
    {
        textColour_ = change.colour;
        // Like a pen change, the colour reaches the painter only at the next text.
        textStyle_ = false;
    }
    void operator()(const Line &line)
    {
        useShapeStyle();
        painter_.drawLine(line.from, line.to);
    }
    void operator()(const Box &box)
    {
        useShapeStyle();
        if (box.ellipse)
            painter_.drawEllipse(box.outline);
        else
            painter_.drawRect(box.outline);
    }
    void operator()(const Points &points)
    {
        useShapeStyle();
        if (points.closed)
            painter_.drawPolygon(points.points);
        else
            painter_.drawPolyline(points.points);
    }
    void operator()(const Text &text)
    {
        if (!textStyle_) {
            painter_.setPen(textColour_);
            textStyle_ = true;
            // The painter's pen is now the text colour, so the next shape must set its pen again.
            shapeStyle_ = false;
        }
        painter_.drawText(text.baseline, text.text);
    }

private:
    void useShapeStyle()
    {
        if (!shapeStyle_) {
            // At most one of the two flags is set at a time: the one for the pen the painter now
            // holds.
            painter_.setPen(pen_);
            shapeStyle_ = true;
            textStyle_ = false;
        }
    }

    QPainter &painter_;
    QPen pen_;
    // Text before any colour step is drawn in black.
    QColor textColour_ = Qt::black;
    bool shapeStyle_ = false;
    // Both flags start false, so the first shape or text sets the painter's pen.
    bool textStyle_ = false;
};

QImage whiteImage(QSize size)
{
    // Four bytes a pixel, which digestOf relies on.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage renderMetafile(const QByteArray &bytes)
{
    const auto picture = WmfPicture::read(bytes);
    // qFatal stops the program, so the code below always has a picture.
    if (!picture)
        qFatal("not a metafile");
    QImage image = whiteImage(picture->size());
    QPainter painter(&image);
    picture->render(painter);
    return image;
}

QImage drawDirectly(const Description &description)
{
    QImage image = whiteImage(description.size);
    QPainter painter(&image);
    DirectPainter direct(painter);
    // Each step goes to the DirectPainter overload for its type, in file order, so its state
    // carries from one step to the next.
    for (const Step &step : description.steps)
        std::visit(direct, step);
    return image;
}

// A digest of the pixels, so that the script can tell whether both ways
// drew the same picture.
QByteArray digestOf(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(image.constScanLine(y), image.width() * 4));
    return hash.result().toHex();
}

} // namespace

int main(int argc, char *argv[])
{
    // This is set before QGuiApplication is made, so the program runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The metafile, or with --direct its description."));
    const QCommandLineOption direct(QStringLiteral("direct"), QStringLiteral("Draw the described primitives instead."));
    parser.addOption(direct);
    parser.process(app);
    // Anything but exactly one file prints the help and exits with status 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString path = parser.positionalArguments().first();

    QImage image;
    QElapsedTimer timer;
    if (parser.isSet(direct)) {
        const Description description = readDescription(path);
        // The timer starts after the description is read, so only the drawing is timed.
        timer.start();
        image = drawDirectly(description);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        const QByteArray bytes = file.readAll();
        // Here the timed part reads the metafile bytes as well as drawing them, whereas the file
        // reading before it is left out.
        timer.start();
        image = renderMetafile(bytes);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // One JSON line: the time in milliseconds with three decimals, and the pixel digest in hex.
    std::printf("{\"ms\": %.3f, \"pixels\": \"%s\"}\n", ms, digestOf(image).constData());
    return 0;
}
