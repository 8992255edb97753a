// libFuzzer entry point for the RTF reader: any bytes go into the viewer's
// compact document, whose items are then laid out and drawn as the viewer
// does it; the items must tile the document's positions as one
// QTextDocument of the whole numbers them, and the source map is asked
// about offsets across the input.
#include "core/formats/rtf/RtfReader.h"
#include "widgets/RtfItemLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A QTextDocument needs a QGuiApplication. It lives for the whole run,
    // and on the heap, so that nothing is torn down after the fuzzer's end.
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QGuiApplication *app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
    return 0;
}

namespace {

// Items spread over the document laid out at a viewer's width (all of
// them in a small one), the first screen drawn, and a place hit in each.
void layOutAsTheViewerDoes(RtfDocument &document)
{
    constexpr qsizetype laidOutItems = 64;
    RtfItemLayout layout;
    layout.reset(&document, QFont(), 600);
    QImage screen(600, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    const qsizetype step = std::max<qsizetype>(1, layout.itemCount() / laidOutItems);
    for (qsizetype item = 0; item < layout.itemCount(); item += step) {
        QTextDocument &shown = layout.layOut(item);
        if (layout.top(item) < screen.height()) {
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(screen.rect());
            shown.documentLayout()->draw(&painter, context);
        }
        shown.documentLayout()->hitTest(QPointF(300, layout.height(item) / 2), Qt::FuzzyHit);
    }
}

// The items follow one another; a small document made whole has their
// positions.
void checkItemsTileTheDocument(const RtfDocument &document, size_t inputSize)
{
    constexpr size_t largestRendered = 64 << 10;
    int position = 0;
    for (qsizetype item = 0; item < document.itemCount(); ++item) {
        if (document.itemPosition(item) != position || document.itemLength(item) < 0)
            std::abort();
        position += document.itemLength(item);
    }
    if (position != document.characterCount())
        std::abort();
    if (inputSize > largestRendered)
        return;
    QTextDocument whole;
    document.render(whole);
    if (whole.characterCount() != position)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    RtfReadResult result = readRtf(bytes);
    checkItemsTileTheDocument(result.document, size);
    layOutAsTheViewerDoes(result.document);

    // Positions lie in the document. (They may go back as offsets grow:
    // headers show above the body, notes below it.) Every offset of a
    // small input is asked; a large one's, about 4,096 of them evenly
    // spread, so that the check stays a small part of the time.
    const int end = result.document.characterCount() - 1;
    const qint64 step = std::max<qint64>(1, qint64(size) >> 12);
    for (qint64 offset = 0; offset <= qint64(size); offset += step) {
        const int position = result.document.sources().documentPositionAt(offset);
        if (position < 0 || position > end)
            std::abort();
    }
    return 0;
}
