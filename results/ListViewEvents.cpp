// What the user does in the result list itself: sort by a column, open the
// Options menu (right button, menu key or Shift+F10), delete with the
// Delete key, view with a double click, copy the paths with the copy key.
#include "mainwindow/Form1.h"

#include "core/criteria/NumberText.h"
#include "mainwindow/Search1.h"
#include "viewer/frmView.h"
#include "widgets/ListView.h"
#include "widgets/RichTextBox.h"

#include <QCursor>
#include <QMenu>

#include <cmath>
#include <optional>

namespace {

// The number after the colon of a Result text ("Pos: 42" gives 42;
// "Criteria matched", without a colon, gives 0); nothing for "None", an
// empty text or a number that is not a position.
std::optional<qint64> matchPosition(const QString &result)
{
    if (result.isEmpty() || result == u"None")
        return std::nullopt;
    const qsizetype afterColon = result.indexOf(u':') + 1;
    const qsizetype count = result.size() - afterColon - 1;
    if (count < 0)
        return std::nullopt;
    const double value = std::round(readLeadingNumber(QStringView(result).right(count)));
    if (!(std::abs(value) < 0x1p62))
        return std::nullopt;
    return qint64(value);
}

} // namespace

void Form1::connectResultList()
{
    connect(ListView1, &ListView::ColumnClick, this, &Form1::ListView1_ColumnClick);
    connect(ListView1, &ListView::MouseUp, this, &Form1::ListView1_MouseUp);
    connect(ListView1, &ListView::KeyUp, this, &Form1::ListView1_KeyUp);
    connect(ListView1, &ListView::DblClick, this, &Form1::ListView1_DblClick);
    connect(ListView1, &ListView::CopyKey, this, &Form1::mnuLVPopupCopyPath_Click);
    connect(ListView1, &ListView::MenuKey, this, &Form1::showOptionsPopup);
}

// A new column sorts ascending; the same column again reverses the order.
void Form1::ListView1_ColumnClick(int Index)
{
    const int column = Index - 1;
    if (column == ListView1->SortKey()) {
        ListView1->setSortOrder(ListView1->SortOrder() == 0 ? 1 : 0);
        return;
    }
    ListView1->setSortOrder(0);
    ListView1->setSortKey(column);
}

void Form1::ListView1_MouseUp(int Button)
{
    if (Button == Qt::RightButton)
        showOptionsPopup(QCursor::pos());
}

void Form1::showOptionsPopup(const QPoint &globalPosition)
{
    // The default item is drawn in bold, in the popup only.
    mnuLVPopup->setDefaultAction(mnuLVPopupProperties);
    mnuLVPopup->exec(globalPosition);
    mnuLVPopup->setDefaultAction(nullptr);
}

void Form1::ListView1_KeyUp(int KeyCode)
{
    if (KeyCode == Qt::Key_Delete)
        mnuFileOp_Click(3);
}

// Views the selected files and puts the caret of the viewer opened last on
// the match of the first selected row. The viewer action runs the pass over
// the same counter, so this pass ends after its first selected row.
void Form1::ListView1_DblClick()
{
    qint64 position = 0;
    selectedRowsPass([this, &position] {
        if (const std::optional<qint64> found = matchPosition(ListView1->ListItems().Item(idx).SubItems(4)))
            position = *found;
        mnuLVPopupViewInt_Click();
        // Position 0 ("None", "Criteria matched") makes an invalid caret
        // offset, which the viewer refuses: its caret stays where it was.
        if (Search1::lastViewer)
            Search1::lastViewer->RichTextBox1->showFilePosition(position - 1);
    });
}
