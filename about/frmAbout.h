#pragma once

#include "system/program/ProgramFacts.h"

#include <QDialog>

class ImageList;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QTimer;
class TesterList;

// The about window: animated credits, facts about the running program and
// the list of testers, with buttons to write to the author, visit the web
// site and close. Modal, owned by the main window, loaded anew at every
// opening.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(QWidget *owner, const ProgramFacts &facts);

    QTabWidget *TabStrip1 = nullptr;
    QWidget *many_pic[4] = {}; // pages 1 to 3
    QPushButton *Commandbtn[3] = {};
    QWidget *Picture3 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QTimer *Timer2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;
    QLineEdit *Text5 = nullptr;
    QLineEdit *Text6 = nullptr;
    TesterList *ListView1 = nullptr;
    QLabel *Picture1 = nullptr;
    ImageList *ImageList1 = nullptr;
    QMenu *mnuTesters = nullptr;
    QAction *mnuEmail = nullptr;
    QAction *mnuWeb = nullptr;

    // Where a credits label stands, in twips from the top of the credits
    // panel.
    static int topOf(const QLabel *label);

public slots:
    void TabStrip1_Click();
    void Timer2_Timer();
    void Commandbtn_Click(int Index);
    void ListView1_ColumnClick(int Index);
    void ListView1_MouseUp(int Button);
    void mnuEmail_Click();
    void mnuWeb_Click();

protected:
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load(const ProgramFacts &facts);
    void createPages();
    void createCredits(QWidget *page);
    void createStatusInfo(QWidget *page);
    void createHelpers(QWidget *page);
    void createButtons();
    QLabel *createCreditsLabel(const QString &name, const QString &text, QColor colour, const QFont &font, int left,
                               int top, int width, int height);
    void moveUp(QLabel *label);
    QString selectedTesterColumn(int column) const;

    bool sizedToFrame_ = false;
};
