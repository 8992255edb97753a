#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

// Pictures kept for the rows of a list, numbered from 1.
class ImageList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void add(const QPixmap &picture) { pictures_.append(picture); }
    int count() const { return int(pictures_.size()); }
    // Picture `index` (1 to count()); a null picture for any other index.
    QPixmap picture(int index) const { return pictures_.value(index - 1); }

private:
    QList<QPixmap> pictures_;
};
