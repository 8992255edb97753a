#pragma once

#include "core/results/ResultExport.h"
#include "system/search/SearchHost.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class AnimationControl;
class DirList;
class FileOperationDialogs;
class FileOperationService;
class FileList;
class ListView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class SearchRun;
class SettingsStore;
struct SearchCriteria;
class StatusPanel;
class UpDown;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class QMenu;
class QAction;

// The main window: the search criteria, the search buttons and the result
// list. Its handlers are split by subsystem over the files of mainwindow/
// (construction, criteria pages, start-up and close, the search commands,
// the criteria readers) and, for the actions on the result list, results/.
// The search itself is a SearchRun, which reads the criteria from the
// window as it goes.
class Form1 : public QMainWindow, private SearchHost {
    Q_OBJECT
public:
    // The window remembers its placement and some criteria in `store` and
    // hands moves, copies and deletes to `fileOperations`; by default the
    // user's own settings and the desktop's trash and file system.
    explicit Form1(SettingsStore *store = nullptr, FileOperationService *fileOperations = nullptr,
                   QWidget *parent = nullptr);
    ~Form1() override;

    qint32 menuHeight = 0; // the menu bar's height in twips, measured at start-up
    // Whether another copy of the program was running when this one started
    // (see InstanceLock); the about window tells.
    bool anotherCopyRunning = false;

    // The number of rows in the result list.
    qsizetype getLVI();
    bool isSearching() const;

    // The full path of row i (1-based, in display order).
    QString getLVF(qint32 i);

public slots:
    void resetSearch();
    void Command1_Click();
    void Command2_Click();
    void cmdReset_Click();
    void dirList_Change();
    void txtSearch_Change();
    void txtSearch_GotFocus();
    void TabStrip1_Click();
    void cmdBrowse_Click();
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void mnuFileClose_Click();
    void mnuLVPopupProperties_Click();
    void mnuLVPopupViewAss_Click();
    void mnuLVPopupViewNot_Click();
    void mnuLVPopupViewInt_Click();
    void mnuFileOp_Click(int Index);
    void mnuLVPopupCopyPath_Click();
    void mnuLVPopupOpenFolder_Click();
    void mnuLVPopupSaveAs_Click();
    void ListView1_ColumnClick(int Index);
    void ListView1_MouseUp(int Button);
    void ListView1_KeyUp(int KeyCode);
    void ListView1_DblClick();
    void Form_Resize();
    void StatusBar1_PanelClick(int Panel);
    void mnuHelpCopyright_Click();
    void mnuHelpAbout_Click();
    void tmr_search_Timer();

public:
    // Size criterion for entry `fileIndex` of the file list, read from the
    // Size page at every call.
    bool solveSize(qsizetype fileIndex) override;
    void wkgetfile(const QString &wkfile);
    void buildExclude();
    // Writes every row of the result list, in display order, to the file at
    // `path`; tells the user when that fails.
    void saveResults(const QString &path, ResultExport::Format format);

    // -1 tells the caller to abandon the walk.
    short searchDir(const QString &folder, const QString &returnFolder);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_QueryUnload();
    void closeMain();
    void applyStoredPlacement();
    void settleStoredSize();

    void createControls();
    void createMenus();
    void createOptionsMenu();
    void createListActionItems();
    void createHiddenFilesItem();
    void applyHiddenFilesOption();
    // The Options menu as the result list's popup at `globalPosition`, with
    // "&Properties" as its default item.
    void showOptionsPopup(const QPoint &globalPosition);
    void createHelpMenu();
    void connectResultList();
    // Runs `action` for every selected row, in display order, with `idx`
    // holding the row's number.
    void selectedRowsPass(const std::function<void()> &action);
    QWidget *createPage(QWidget *parent, int index, int left, int top, int width);
    QWidget *createLocationPage(QWidget *parent);
    QWidget *createStringSearchPage(QWidget *parent);
    QWidget *createSizePage(QWidget *parent);
    QWidget *createDatePage(QWidget *parent);
    void createButtonFrame(QWidget *parent);
    void createStatusBar();
    void fitFifthPanel();
    void connectStatusPanels();
    void setPanelText(int panel, const QString &text);
    // The fifth panel: the counts while a search runs, refreshed by a timer
    // that fires in the walk's own turns of the event loop; the criteria in
    // force otherwise.
    void connectSearchPanel();
    void startSearchProgress();
    void endSearchProgress();
    void showSearchProgress();
    void showCriteriaSummary();
    SearchCriteria criteriaInForce() const;
    // The result list's column widths and order, kept between runs.
    void applyStoredColumns();
    void storeColumns();

    // The search's questions (see SearchHost), answered from the controls.
    bool subFoldersWanted() override;
    ContentQuery contentQuery() override;
    void showFolder(const QString &folderText) override;
    void addResult(ResultRow row) override;
    // The criteria as the controls show them now.
    QString sizeMode() const;
    double sizeLimit() const;

public:
    // Controls, named as the window is designed.
    QTabWidget *TabStrip1 = nullptr;
    QWidget *Picture1 = nullptr;
    QWidget *TabPic[4] = {};
    QLabel *Label1 = nullptr;
    QLineEdit *txtSearch = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *txtDrive = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QCheckBox *chkSubDir = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtSString = nullptr;
    QCheckBox *chkSCase = nullptr;
    QRadioButton *chkSearch[2] = {};
    QLabel *Label4 = nullptr;
    QLineEdit *txtExclude = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *cboSize = nullptr;
    QLineEdit *txtMlen = nullptr;
    UpDown *UpDown1 = nullptr;
    QComboBox *cboSUnit = nullptr;
    QLabel *Label6 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    AnimationControl *Animation1 = nullptr;
    QPushButton *cmdReset = nullptr;
    ListView *ListView1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *tmr_search = nullptr;
    DirList *dirList = nullptr;
    FileList *filList = nullptr;
    StatusPanel *Panel[4] = {};    // Panel1 to Panel4 of StatusBar1
    StatusPanel *Panel5 = nullptr; // the search's counts, or the criteria in force
    QMenu *mnuFile = nullptr;
    QAction *mnuFileClose = nullptr;
    QMenu *mnuLVPopup = nullptr;
    QAction *mnuLVPopupProperties = nullptr;
    QMenu *mnuLVPopupView = nullptr;
    QAction *mnuLVPopupViewAss = nullptr;
    QAction *mnuLVPopupViewNot = nullptr;
    QAction *mnuLVPopupViewInt = nullptr;
    QMenu *mnuFileOperation = nullptr;
    QAction *mnuFileOp[5] = {}; // items 1 to 4
    QAction *mnuLVPopupCopyPath = nullptr;
    QAction *mnuLVPopupOpenFolder = nullptr;
    QAction *mnuLVPopupSaveAs = nullptr;
    QAction *mnuLVPopupHiddenFiles = nullptr; // checkable: searches list hidden files too
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpCopyright = nullptr;
    QAction *mnuHelpAbout = nullptr;

private:
    std::unique_ptr<SettingsStore> ownStore;
    SettingsStore *store;
    std::unique_ptr<FileOperationDialogs> ownFileOperationUi;
    std::unique_ptr<FileOperationService> ownFileOperations;
    FileOperationService *fileOperations;
    // The stored outer size, in pixels, until the frame is known.
    std::optional<int> pendingOuterWidth;
    std::optional<int> pendingOuterHeight;
    // Shared by the window's named handlers: the row counter of every
    // selected-rows pass (the double click relies on finding it past the
    // last row) and of the page switch, and solveSize's scratch text.
    qint32 idx = 0;
    QString workStr;
    QString designedColumnWidths; // before the stored layout applies (see ColumnSettings.cpp)
    QString designedColumnOrder;
    QTimer *searchProgressTimer = nullptr;
    std::unique_ptr<SearchRun> search;
};
