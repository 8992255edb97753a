/*
 * Both readRtf calls wrap the input in a tokenizer, run one RtfDocumentReader into a new document,
 * and return that document with the reader's result; isRtf only checks the opening bytes.
 */
#include "core/formats/rtf/RtfReader.h"

#include "core/formats/rtf/RtfDocumentReader.h"

namespace {

RtfReadResult readTokens(RtfTokenizer tokenizer, qint64 sizeHint)
{
    RtfDocument document;
    RtfReadResult result = RtfDocumentReader(std::move(tokenizer), document, sizeHint).read();
    result.document = std::move(document);
    return result;
}

} // namespace

bool isRtf(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

RtfReadResult readRtf(QByteArrayView bytes)
{
    return readTokens(RtfTokenizer(bytes), bytes.size());
}

RtfReadResult readRtf(const RtfTokenizer::ChunkReader &read, qint64 sizeHint)
{
    return readTokens(RtfTokenizer(read), sizeHint);
}
