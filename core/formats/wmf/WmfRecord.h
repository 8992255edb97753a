#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QtEndian>
#include <QtGlobal>

// One record of a metafile: its function and its parameters, a run of
// little-endian 16-bit words in the order the file stores them. Words past
// the end of the parameters read as 0, so no handler can reach bytes outside
// its record; handlers ask hasWords() first to skip records too short for
// what they must hold.
class WmfRecord {
public:
    WmfRecord(quint16 function, QByteArrayView parameters)
        : function_(function)
        , parameters_(parameters)
    {
    }

    quint16 function() const { return function_; }
    qsizetype wordCount() const { return parameters_.size() / 2; }
    bool hasWords(qsizetype count) const { return wordCount() >= count; }

    quint16 word(qsizetype index) const
    {
        if (index < 0 || index >= wordCount())
            return 0;
        return qFromLittleEndian<quint16>(parameters_.data() + 2 * index);
    }
    qint16 signedWord(qsizetype index) const { return qint16(word(index)); }
    // Two words, the low one first.
    quint32 doubleWord(qsizetype index) const { return word(index) | quint32(word(index + 1)) << 16; }

    // A colour reference in two words: red, green, blue and a byte of flags
    // that only matter with palettes, which are not kept.
    QColor colour(qsizetype index) const
    {
        const quint32 value = doubleWord(index);
        return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
    }

    // The parameters from word `index` on; empty past the end.
    QByteArrayView bytesFrom(qsizetype index) const
    {
        if (index < 0 || index >= wordCount())
            return {};
        return parameters_.sliced(2 * index);
    }

private:
    quint16 function_;
    QByteArrayView parameters_;
};
