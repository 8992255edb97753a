#pragma once

#include "core/search/ContentQuery.h"
#include "widgets/ListItems.h"
#include "widgets/ResultListModel.h"
#include "widgets/ResultToolTipReader.h"

#include <QTreeView>

#include <optional>

// The result list: a report view over the result model with the sort key
// and order as properties. It tells its window of clicks on column headers,
// released mouse buttons and keys, double clicks, the copy and menu keys; what
// they do is the window's business. Selected rows drag out as files.
class ListView : public QTreeView {
    Q_OBJECT
    Q_PROPERTY(int SortKey READ SortKey WRITE setSortKey)
    Q_PROPERTY(int SortOrder READ SortOrder WRITE setSortOrder)
public:
    explicit ListView(QWidget *parent = nullptr);

    ResultListModel *resultModel() const { return model_; }
    ListItemCollection &ListItems() { return items_; }

    int SortKey() const { return model_->sortKey(); }
    void setSortKey(int key);
    int SortOrder() const { return model_->sortOrder() == Qt::AscendingOrder ? 0 : 1; }
    void setSortOrder(int order);

    // The full paths of the selected rows, in display order.
    QStringList selectedPaths();

    // Column width in hundredths of a millimetre, as the list is designed;
    // never narrower than the column's caption needs.
    void setColumnWidthHmm(int column, int hundredthsOfMm);

    // What the rows' content was searched for: its tooltips mark the text
    // in the line of each match, and the viewer the text's occurrences.
    void setSearchedText(const ContentQuery &query) { searchedText_ = query; }
    const ContentQuery &searchedText() const { return searchedText_; }

    // Reads the files of the rows' tooltips off the window's thread.
    ResultToolTipReader &toolTipReader() { return toolTipReader_; }

signals:
    // `index`: the clicked column, counted from 1.
    void ColumnClick(int index);
    // `button`: a Qt::MouseButton, released anywhere in the list.
    void MouseUp(int button);
    // `key`: a Qt::Key, released; auto-repeated releases are left out, so a
    // key held down counts once.
    void KeyUp(int key);
    void DblClick();
    // The copy key (Ctrl+C) pressed in the list.
    void CopyKey();
    // The menu key or Shift+F10 pressed in the list; `globalPosition` is
    // the current row's, or the list's top-left corner without one.
    void MenuKey(const QPoint &globalPosition);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // A row's tooltip is made here rather than by the model, so that only a
    // tooltip shown reads a file, not any caller asking for every role.
    bool viewportEvent(QEvent *event) override;

private:
    void showToolTip(const QHelpEvent &help);
    void showAnswer(const QString &toolTip);
    void followPointer(const QPoint &position);
    void dropToolTip();
    void showSortIndicator();
    int captionWidth(int column) const;
    QPoint currentRowPosition();

    ResultListModel *model_;
    ListItemCollection items_;
    ContentQuery searchedText_;
    ResultToolTipReader toolTipReader_;
    // The row under the pointer whose tooltip reads its file, where the
    // pointer paused, and the tooltip once read.
    QPersistentModelIndex toolTipIndex_;
    QPoint toolTipPosition_;
    std::optional<QString> toolTipAnswer_;
};
