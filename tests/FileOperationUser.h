#pragma once

// A user who answers the file-operation service's dialogs, and the
// requests the tests give the service.
#include "system/fileops/FileOperationService.h"
#include "widgets/FileOperationDialogNames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <utility>

struct Step {
    QString dialog;
    QString button;
    bool applyToAll = false;
    std::function<void()> beforeAnswer = {}; // what changes while the dialog waits for the user
};

// Answers the service's dialogs one step after the other, as a person
// would: waits for the step's dialog to be the active modal window and
// clicks its button. A dialog no step expects is recorded and closed
// (which answers Cancel); the progress window is left alone unless a step
// names it.
class User : public QObject {
public:
    explicit User(QList<Step> steps)
        : steps_(std::move(steps))
    {
        connect(&poll_, &QTimer::timeout, this, &User::answer);
        poll_.start(10);
    }

    bool answeredAll() const { return steps_.isEmpty(); }
    int clicks() const { return clicks_; }
    QStringList texts;          // what each answered dialog said
    QList<QStringList> buttons; // the buttons each answered dialog offered
    QStringList unexpected;     // the names of dialogs no step expected

private:
    void answer()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        const QString name = dialog->objectName();
        if (!steps_.isEmpty() && steps_.first().dialog == name) {
            const Step step = steps_.takeFirst();
            texts.append(textOf(dialog));
            buttons.append(buttonsOf(dialog));
            if (step.applyToAll)
                QTest::mouseClick(dialog->findChild<QCheckBox *>(FileOperationDialogNames::applyToAllCheck),
                                  Qt::LeftButton);
            if (step.beforeAnswer)
                step.beforeAnswer();
            auto *button = dialog->findChild<QAbstractButton *>(step.button);
            QVERIFY2(button, qPrintable(name + u'/' + step.button));
            QTest::mouseClick(button, Qt::LeftButton);
            ++clicks_;
        } else if (name != FileOperationDialogNames::progress) {
            unexpected.append(name);
            static_cast<QDialog *>(dialog)->reject();
        }
    }

    static QStringList buttonsOf(QWidget *dialog)
    {
        QStringList names;
        for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            names.append(button->objectName());
        return names;
    }

    static QString textOf(QWidget *dialog)
    {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            return box->text() + u'\n' + box->informativeText();
        QStringList labels;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            labels.append(label->text());
        return labels.join(u'\n');
    }

    QList<Step> steps_;
    QTimer poll_;
    std::atomic<int> clicks_ = 0;
};

inline FileOperationRequest request(FileOperationRequest::Operation operation, const QList<QByteArray> &sources,
                                    const QByteArray &destination = {}, quint32 flags = FileOperationRequest::allowUndo)
{
    FileOperationRequest request;
    request.operation = operation;
    request.sources = sources;
    request.destinationFolder = destination;
    request.flags = flags;
    return request;
}
