#pragma once

// Answers to the modal dialogs and popup menus a window opens, given the
// way a user would once they are up.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Answers a file dialog with `answer`, typed into its name box, or cancels
// it when `answer` is empty. Picks `fileType` among the dialog's name
// filters first, as a user does with the keyboard. Records the title.
inline void answerFileDialog(const QString &answer, QString *title, const QString &fileType = QString())
{
    QTimer::singleShot(0, [answer, title, fileType] {
        QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        *title = dialog->windowTitle();
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        if (!fileType.isEmpty()) {
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            for (int step = 0; step < types->count() && types->currentText() != fileType; ++step)
                QTest::keyClick(types, Qt::Key_Down);
            QCOMPARE(types->currentText(), fileType);
        }
        auto *nameBox = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        nameBox->setText(answer);
        QTest::keyClick(nameBox, Qt::Key_Return);
    });
}

// Closes the message box once it is up, recording its text.
inline void answerMessageBox(QString *text)
{
    QTimer::singleShot(0, [text] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        *text = box->text();
        box->accept();
    });
}

// What the popup menu that comes up next showed.
struct PopupSeen {
    QMenu *menu = nullptr;
    QAction *defaultAction = nullptr; // its default item while it was up
    QPoint position;                  // its top-left corner on the screen
};

// Closes the popup menu once it is up, recording it in `seen`.
inline void answerPopupMenu(PopupSeen *seen)
{
    QTimer::singleShot(0, [seen] {
        QTRY_VERIFY(QApplication::activePopupWidget());
        seen->menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(seen->menu);
        seen->defaultAction = seen->menu->defaultAction();
        seen->position = seen->menu->pos();
        seen->menu->close();
    });
}

// Closes every popup menu that comes up while it lives, and tells whether
// one did.
class PopupWatch {
public:
    PopupWatch()
    {
        QObject::connect(&probe_, &QTimer::timeout, [this] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                seen_ = true;
                popup->close();
            }
        });
        probe_.start(5);
    }
    // Whether a popup came up, after the events sent meanwhile had time to
    // bring one up.
    bool seen()
    {
        QTest::qWait(50);
        return seen_;
    }

private:
    QTimer probe_;
    bool seen_ = false;
};
