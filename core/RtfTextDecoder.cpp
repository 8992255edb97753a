#include "core/RtfTextDecoder.h"

// Decoders are kept by the code page they decode, so however many numbers
// a file names, there are no more of them than code pages supported.
void RtfTextDecoder::setCodePage(int codePage)
{
    if (codePage == codePage_)
        return;
    std::unique_ptr<CodePageDecoder> &decoder = decoders_[CodePageDecoder::supportedCodePage(codePage)];
    if (!decoder)
        decoder = std::make_unique<CodePageDecoder>(codePage);
    decoder_ = decoder.get();
    codePage_ = codePage;
    sequenceLength_ = 0;
}
