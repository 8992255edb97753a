#pragma once

// Driving a search through the main window, as a user runs it, and reading
// what it shows.
#include "ListRows.h"
#include "OnEnteringFolder.h"
#include "mainwindow/Form1.h"
#include "system/walk/DirList.h"
#include "widgets/AnimationControl.h"
#include "widgets/ListView.h"
#include "widgets/StatusPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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

// Searches `folder` for files whose contents hold `text`.
inline void search(Form1 &form, const QString &folder, const QString &text)
{
    form.txtSString->setText(text);
    search(form, folder);
}

inline QStringList rowFolders(Form1 &form)
{
    return rowFolders(*form.ListView1);
}

inline QStringList rowNames(Form1 &form)
{
    return rowNames(*form.ListView1);
}

// Runs `action` once, in the walk's turn of the event loop on entering the
// folder whose path ends with `suffix`, of a search the window runs.
inline OnEnteringFolder onEnteringFolder(Form1 &form, const QString &suffix, std::function<void()> action)
{
    return {*form.dirList, [&form] { return form.isSearching(); }, suffix, std::move(action)};
}

inline void verifyIdleAfterSearch(Form1 &form)
{
    QCOMPARE(panel(form, 3), QStringLiteral("Not Searching"));
    QVERIFY(form.Command1->isEnabled());
    QVERIFY(!form.Command2->isEnabled());
    QVERIFY(form.cmdReset->isEnabled());
    QVERIFY(!form.isSearching());
    QVERIFY(!form.Animation1->isPlaying());
}
