/*
 * Shows one file's facts, read once with readFileProperties when the dialog is built, as
 * selectable labels in a form, followed by a three-by-three grid of check boxes for its permission
 * bits. If the file cannot be read, only the name decoded from the path and a notice are shown,
 * and no boxes are made. Toggling any box rebuilds the whole mode from all nine boxes and writes
 * it with setFilePermissions. If that fails, a warning is shown and the boxes are reset from the
 * file as read again.
 */
#include "widgets/PropertiesDialog.h"

#include "system/files/FileNameCodec.h"
#include "system/files/FileProperties.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// Bits in the order of the check boxes: owner, group, others; read, write,
// execute.
constexpr mode_t permissionBits[9] = {0400, 0200, 0100, 040, 020, 010, 04, 02, 01};

// The rounded size followed by the exact byte count in the default locale; in an English locale,
// 1536 bytes gives "1.50 KiB (1,536 bytes)".
QString sizeText(qint64 bytes)
{
    const QLocale locale;
    return QStringLiteral("%1 (%2 bytes)").arg(locale.formattedDataSize(bytes), locale.toString(bytes));
}

QString timeText(const QDateTime &time)
{
    return QLocale().toString(time, QLocale::LongFormat);
}

// The text can be selected and copied with the mouse but not edited; the label gets its parent
// when addRow places it in the dialog's layout.
QLabel *selectableLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

PropertiesDialog::PropertiesDialog(const QByteArray &path, QWidget *owner)
    : QDialog(owner)
    , path_(path)
{
    setObjectName(QStringLiteral("propertiesDialog"));
    // The dialog deletes itself when closed, so whoever opens it need not keep or delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString shownPath = FileNameCodec::displayText(FileNameCodec::decode(path));
    // The title names only the last '/'-separated part of the path, so "/tmp/notes.txt" gives
    // "Properties of notes.txt".
    setWindowTitle(QStringLiteral("Properties of %1").arg(shownPath.section(u'/', -1)));

    auto *layout = new QVBoxLayout(this);
    auto *facts = new QFormLayout;
    layout->addLayout(facts);
    const std::optional<FileProperties> properties = readFileProperties(path);
    if (!properties) {
        facts->addRow(QStringLiteral("Name:"), selectableLabel(shownPath));
        facts->addRow(new QLabel(QStringLiteral("The file cannot be read: it may have been moved or deleted.")));
    } else {
        facts->addRow(QStringLiteral("Name:"), selectableLabel(FileNameCodec::displayText(properties->name)));
        facts->addRow(QStringLiteral("Type:"), selectableLabel(properties->typeDescription));
        facts->addRow(QStringLiteral("Folder:"), selectableLabel(FileNameCodec::displayText(properties->folder)));
        facts->addRow(QStringLiteral("Size:"), selectableLabel(sizeText(properties->size)));
        facts->addRow(QStringLiteral("Size on disk:"), selectableLabel(sizeText(properties->sizeOnDisk)));
        facts->addRow(QStringLiteral("Modified:"), selectableLabel(timeText(properties->modified)));
        facts->addRow(QStringLiteral("Accessed:"), selectableLabel(timeText(properties->accessed)));
        facts->addRow(QStringLiteral("Changed:"), selectableLabel(timeText(properties->changed)));
        facts->addRow(QStringLiteral("Owner:"), selectableLabel(properties->owner));
        facts->addRow(QStringLiteral("Group:"), selectableLabel(properties->group));

        auto *grid = new QGridLayout;
        const QString who[3] = {QStringLiteral("Owner"), QStringLiteral("Group"), QStringLiteral("Others")};
        const QString what[3] = {QStringLiteral("Read"), QStringLiteral("Write"), QStringLiteral("Execute")};
        for (int column = 0; column < 3; ++column)
            grid->addWidget(new QLabel(what[column]), 0, column + 1);
        // Box i goes in grid row i / 3 + 1, because row 0 holds the Read/Write/Execute captions,
        // and in column i % 3 + 1, because column 0 holds Owner/Group/Others; for example, i = 4
        // is Group/Write, bit 020.
        for (int i = 0; i < 9; ++i) {
            if (i % 3 == 0)
                grid->addWidget(new QLabel(who[i / 3]), i / 3 + 1, 0);
            auto *box = new QCheckBox;
            box->setObjectName(QStringLiteral("permission%1").arg(i));
            // The box is set before it is connected, so showing the current state writes nothing
            // to the file.
            box->setChecked(properties->permissions & permissionBits[i]);
            // Where the permissions cannot be changed, the boxes only show them.
            box->setEnabled(properties->permissionsChangeable);
            connect(box, &QCheckBox::toggled, this, &PropertiesDialog::permissionToggled);
            grid->addWidget(box, i / 3 + 1, i % 3 + 1);
            permissionBoxes_[i] = box;
        }
        facts->addRow(QStringLiteral("Permissions:"), grid);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close emits rejected, and close() then deletes the dialog through WA_DeleteOnClose.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

void PropertiesDialog::permissionToggled()
{
    mode_t permissions = 0;
    for (int i = 0; i < 9; ++i) {
        // The mode is rebuilt from every box, not only the one toggled; for example, boxes 0, 1, 3
        // and 6 checked give 0644.
        if (permissionBoxes_[i]->isChecked())
            permissions |= permissionBits[i];
    }
    QString reason;
    if (setFilePermissions(path_, permissions, &reason))
        return;
    QMessageBox::warning(this, windowTitle(), QStringLiteral("The permissions could not be changed: %1").arg(reason));
    // The boxes are put back to the mode the file really has; if the file can no longer be read,
    // they stay as the user left them.
    if (const std::optional<FileProperties> current = readFileProperties(path_)) {
        for (int i = 0; i < 9; ++i) {
            // Blocking signals keeps setChecked from calling this slot again, which would try
            // another write.
            const QSignalBlocker quiet(permissionBoxes_[i]);
            permissionBoxes_[i]->setChecked(current->permissions & permissionBits[i]);
        }
    }
}
