#pragma once

#include <QAbstractScrollArea>
#include <QPixmap>

// The viewer's picture area: the picture drawn unscaled from its top-left
// corner, scrolled by bars that show only while it is larger than the area.
// Assistive technology reads it as a graphic.
class PictureBox : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
public:
    explicit PictureBox(QWidget *parent = nullptr);

    QPixmap pixmap() const { return pixmap_; }
    void setPixmap(const QPixmap &pixmap);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fitScrollBars();

    QPixmap pixmap_;
};
