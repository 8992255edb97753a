#pragma once

#include "core/results/ResultRow.h"

#include <QLocale>
#include <QString>

// The column texts of the result list.
namespace ResultText {

enum Column { Name, InFolder, SizeKb, DateTime, Result, ColumnCount };

// The folder text of a folder: its path followed by '/', unless it already
// ends in one (the root).
QString folderText(const QString &folder);

// The full path of a row's file: its folder text and its name.
QString fullPath(const ResultRowView &row);

// A whole number with the locale's digit grouping.
QString groupedNumber(qint64 value, const QLocale &locale);

// Size (kb): the length raised to 1024 when smaller, divided by 1024 and
// truncated, with the locale's digit grouping; never below 1.
QString sizeKbText(qint64 bytes, const QLocale &locale);

QString dateTimeText(qint64 modifiedMs, const QLocale &locale);

QString resultText(const ResultRowView &row);

QString columnText(const ResultRowView &row, int column, const QLocale &locale);

} // namespace ResultText
