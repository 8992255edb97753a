// libFuzzer entry point for the RTF reader: any bytes go into a fresh
// QTextDocument, which is then laid out, and the source map is asked about
// every offset of the input.
#include "core/formats/rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    const RtfReadResult result = readRtf(bytes, document);
    document.documentLayout()->documentSize();

    // Positions lie in the document and never go back as offsets grow.
    const int end = document.characterCount() - 1;
    int previous = 0;
    for (qint64 offset = 0; offset <= qint64(size); ++offset) {
        const int position = result.sources.documentPositionAt(offset);
        if (position < previous || position > end)
            std::abort();
        previous = position;
    }
    return 0;
}
