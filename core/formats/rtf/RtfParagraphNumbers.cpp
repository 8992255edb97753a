/*
 * Gives each paragraph's number text at its first content, counting on while the numbering equals
 * the last numbered paragraph's. List text does not start the paragraph, and end resets it at a
 * break.
 */
#include "core/formats/rtf/RtfParagraphNumbers.h"

QString RtfParagraphNumbers::start(const RtfGroupState &group)
{
    if (group.inListText) {
        listTextRead_ = true;
        return {};
    }
    started_ = true;
    const RtfNumbering &numbering = group.paragraph.numbering;
    if (numbering.level == RtfNumbering::Level::None) {
        lastNumbered_.reset();
        return {};
    }
    const int number = lastNumbered_ == numbering ? lastNumber_ + 1 : numbering.start;
    lastNumbered_ = numbering;
    lastNumber_ = number;
    return listTextRead_ ? QString() : numbering.text(number);
}

void RtfParagraphNumbers::end()
{
    started_ = false;
    listTextRead_ = false;
}
