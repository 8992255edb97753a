#pragma once

// Driving a search through the main window, as a user runs it, and reading
// what it shows.
#include "mainwindow/Form1.h"
#include "system/walk/DirList.h"
#include "widgets/AnimationControl.h"
#include "widgets/ListView.h"
#include "widgets/StatusPanel.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

inline QString panel(Form1 &form, int number)
{
    return form.findChild<StatusPanel *>(QStringLiteral("Panel%1").arg(number))->text();
}

inline void search(Form1 &form, const QString &folder)
{
    form.txtDrive->setCurrentText(folder);
    form.Command1_Click();
}

inline QStringList rowFolders(Form1 &form)
{
    QStringList folders;
    ListItemCollection &items = form.ListView1->ListItems();
    for (qsizetype i = 1; i <= items.Count(); ++i)
        folders << items.Item(i).SubItems(1);
    return folders;
}

inline QStringList rowNames(Form1 &form)
{
    QStringList names;
    ListItemCollection &items = form.ListView1->ListItems();
    for (qsizetype i = 1; i <= items.Count(); ++i)
        names << items.Item(i).Text();
    return names;
}

// Runs `action` once, in the walk's turn of the event loop on entering the
// folder whose path ends with `suffix`.
class OnEnteringFolder : public QObject {
public:
    OnEnteringFolder(Form1 &form, const QString &suffix, std::function<void()> action)
        : form_(form)
        , suffix_(suffix)
        , action_(std::move(action))
    {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (form_.isSearching() && !done_ && form_.dirList->Path().endsWith(suffix_)) {
                done_ = true;
                action_();
            }
        });
        timer_.start();
    }
    bool done() const { return done_; }

private:
    Form1 &form_;
    QString suffix_;
    std::function<void()> action_;
    QTimer timer_;
    bool done_ = false;
};

inline void verifyIdleAfterSearch(Form1 &form)
{
    QCOMPARE(panel(form, 3), QStringLiteral("Not Searching"));
    QVERIFY(form.Command1->isEnabled());
    QVERIFY(!form.Command2->isEnabled());
    QVERIFY(form.cmdReset->isEnabled());
    QVERIFY(!form.isSearching());
    QVERIFY(!form.Animation1->isPlaying());
}
