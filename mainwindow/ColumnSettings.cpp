// The result list's column widths and order, kept between runs in the
// settings group of their own, widths in twips like every stored measure.
#include "mainwindow/Form1.h"

#include "core/results/ColumnLayoutText.h"
#include "core/results/ResultText.h"
#include "system/program/SettingsStore.h"
#include "widgets/ListView.h"
#include "widgets/Twips.h"

#include <QHeaderView>

namespace {

const QString columnsSection = QStringLiteral("columns");
const QString widthsKey = QStringLiteral("widths");
const QString orderKey = QStringLiteral("order");

// Wider than 100 inches is not a width this program wrote.
constexpr int widestColumn = 144000;

QString widthsText(const ListView *list)
{
    QList<int> widths;
    for (int column = 0; column < ResultText::ColumnCount; ++column)
        widths << Twips::fromPixelsX(list, list->header()->sectionSize(column));
    return ColumnLayoutText::listText(widths);
}

QString orderText(const QHeaderView *header)
{
    QList<int> order;
    for (int place = 0; place < ResultText::ColumnCount; ++place)
        order << header->logicalIndex(place);
    return ColumnLayoutText::listText(order);
}

} // namespace

void Form1::applyStoredColumns()
{
    QHeaderView *header = ListView1->header();
    designedColumnWidths = widthsText(ListView1);
    designedColumnOrder = orderText(header);
    const std::optional<QList<int>> widths = ColumnLayoutText::readWidths(
        store->value(columnsSection, widthsKey, QString()), ResultText::ColumnCount, widestColumn);
    for (int column = 0; widths && column < ResultText::ColumnCount; ++column)
        header->resizeSection(column, Twips::toPixelsX(ListView1, widths->at(column)));
    const std::optional<QList<int>> order =
        ColumnLayoutText::readOrder(store->value(columnsSection, orderKey, QString()), ResultText::ColumnCount);
    for (int place = 0; order && place < ResultText::ColumnCount; ++place)
        header->moveSection(header->visualIndex(order->at(place)), place);
}

// Columns as they were stored, or as designed where nothing is stored, are
// not written again.
void Form1::storeColumns()
{
    auto storeChanged = [this](const QString &key, const QString &text, const QString &designed) {
        if (store->value(columnsSection, key, designed) != text)
            store->setValue(columnsSection, key, text);
    };
    storeChanged(widthsKey, widthsText(ListView1), designedColumnWidths);
    storeChanged(orderKey, orderText(ListView1->header()), designedColumnOrder);
}
