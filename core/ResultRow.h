#pragma once

#include <QString>

// One row of the result list. The row keeps the facts; the column texts
// (see ResultText.h) are derived from them when shown, so a million rows
// stay small.
struct ResultRow {
    // What the content test found, shown in the Result column.
    enum class Finding : quint8 {
        NotTested,       // no content test: "None"
        Position,        // Normal content test: "Pos: n"
        CriteriaMatched, // Criteria content test: "Criteria matched"
    };

    QString name;   // the file's name as the file list gives it
    QString folder; // the folder text: the folder followed by '/'
    qint64 size = 0;
    qint64 modifiedMs = 0; // last modification, milliseconds since the epoch
    Finding finding = Finding::NotTested;
    qint64 position = 0; // with Finding::Position
};
