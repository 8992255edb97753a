#pragma once

#include "core/formats/rtf/RtfGroupState.h"
#include "core/formats/rtf/RtfNumbering.h"

#include <QString>

#include <optional>

// Counts the paragraphs of old-style RTF lists (\pn): a paragraph numbered
// like the one before it takes the next number, any other starts over.
class RtfParagraphNumbers {
public:
    // Whether content other than list text came since the last break.
    bool started() const { return started_; }
    // At the paragraph's first content in `group`: the number text it
    // starts with, if it shows one. A paragraph whose number the file gave
    // as list text shows none, and the count goes on either way.
    QString start(const RtfGroupState &group);
    void end();

private:
    bool started_ = false;
    bool listTextRead_ = false; // in this paragraph
    std::optional<RtfNumbering> lastNumbered_;
    int lastNumber_ = 0;
};
