// The Help menu: the copyright box and the about window.
#include "mainwindow/Form1.h"

#include "about/frmAbout.h"
#include "system/program/ProgramFacts.h"
#include "widgets/Controls.h"

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

using Controls::named;

void Form1::createHelpMenu()
{
    mnuHelp = named(menuBar()->addMenu(QStringLiteral("&Help")), QStringLiteral("mnuHelp"));
    mnuHelpCopyright = named(mnuHelp->addAction(QStringLiteral("&Copyright")), QStringLiteral("mnuHelpCopyright"));
    mnuHelpCopyright->setShortcut(Qt::Key_F5);
    connect(mnuHelpCopyright, &QAction::triggered, this, &Form1::mnuHelpCopyright_Click);
    mnuHelpAbout = named(mnuHelp->addAction(QStringLiteral("&About")), QStringLiteral("mnuHelpAbout"));
    mnuHelpAbout->setShortcut(Qt::Key_F6);
    connect(mnuHelpAbout, &QAction::triggered, this, &Form1::mnuHelpAbout_Click);
}

void Form1::mnuHelpCopyright_Click()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tarn Finder"),
                    ProgramFacts::copyright + QStringLiteral("\n\nReleased as Freeware\n"), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("copyrightBox"));
    box.exec();
}

void Form1::mnuHelpAbout_Click()
{
    // The about window is told whether another copy was running at start-up, and exec keeps it
    // modal until it is closed.
    frmAbout about(this, ProgramFacts::ofThisProgram(anotherCopyRunning));
    about.exec();
}
