// libFuzzer entry point for the RTF reader: any bytes go into a fresh
// QTextDocument, which is then laid out when it is small, and the source
// map is asked about offsets across the input.
#include "core/formats/rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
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

constexpr int maxLaidOutBlocks = 2000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    const RtfReadResult result = readRtf(bytes, document);
    // Qt's own layout of a table costs about a tenth of a millisecond a
    // cell, more than a second for the largest table the reader makes, so
    // only smaller documents are laid out here.
    if (document.blockCount() <= maxLaidOutBlocks)
        document.documentLayout()->documentSize();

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
