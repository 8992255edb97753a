#pragma once

// Result rows made up for the tests of their texts, order and export.
#include "core/results/ResultRow.h"

inline ResultRow row(const QString &name, qint64 size = 0, qint64 modifiedMs = 0,
                     const QString &folder = QStringLiteral("/f/"))
{
    return ResultRow{name, folder, size, modifiedMs, ResultRow::Finding::NotTested, 0};
}

// A row whose content holds the match at `position`.
inline ResultRow positionRow(const QString &name, qint64 position)
{
    ResultRow found = row(name);
    found.finding = ResultRow::Finding::Position;
    found.position = position;
    return found;
}
