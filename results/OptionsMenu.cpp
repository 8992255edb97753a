// The Options menu of the main window and the selected-rows pass that
// every result action runs.
#include "mainwindow/Form1.h"

#include "core/results/ResultText.h"
#include "mainwindow/Search1.h"
#include "viewer/frmView.h"
#include "widgets/Controls.h"
#include "widgets/ListView.h"
#include "widgets/ResultListModel.h"
#include "widgets/RichTextBox.h"

#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>

using Controls::named;

void Form1::createOptionsMenu()
{
    // The popup that showOptionsPopup runs is this same menu, so every item added here and in the
    // two create calls below shows both in the menu bar and on right click.
    mnuLVPopup = named(menuBar()->addMenu(QStringLiteral("&Options")), QStringLiteral("mnuLVPopup"));
    mnuLVPopupProperties =
        named(mnuLVPopup->addAction(QStringLiteral("&Properties")), QStringLiteral("mnuLVPopupProperties"));
    connect(mnuLVPopupProperties, &QAction::triggered, this, &Form1::mnuLVPopupProperties_Click);

    mnuLVPopupView = named(mnuLVPopup->addMenu(QStringLiteral("&View/Run")), QStringLiteral("mnuLVPopupView"));
    mnuLVPopupViewAss = named(mnuLVPopupView->addAction(QStringLiteral("Run with &associated software")),
                              QStringLiteral("mnuLVPopupViewAss"));
    connect(mnuLVPopupViewAss, &QAction::triggered, this, &Form1::mnuLVPopupViewAss_Click);
    mnuLVPopupViewNot =
        named(mnuLVPopupView->addAction(QStringLiteral("Run with Notepad")), QStringLiteral("mnuLVPopupViewNot"));
    connect(mnuLVPopupViewNot, &QAction::triggered, this, &Form1::mnuLVPopupViewNot_Click);
    mnuLVPopupViewInt = named(mnuLVPopupView->addAction(QStringLiteral("View by &Internal viewer")),
                              QStringLiteral("mnuLVPopupViewInt"));
    connect(mnuLVPopupViewInt, &QAction::triggered, this, &Form1::mnuLVPopupViewInt_Click);

    mnuFileOperation = named(mnuLVPopup->addMenu(QStringLiteral("&Operation")), QStringLiteral("mnuFileOperation"));
    const char *const captions[] = {"&Move", "&Copy", "&Delete", "Rename"};
    // mnuFileOp is filled from index 1, so each index is also the operation number that
    // mnuFileOp_Click and doFileOp take: 1 move, 2 copy, 3 delete.
    for (int index = 1; index <= 4; ++index) {
        QAction *item = mnuFileOperation->addAction(QString::fromLatin1(captions[index - 1]));
        mnuFileOp[index] = named(item, QStringLiteral("mnuFileOp(%1)").arg(index));
        connect(item, &QAction::triggered, this, [this, index] { mnuFileOp_Click(index); });
    }
    // Rename is created with its index but kept out of sight.
    mnuFileOp[4]->setVisible(false);
    createListActionItems();
    createHiddenFilesItem();
}

// idx is a member, and every action reads the current row through it. A nested pass, like the
// viewer pass run inside ListView1_DblClick, leaves idx past rowCount and so also ends the outer
// loop. rowCount is read once, before any action runs.
void Form1::selectedRowsPass(const std::function<void()> &action)
{
    ListItemCollection &items = ListView1->ListItems();
    const qint32 rowCount = qint32(items.Count());
    for (idx = 1; idx <= rowCount; ++idx) {
        if (items.Item(idx).Selected())
            action();
    }
}

// i counts from 1 like idx, while the model's rows count from 0, so row 1 is rowAt(0).
QString Form1::getLVF(qint32 i)
{
    return ResultText::fullPath(ListView1->resultModel()->rowAt(i - 1));
}

void Form1::mnuLVPopupProperties_Click()
{
    selectedRowsPass([this] { Search1::showProperties(getLVF(idx), this); });
}

void Form1::mnuLVPopupViewAss_Click()
{
    selectedRowsPass([this] { Search1::runFile(getLVF(idx)); });
}

void Form1::mnuLVPopupViewNot_Click()
{
    selectedRowsPass([this] { Search1::runWithTextEditor(getLVF(idx)); });
}

// One viewer window a selected row.
void Form1::mnuLVPopupViewInt_Click()
{
    selectedRowsPass([this] {
        auto *viewer = new frmView;
        viewer->viewFile(getLVF(idx));
        // Only rows whose finding is a position get the searched text marked in their viewer; idx
        // - 1 turns the 1-based row into the model's row.
        if (ListView1->resultModel()->rowAt(idx - 1).finding == ResultRow::Finding::Position)
            viewer->RichTextBox1->setSoughtText(ListView1->searchedText());
    });
}

void Form1::mnuFileOp_Click(int Index)
{
    QStringList sources;
    // The paths are collected first, in list order, so the service gets them all in one request.
    selectedRowsPass([this, &sources] { sources.append(getLVF(idx)); });
    // With rows but none selected, Move and Copy still ask for a folder.
    if (getLVI() == 0)
        return;
    QString destination;
    // Only Move (1) and Copy (2) need a folder. A cancelled dialog gives an empty string and stops
    // here. Delete (3) goes on with an empty destination.
    if (Index < 3) {
        destination = QFileDialog::getExistingDirectory(this, QStringLiteral("Select the log file directory"));
        if (destination.isEmpty())
            return;
    }
    Search1::doFileOp(*fileOperations, sources, Index, destination);
}
