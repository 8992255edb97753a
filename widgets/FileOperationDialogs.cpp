/*
 * Answers the file-operation questions of FileOperationUi with modal message boxes and shows at
 * most one progress dialog. Each question builds its box through messageBox and addNamedButton, so
 * the box and every button carry an object name from FileOperationDialogNames. It then runs the
 * box with exec() and maps the clicked button back to a choice. While the progress dialog is
 * visible, questions are parented to it so that they open over it. beginProgress, updateProgress
 * and endProgress manage that dialog through a QPointer, and the destructor ends it.
 */
#include "widgets/FileOperationDialogs.h"

#include "widgets/FileOperationProgressDialog.h"

#include "core/files/PathText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace FileOperationRules;
using Operation = FileOperationRequest::Operation;
namespace Names = FileOperationDialogNames;

namespace {

// Paths are bytes; what is not UTF-8 shows as U+FFFD.
QString shown(const QByteArray &path)
{
    return QString::fromUtf8(path);
}

// The last component of the path, used in the main line of a question.
QString shownName(const QByteArray &path)
{
    return shown(PathText::fileName(path));
}

// The folder that holds the path, shown as where the item is.
QString shownFolder(const QByteArray &path)
{
    return shown(PathText::parentFolder(path));
}

QString quoted(const QString &text)
{
    // Wraps the text in curly double quotes, e.g. report.txt becomes “report.txt”.
    return QStringLiteral("\u201c%1\u201d").arg(text);
}

QString failedVerb(Operation operation)
{
    // The verb after "Could not" in reportError; an operation outside the three cases gives an
    // empty string.
    switch (operation) {
    case Operation::Move:
        return QStringLiteral("move");
    case Operation::Copy:
        return QStringLiteral("copy");
    case Operation::Delete:
        return QStringLiteral("delete");
    }
    return {};
}

// Size and time in the user's locale, e.g. 1536 bytes as 1.50 KiB, followed by the short date and
// time format.
QString fileFacts(qint64 size, const QDateTime &modified)
{
    const QLocale locale;
    return QStringLiteral("%1, modified %2")
        .arg(locale.formattedDataSize(size), locale.toString(modified, QLocale::ShortFormat));
}

// The box owns the button; the object name lets tests find it.
QPushButton *addNamedButton(QMessageBox &box, const QString &text, QMessageBox::ButtonRole role, QLatin1StringView name)
{
    QPushButton *button = box.addButton(text, role);
    button->setObjectName(name);
    return button;
}

// A modal message box, named for tests, with no buttons yet.
std::unique_ptr<QMessageBox> messageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                                        QLatin1StringView name, QWidget *parent)
{
    // No standard buttons are given, so the only buttons are those added later by addNamedButton;
    // the unique_ptr deletes the box when the asking method returns.
    auto box = std::make_unique<QMessageBox>(icon, title, text, QMessageBox::NoButton, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

FileOperationDialogs::FileOperationDialogs(QWidget *parent)
    : parent_(parent)
{
}

FileOperationDialogs::~FileOperationDialogs()
{
    endProgress();
}

QWidget *FileOperationDialogs::questionParent() const
{
    // The progress dialog is modal, so a question shown while it is visible is parented to it and
    // opens over it.
    if (progress_ && progress_->isVisible())
        return progress_;
    // A destroyed parent reads as null through the QPointer, so the window that is active at this
    // call is used instead.
    return parent_ ? parent_.data() : QApplication::activeWindow();
}

bool FileOperationDialogs::confirmDelete(const QList<QByteArray> &sources, bool permanently)
{
    QString text;
    // A single source is named, together with its folder; several sources are counted, e.g. three
    // sources give "Move these 3 items to the trash?".
    if (sources.size() == 1)
        text = permanently ? QStringLiteral("Delete %1 permanently?") : QStringLiteral("Move %1 to the trash?");
    else
        text = permanently ? QStringLiteral("Delete these %1 items permanently?")
                           : QStringLiteral("Move these %1 items to the trash?");
    text = text.arg(sources.size() == 1 ? quoted(shownName(sources.first())) : QString::number(sources.size()));
    auto box = messageBox(permanently ? QMessageBox::Warning : QMessageBox::Question,
                          permanently ? QStringLiteral("Delete") : QStringLiteral("Move to trash"), text,
                          Names::confirm, questionParent());
    if (sources.size() == 1)
        box->setInformativeText(QStringLiteral("In %1").arg(shownFolder(sources.first())));
    // This is appended to any folder line, so a single permanent delete shows both lines.
    if (permanently)
        box->setInformativeText(box->informativeText() + QStringLiteral("\nThis cannot be undone."));
    QPushButton *yes = addNamedButton(*box, QStringLiteral("&Yes"), QMessageBox::YesRole, Names::yesButton);
    QPushButton *no = addNamedButton(*box, QStringLiteral("&No"), QMessageBox::NoRole, Names::noButton);
    // A permanent delete defaults to No, so Enter alone deletes nothing; a move to the trash
    // defaults to Yes.
    box->setDefaultButton(permanently ? no : yes);
    box->setEscapeButton(no);
    box->exec();
    // Esc clicks No and closing may leave no button clicked; both give false.
    return box->clickedButton() == yes;
}

Answer<ConflictChoice> FileOperationDialogs::askConflict(const FileConflict &conflict)
{
    const QString kind = conflict.existingIsFolder ? QStringLiteral("A folder") : QStringLiteral("A file");
    auto box = messageBox(QMessageBox::Question, QStringLiteral("Name already taken"),
                          QStringLiteral("%1 named %2 already exists in %3.")
                              .arg(kind, quoted(shownName(conflict.existing)), quoted(shownFolder(conflict.existing))),
                          Names::conflict, questionParent());
    // A folder shows no size or date; a file shows its size and modification time from fileFacts.
    const QString existing = conflict.existingIsFolder ? QStringLiteral("a folder")
                                                       : fileFacts(conflict.existingSize, conflict.existingModified);
    box->setInformativeText(
        QStringLiteral("Existing: %1\nNew: %2 (from %3)")
            .arg(existing, fileFacts(conflict.sourceSize, conflict.sourceModified), shown(conflict.source)));
    QPushButton *replace =
        addNamedButton(*box, QStringLiteral("&Replace"), QMessageBox::AcceptRole, Names::replaceButton);
    QPushButton *skip = addNamedButton(*box, QStringLiteral("&Skip"), QMessageBox::RejectRole, Names::skipButton);
    QPushButton *keepBoth =
        addNamedButton(*box, QStringLiteral("&Keep both"), QMessageBox::AcceptRole, Names::keepBothButton);
    QPushButton *cancel = addNamedButton(*box, QStringLiteral("Cancel"), QMessageBox::RejectRole, Names::cancelButton);
    // setCheckBox hands ownership to the box, so the check box lives until the box is deleted at
    // return.
    auto *applyToAll = new QCheckBox(QStringLiteral("&Apply to all remaining conflicts"));
    applyToAll->setObjectName(Names::applyToAllCheck);
    box->setCheckBox(applyToAll);
    // Enter skips, which changes nothing on disk; Esc cancels.
    box->setDefaultButton(skip);
    box->setEscapeButton(cancel);
    box->exec();
    // Read after exec() but before the box and its check box are deleted.
    const bool forAll = applyToAll->isChecked();
    if (box->clickedButton() == replace)
        return {ConflictChoice::Replace, forAll};
    if (box->clickedButton() == skip)
        return {ConflictChoice::Skip, forAll};
    if (box->clickedButton() == keepBoth)
        return {ConflictChoice::KeepBoth, forAll};
    // Cancel, Esc or closing the box gives Cancel without the apply-to-all flag, whatever the
    // check box says.
    return {ConflictChoice::Cancel};
}

Answer<PermanentDeleteChoice> FileOperationDialogs::askPermanentDelete(const QByteArray &path, const QString &reason)
{
    auto box = messageBox(
        QMessageBox::Warning, QStringLiteral("Delete permanently"),
        QStringLiteral("%1 cannot be moved to the trash. Delete it permanently?").arg(quoted(shownName(path))),
        Names::permanentDelete, questionParent());
    box->setInformativeText(QStringLiteral("%1\n%2").arg(shown(path), reason));
    QPushButton *yes = addNamedButton(*box, QStringLiteral("&Yes"), QMessageBox::YesRole, Names::yesButton);
    QPushButton *yesToAll =
        addNamedButton(*box, QStringLiteral("Yes to &all"), QMessageBox::YesRole, Names::yesToAllButton);
    QPushButton *no = addNamedButton(*box, QStringLiteral("&No"), QMessageBox::NoRole, Names::noButton);
    QPushButton *cancel = addNamedButton(*box, QStringLiteral("Cancel"), QMessageBox::RejectRole, Names::cancelButton);
    // Default No keeps the item when Enter is pressed.
    box->setDefaultButton(no);
    box->setEscapeButton(cancel);
    box->exec();
    if (box->clickedButton() == yes || box->clickedButton() == yesToAll)
        return {PermanentDeleteChoice::Delete, box->clickedButton() == yesToAll};
    if (box->clickedButton() == no)
        return {PermanentDeleteChoice::Keep};
    // Cancel, Esc and closing the box all reach this line.
    return {PermanentDeleteChoice::Cancel};
}

Answer<ErrorChoice> FileOperationDialogs::reportError(Operation operation, const QByteArray &path,
                                                      const QString &reason, bool canSkip)
{
    auto box = messageBox(QMessageBox::Critical, QStringLiteral("Error"),
                          QStringLiteral("Could not %1 %2.").arg(failedVerb(operation), quoted(shownName(path))),
                          Names::error, questionParent());
    box->setInformativeText(QStringLiteral("%1\n%2").arg(shown(path), reason));
    QPushButton *skip = nullptr;
    QPushButton *skipAll = nullptr;
    // The skip buttons exist only when the caller can continue past this item; otherwise Cancel is
    // the only button.
    if (canSkip) {
        skip = addNamedButton(*box, QStringLiteral("&Skip"), QMessageBox::AcceptRole, Names::skipButton);
        skipAll = addNamedButton(*box, QStringLiteral("S&kip all"), QMessageBox::AcceptRole, Names::skipAllButton);
    }
    QPushButton *cancel = addNamedButton(*box, QStringLiteral("Cancel"), QMessageBox::RejectRole, Names::cancelButton);
    box->setDefaultButton(canSkip ? skip : cancel);
    box->setEscapeButton(cancel);
    box->exec();
    // canSkip is tested first: without skip buttons, both null pointers would otherwise equal a
    // null clickedButton after the box is closed.
    if (canSkip && (box->clickedButton() == skip || box->clickedButton() == skipAll))
        return {ErrorChoice::Skip, box->clickedButton() == skipAll};
    return {ErrorChoice::Cancel};
}

void FileOperationDialogs::beginProgress(Operation operation, std::function<void()> cancel)
{
    // Any earlier progress dialog is deleted first, so at most one exists and the old one is not
    // used as the new one's parent.
    endProgress();
    progress_ = new FileOperationProgressDialog(operation, questionParent());
    // The cancel callback runs when the dialog is rejected (Cancel, Esc or closing); using
    // progress_ as the context drops the connection when the dialog is deleted.
    QObject::connect(progress_, &QDialog::rejected, progress_, std::move(cancel));
    progress_->show();
}

void FileOperationDialogs::updateProgress(const FileOperationProgress &progress)
{
    // Without a progress dialog the update is dropped.
    if (progress_)
        progress_->showProgress(progress);
}

void FileOperationDialogs::endProgress()
{
    // Deleting a null QPointer does nothing, and the QPointer reads null afterwards, so repeated
    // calls do nothing.
    delete progress_;
}
