#pragma once

#include <QString>
#include <QStringView>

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

// A row as stored, its texts viewed where they are kept: what the column
// texts and the order are computed from, without copying a text.
struct ResultRowView {
    ResultRowView(QStringView name, QStringView folder, qint64 size, qint64 modifiedMs, ResultRow::Finding finding,
                  qint64 position)
        : name(name)
        , folder(folder)
        , size(size)
        , modifiedMs(modifiedMs)
        , finding(finding)
        , position(position)
    {
    }
    // A view of a row, which must outlive it.
    ResultRowView(const ResultRow &row) // NOLINT(google-explicit-constructor): a row is read as its view
        : ResultRowView(row.name, row.folder, row.size, row.modifiedMs, row.finding, row.position)
    {
    }

    QStringView name;
    QStringView folder;
    qint64 size;
    qint64 modifiedMs;
    ResultRow::Finding finding;
    qint64 position;
};
