#pragma once

#include <QTreeWidget>

// The about window's list of testers: a report list whose sort column is
// a property, as the result list's is. Pointing at a row selects it; a
// right-button press does not, and the window's menu acts on the row
// selected.
class TesterList : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(int SortKey READ SortKey WRITE setSortKey)
public:
    explicit TesterList(QWidget *parent = nullptr);

    int SortKey() const { return sortKey_; }
    void setSortKey(int key);

signals:
    // `index`: the clicked column, counted from 1.
    void ColumnClick(int index);
    // `button`: a Qt::MouseButton, released over the list.
    void MouseUp(int button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int sortKey_ = 0;
};
