// How the main window follows its size, and the click on the status bar.
#include "mainwindow/Form1.h"

#include "widgets/ListView.h"
#include "widgets/StatusPanel.h"
#include "widgets/Twips.h"

#include <QGroupBox>
#include <QMessageBox>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Sets a width in twips unless it is negative, which the control refuses:
// it keeps its width then.
void setWidthTwips(QWidget *control, int twips)
{
    if (twips >= 0)
        control->resize(Twips::toPixelsX(control, twips), control->height());
}

void setHeightTwips(QWidget *control, int twips)
{
    if (twips >= 0)
        control->resize(control->width(), Twips::toPixelsY(control, twips));
}

int widthTwips(const QWidget *control)
{
    return Twips::fromPixelsX(control, control->width());
}

int heightTwips(const QWidget *control)
{
    return Twips::fromPixelsY(control, control->height());
}

} // namespace

void Form1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    settleStoredSize();
    Form_Resize();
    fitFifthPanel();
}

// The criteria area and the result list follow the outer size; the button
// frame stays at the right edge. Each step on its own: one the control
// refuses is skipped and the next still runs.
void Form1::Form_Resize()
{
    const int outerWidth = Twips::fromPixelsX(this, frameGeometry().width());
    const int outerHeight = Twips::fromPixelsY(this, frameGeometry().height());
    setWidthTwips(TabStrip1, outerWidth - widthTwips(Frame1) - 300);
    setWidthTwips(Picture1, widthTwips(TabStrip1) - 200);
    Frame1->move(Twips::toPixelsX(Frame1, outerWidth - widthTwips(Frame1) - 100), Frame1->y());
    setWidthTwips(ListView1, outerWidth - 100);
    setHeightTwips(ListView1, outerHeight - heightTwips(TabStrip1) - heightTwips(statusBar()) - menuHeight - 500);
}

void Form1::connectStatusPanels()
{
    for (int panel = 1; panel <= 4; ++panel)
        connect(Panel[panel - 1], &StatusPanel::clicked, this, [this, panel] { StatusBar1_PanelClick(panel); });
}

// Only the found-files panel answers: with the count of the last search,
// or 0 once the list has been cleared.
void Form1::StatusBar1_PanelClick(int Panel)
{
    if (Panel != 4)
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Info"),
                    QStringLiteral("The last search: %1 file(s) found").arg(getLVI()), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("infoBox"));
    box.exec();
}
