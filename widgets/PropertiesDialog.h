#pragma once

#include <QByteArray>
#include <QDialog>

class QCheckBox;

// The properties of one file, shown when the desktop has no file manager
// to show its own: name, type, folder, sizes, times, owner, group, and the
// permissions, which the file's owner can change here.
class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    PropertiesDialog(const QByteArray &path, QWidget *owner);

private:
    void permissionToggled();

    QByteArray path_;
    QCheckBox *permissionBoxes_[9] = {};
};
