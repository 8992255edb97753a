#pragma once

// A click on a column's header, as a user sorts a list by that column.
#include <QHeaderView>
#include <QTest>

inline void clickHeader(QHeaderView *header, int column)
{
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}
