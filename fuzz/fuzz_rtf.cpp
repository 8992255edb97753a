// libFuzzer entry point for the RTF reader: any bytes go into a fresh
// QTextDocument, which is then laid out and drawn as the viewer does it,
// and the source map is asked about offsets across the input.
#include "core/formats/rtf/RtfReader.h"
#include "widgets/LazyDocumentLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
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

// Every block laid out at a viewer's width with the viewer's layout, the
// first screen drawn, and a few places asked for.
void layOutAsTheViewerDoes(QTextDocument &document)
{
    auto *layout = new LazyDocumentLayout(&document);
    document.setDocumentLayout(layout);
    document.setTextWidth(600);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        layout->blockBoundingRect(block);
    QImage screen(600, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(screen.rect());
    layout->draw(&painter, context);
    const QSizeF size = layout->documentSize();
    for (const QPointF point : {QPointF(0, 0), QPointF(300, size.height() / 2), QPointF(599, size.height())})
        layout->hitTest(point, Qt::FuzzyHit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    const RtfReadResult result = readRtf(bytes, document);
    layOutAsTheViewerDoes(document);

    // Positions lie in the document. (They may go back as offsets grow:
    // headers show above the body, notes below it.) Every offset of a
    // small input is asked; a large one's, at most about 64 K of them evenly
    // spread, so that the check stays a small part of the time.
    const int end = document.characterCount() - 1;
    const qint64 step = std::max<qint64>(1, qint64(size) >> 16);
    for (qint64 offset = 0; offset <= qint64(size); offset += step) {
        const int position = result.sources.documentPositionAt(offset);
        if (position < 0 || position > end)
            std::abort();
    }
    return 0;
}
