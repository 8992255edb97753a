#include "core/formats/wmf/WmfTextRecords.h"

#include "core/formats/wmf/WmfWorkCosts.h"
#include "core/text/SymbolFonts.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint16 alignUpdatePosition = 0x0001;
constexpr quint16 alignHorizontalMask = 0x0006;
constexpr quint16 alignRight = 0x0002;
constexpr quint16 alignCenter = 0x0006;
constexpr quint16 alignVerticalMask = 0x0018;
constexpr quint16 alignBottom = 0x0008;
constexpr quint16 alignBaseline = 0x0018;

constexpr qreal maxPosition = 1 << 24;

constexpr quint16 optionOpaque = 0x0002;
constexpr quint16 optionClipped = 0x0004;
constexpr quint16 optionGlyphIndexes = 0x0010;
constexpr quint16 optionSpacingPairs = 0x2000; // an x and a y advance for each character

// One text record, read.
struct TextRun {
    QPoint reference; // logical units
    QByteArrayView bytes;
    quint16 options = 0;
    QRect box;              // device pixels; with optionOpaque or optionClipped
    QByteArrayView spacing; // logical advances for each byte, when the record has them: x, or x and y
};

// Text is stored padded to a whole number of words.
qsizetype wordsOf(qsizetype bytes)
{
    return (bytes + 1) / 2;
}

// The length, the text, then y and x.
std::optional<TextRun> readTextOut(const WmfRecord &record)
{
    const qsizetype length = record.signedWord(0);
    const qsizetype pointWord = 1 + wordsOf(length);
    if (length < 0 || !record.hasWords(pointWord + 2))
        return std::nullopt;
    TextRun run;
    run.reference = QPoint(record.signedWord(pointWord + 1), record.signedWord(pointWord));
    run.bytes = record.bytesFrom(1).first(length);
    return run;
}

// y, x, the length, the options, a rectangle (left, top, right, bottom)
// when the options ask for one, the text, then maybe the spacing.
std::optional<TextRun> readExtTextOut(WmfPlayback &playback, const WmfRecord &record)
{
    const qsizetype length = record.signedWord(2);
    TextRun run;
    run.reference = QPoint(record.signedWord(1), record.signedWord(0));
    run.options = record.word(3);
    qsizetype textWord = 4;
    if (run.options & (optionOpaque | optionClipped)) {
        run.box =
            playback.deviceRect(record.signedWord(4), record.signedWord(5), record.signedWord(6), record.signedWord(7));
        textWord += 4;
    }
    if (length < 0 || !record.hasWords(textWord + wordsOf(length)))
        return std::nullopt;
    run.bytes = record.bytesFrom(textWord).first(length);
    const qsizetype spacingWord = textWord + wordsOf(length);
    const qsizetype spacingWords = run.options & optionSpacingPairs ? 2 * length : length;
    if (record.hasWords(spacingWord + spacingWords))
        run.spacing = record.bytesFrom(spacingWord).first(2 * spacingWords);
    return run;
}

// Where the text starts and where its baseline lies, from the reference
// point, by the alignment.
QPointF textOrigin(quint16 align, qreal width, const QFontMetricsF &metrics)
{
    QPointF origin;
    switch (align & alignHorizontalMask) {
    case alignRight:
        origin.rx() = -width;
        break;
    case alignCenter:
        origin.rx() = -width / 2;
        break;
    }
    switch (align & alignVerticalMask) {
    case alignBaseline:
        break;
    case alignBottom:
        origin.ry() = -metrics.descent();
        break;
    default: // the top
        origin.ry() = metrics.ascent();
    }
    return origin;
}

// Where each character starts from the text's start, in pixels along the
// text and across it (a y advance is up the characters), from the record's
// spacing; empty when there is none or the characters are not one a byte.
QList<QPointF> characterOffsets(const TextRun &run, const QString &text, const WmfMapping &mapping)
{
    QList<QPointF> offsets;
    if (run.spacing.isEmpty() || text.size() != run.bytes.size())
        return offsets;
    const WmfRecord spacing(0, run.spacing); // read as words
    const bool pairs = run.options & optionSpacingPairs;
    QPointF at;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        offsets.append(at);
        const qsizetype word = pairs ? 2 * i : i;
        at += QPointF(spacing.signedWord(word) * std::abs(mapping.xScale()),
                      pairs ? -spacing.signedWord(word + 1) * std::abs(mapping.yScale()) : 0);
    }
    return offsets; // one more than the characters: the end of the text
}

void fillBox(WmfPlayback &playback, const TextRun &run)
{
    if (!(run.options & optionOpaque) || run.box.isEmpty() || !playback.spend(playback.areaCost(run.box)))
        return;
    playback.useClip();
    playback.painter().fillRect(run.box, playback.state().backgroundColour);
}

void drawCharacters(QPainter &painter, QPointF origin, const QString &text, const QList<QPointF> &offsets)
{
    if (offsets.isEmpty()) {
        painter.drawText(origin, text);
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        painter.drawText(origin + offsets[i], QString(text[i]));
}

// With the current position, the text starts (or ends, or is centred) at
// it, and it moves on along the text: right from the start, left from the
// end. It stays within what logical coordinates can reach by far, however
// long the texts.
void moveCurrentPosition(WmfPlayback &playback, qreal width)
{
    const quint16 align = playback.state().textAlign & alignHorizontalMask;
    if (align == alignCenter)
        return;
    const qreal units = (align == alignRight ? -width : width) / playback.state().mapping.xScale();
    QPoint &position = playback.change(0).position;
    position.rx() = int(std::clamp<qreal>(std::round(position.x() + units), -maxPosition, maxPosition));
}

// Symbol and Wingdings fonts draw pictures in the places of letters: each
// byte shows the character its font has there, where Unicode has it in
// its first plane (so that the spacing stays one a byte).
QString textOf(WmfPlayback &playback, QByteArrayView bytes, const WmfFont &font)
{
    QString text = playback.textDecoders().decodeCharset(bytes, font.charSet);
    const SymbolSet symbols = symbolSetOf(font.faceName, font.charSet);
    if (symbols == SymbolSet::None || text.size() != bytes.size())
        return text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char32_t shown = symbolCharacter(symbols, uchar(bytes[i]));
        if (shown != 0 && shown <= 0xffff)
            text[i] = QChar(char16_t(shown));
    }
    return text;
}

void drawText(WmfPlayback &playback, const TextRun &run)
{
    fillBox(playback, run);
    if (run.bytes.isEmpty() || (run.options & optionGlyphIndexes))
        return;
    const WmfDcState &state = playback.state();
    const QString text = textOf(playback, run.bytes, state.font);
    const bool fromPosition = state.textAlign & alignUpdatePosition;
    const QPointF reference = playback.toDevice(fromPosition ? state.position : run.reference);

    playback.useTextStyle();
    const QFontMetricsF &metrics = playback.fontMetrics();
    const QList<QPointF> offsets = characterOffsets(run, text, state.mapping);
    if (!playback.spend(textCost(playback, text.size())))
        return;
    const qreal width = offsets.isEmpty() ? metrics.horizontalAdvance(text) : offsets.last().x();

    QPainter &painter = playback.painter();
    const qreal angle = state.font.escapement / 10.0;
    const bool clipped = run.options & optionClipped;
    if (clipped || angle != 0) {
        painter.save();
        if (clipped)
            painter.setClipRect(run.box, Qt::IntersectClip);
        painter.translate(reference);
        painter.rotate(-angle);
        drawCharacters(painter, textOrigin(state.textAlign, width, metrics), text, offsets);
        painter.restore();
    } else {
        drawCharacters(painter, reference + textOrigin(state.textAlign, width, metrics), text, offsets);
    }
    if (fromPosition)
        moveCurrentPosition(playback, width);
}

} // namespace

void playTextOut(WmfPlayback &playback, const WmfRecord &record)
{
    if (const auto run = readTextOut(record))
        drawText(playback, *run);
}

void playExtTextOut(WmfPlayback &playback, const WmfRecord &record)
{
    if (const auto run = readExtTextOut(playback, record))
        drawText(playback, *run);
}
