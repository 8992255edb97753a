#pragma once

#include "core/results/ResultRow.h"

#include <QByteArray>
#include <QList>

// The result list written out as a file, rows in the order given.
namespace ResultExport {

enum class Format { Csv, PlainText };

// CSV as RFC 4180 has it: a header row, then one record a row (name,
// folder, size in bytes, modified time in ISO 8601 with the offset from
// UTC, the Result text as the list shows it), UTF-8, CRLF line ends.
QByteArray csv(const QList<ResultRow> &rows);

// Each row's full path as the file system's bytes, one a line.
QByteArray pathList(const QList<ResultRow> &rows);

QByteArray written(Format format, const QList<ResultRow> &rows);

} // namespace ResultExport
