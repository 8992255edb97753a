/*
 * Switches decoding to a new code page and drops any unfinished byte sequence.
 */
#include "core/formats/rtf/RtfTextDecoder.h"

void RtfTextDecoder::setCodePage(int codePage)
{
    if (codePage == codePage_)
        return;
    decoder_ = &decoders_.forCodePage(codePage);
    codePage_ = codePage;
    sequenceLength_ = 0;
}
