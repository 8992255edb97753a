#pragma once

#include "core/formats/rtf/RtfControlWords.h"
#include "core/formats/rtf/RtfGroupState.h"
#include "core/formats/rtf/RtfNumbering.h"

#include <QString>

#include <bitset>
#include <optional>

// The groups of an RTF file that hold something other than the body's
// text: the tables of fonts and colours, the parts of the document kept
// apart from the body (headers, footers, notes), shapes and their text
// boxes, old-style paragraph numbering (\pn) and list text. Pictures the
// reader enters itself.
class RtfDestinations {
public:
    explicit RtfDestinations(RtfDocumentAreas &areas)
        : areas_(areas)
    {
    }

    // Whether `control` starts a destination.
    static bool starts(RtfControl control);

    // Sets what `group`, starting with `control`, holds; true when its
    // content goes into another part of the document.
    bool enter(RtfControl control, RtfGroupState &group);
    // \endnote in a footnote: true when the note moved to the endnotes.
    bool enterEndnote(RtfGroupState &group);
    // After `inner` closed and `outer` is current again.
    void leave(const RtfGroupState &inner, RtfGroupState &outer);

    // The number \chftn stands for in `area`.
    QString noteNumber(RtfArea area) const;
    RtfNumbering &numbering() { return *numbering_; }
    void appendToNumbering(QStringView text, bool after);

private:
    bool enterArea(RtfControl control, RtfGroupState &group);

    RtfDocumentAreas &areas_;
    std::bitset<8> headersAndFootersShown_; // one of each kind
    int notes_ = 0;                         // footnotes and endnotes begun
    bool shapeTextRead_ = false;            // in the shape being read, whose result is then skipped
    std::optional<RtfNumbering> numbering_; // of the \pn group being read
};
