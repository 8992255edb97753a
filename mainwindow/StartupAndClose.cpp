// The main window's start-up and close: the Look-in list, the remembered
// placement, folder and sub-folder option.
#include "mainwindow/Form1.h"

#include "mainwindow/Search1.h"
#include "system/program/SettingsStore.h"
#include "system/search/SearchRun.h"
#include "widgets/ListView.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QMenuBar>
#include <cmath>

namespace {

const QString windowSection = QStringLiteral("window");
const QString miscSection = QStringLiteral("misc");

// Window measures beyond this many twips (100 inches) are not a placement
// this program wrote.
constexpr double largestMeasure = 144000;

// A stored measure, or nothing when the text is not a number this program
// could have written.
std::optional<int> storedMeasure(const QString &text, bool isSize)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > largestMeasure || (isSize && value <= 0))
        return std::nullopt;
    return int(std::lround(value));
}

Qt::CheckState storedCheckState(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 2)
        return Qt::Checked;
    return value == 0 ? Qt::Unchecked : (value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

int checkValue(Qt::CheckState state)
{
    return state == Qt::Unchecked ? 0 : (state == Qt::Checked ? 1 : 2);
}

} // namespace

void Form1::Form_Load()
{
    Search1::listDrives(*txtDrive);
    txtDrive->insertItem(0, QDir::currentPath());
    txtDrive->setCurrentIndex(0);
    resetSearch();
    TabStrip1_Click();
    cboSUnit->setCurrentIndex(0);

    ListView1->header()->setSectionsMovable(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setMouseTracking(true);
    ListView1->viewport()->setAttribute(Qt::WA_Hover);

    menuHeight = Twips::fromPixelsY(this, menuBar()->sizeHint().height());
    applyStoredPlacement();
    txtDrive->setCurrentText(store->value(miscSection, QStringLiteral("lookin"), QDir::currentPath()));
    chkSubDir->setCheckState(
        storedCheckState(store->value(miscSection, QStringLiteral("subdir"), QStringLiteral("1"))));
    applyStoredColumns();
}

// Applies the stored top, left, height and width, one after the other; a
// value that is missing or not a measure keeps the design placement. The
// stored size is the outer one, frame and title bar included: until the
// window is shown its frame is not known, so the size is set again once it
// is (see settleStoredSize), and the window opens exactly as it was left.
void Form1::applyStoredPlacement()
{
    const QRect outer = frameGeometry();
    const QSize frame = outer.size() - size();
    auto stored = [this](const char *key, bool isSize) {
        return storedMeasure(store->value(windowSection, QString::fromLatin1(key), QString()), isSize);
    };
    const int top = stored("top", false).value_or(Twips::fromPixelsY(this, outer.y()));
    move(frameGeometry().x(), Twips::toPixelsY(this, top));
    const int left = stored("left", false).value_or(Twips::fromPixelsX(this, outer.x()));
    move(Twips::toPixelsX(this, left), frameGeometry().y());
    if (const std::optional<int> height = stored("height", true)) {
        pendingOuterHeight = Twips::toPixelsY(this, *height);
        resize(width(), *pendingOuterHeight - frame.height());
    }
    if (const std::optional<int> width = stored("width", true)) {
        pendingOuterWidth = Twips::toPixelsX(this, *width);
        resize(*pendingOuterWidth - frame.width(), height());
    }
    settleStoredSize();
}

// Sets the stored outer size again once the frame is known.
void Form1::settleStoredSize()
{
    const QSize frame = frameGeometry().size() - size();
    if ((!pendingOuterWidth && !pendingOuterHeight) || frame.isNull() || !isVisible())
        return;
    const int clientWidth = pendingOuterWidth ? *pendingOuterWidth - frame.width() : width();
    const int clientHeight = pendingOuterHeight ? *pendingOuterHeight - frame.height() : height();
    pendingOuterWidth.reset();
    pendingOuterHeight.reset();
    resize(clientWidth, clientHeight);
}

void Form1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    settleStoredSize();
}

void Form1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    settleStoredSize();
}

void Form1::Form_QueryUnload()
{
    const QRect outer = frameGeometry();
    store->setValue(windowSection, QStringLiteral("top"), QString::number(Twips::fromPixelsY(this, outer.y())));
    store->setValue(windowSection, QStringLiteral("left"), QString::number(Twips::fromPixelsX(this, outer.x())));
    store->setValue(windowSection, QStringLiteral("height"), QString::number(Twips::fromPixelsY(this, outer.height())));
    store->setValue(windowSection, QStringLiteral("width"), QString::number(Twips::fromPixelsX(this, outer.width())));
    store->setValue(miscSection, QStringLiteral("lookin"), txtDrive->currentText());
    store->setValue(miscSection, QStringLiteral("subdir"), QString::number(checkValue(chkSubDir->checkState())));
    storeColumns();
}

void Form1::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    // A search runs inside the event loop; stopping it lets it unwind at
    // the next folder so the program can end.
    search->stop();
    QMainWindow::closeEvent(event);
}

void Form1::closeMain()
{
    close();
}

void Form1::mnuFileClose_Click()
{
    closeMain();
}
