#pragma once

// Answers to the modal dialogs a window opens, given the way a user would
// once the dialog is up.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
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
