#pragma once

#include <QLocale>
#include <QString>

// One row of the result list. The row keeps the facts; the column texts
// are derived from them when shown, so a million rows stay small.
struct ResultRow {
    enum class Outcome : quint8 {
        NotTested,       // no content test: "None"
        Position,        // Normal content test: "Pos: n"
        CriteriaMatched, // Criteria content test: "Criteria matched"
    };

    QString name;   // the file's name as the file list gives it
    QString folder; // the folder text: the folder followed by '/'
    qint64 size = 0;
    qint64 modifiedMs = 0; // last modification, milliseconds since the epoch
    Outcome outcome = Outcome::NotTested;
    qint64 position = 0;   // with Outcome::Position
};

namespace ResultText {

enum Column { Name, InFolder, SizeKb, DateTime, Result, ColumnCount };

// The folder text of a folder: its path followed by '/', unless it already
// ends in one (the root).
QString folderText(const QString &folder);

// Size (kb): the length raised to 1024 when smaller, divided by 1024 and
// truncated, with the locale's digit grouping; never below 1.
QString sizeKbText(qint64 bytes, const QLocale &locale);

QString dateTimeText(qint64 modifiedMs, const QLocale &locale);

QString resultText(const ResultRow &row);

QString columnText(const ResultRow &row, int column, const QLocale &locale);

} // namespace ResultText
