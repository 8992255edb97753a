// The fifth panel of the status bar: how far a search has come while it
// runs, and the criteria in force while the window is idle.
#include "mainwindow/Form1.h"

#include "core/criteria/CriteriaSummary.h"
#include "system/search/SearchRun.h"
#include "widgets/ListView.h"
#include "widgets/StatusPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

void Form1::connectSearchPanel()
{
    searchProgressTimer = new QTimer(this);
    searchProgressTimer->setInterval(StatusPanel::repaintIntervalMs);
    connect(searchProgressTimer, &QTimer::timeout, this, &Form1::showSearchProgress);

    for (QLineEdit *box : {txtSearch, txtSString, txtExclude, txtMlen})
        connect(box, &QLineEdit::textChanged, this, &Form1::showCriteriaSummary);
    for (QComboBox *box : {txtDrive, cboSize, cboSUnit})
        connect(box, &QComboBox::currentTextChanged, this, &Form1::showCriteriaSummary);
    for (QCheckBox *box : {chkSubDir, chkSCase})
        connect(box, &QCheckBox::stateChanged, this, &Form1::showCriteriaSummary);
    connect(chkSearch[1], &QRadioButton::toggled, this, &Form1::showCriteriaSummary);
    showCriteriaSummary();
}

void Form1::startSearchProgress()
{
    showSearchProgress();
    searchProgressTimer->start();
}

void Form1::endSearchProgress()
{
    searchProgressTimer->stop();
    showCriteriaSummary();
}

// The rows not yet merged into view count too: reading the count must not
// merge them sooner than the list does by itself.
void Form1::showSearchProgress()
{
    Panel5->setText(QStringLiteral("%1 found \u00B7 %2 examined")
                        .arg(ListView1->resultModel()->count())
                        .arg(search->filesExamined()));
}

// While a search runs the panel shows its counts; a criterion changed
// meanwhile shows once the search has ended.
void Form1::showCriteriaSummary()
{
    if (searchProgressTimer->isActive())
        return;
    const QString summary = criteriaSummary(criteriaInForce());
    Panel5->setText(summary);
    Panel5->setToolTip(summary);
}
