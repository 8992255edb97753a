// The main window's start-up and close: the Look-in list, the remembered
// placement, folder and sub-folder option.
#include "mainwindow/Form1.h"

#include "mainwindow/Search1.h"
#include "system/SettingsStore.h"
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
    Search1::listDrives(*this);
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
}

// Applies the stored top, left, height and width, one after the other; a
// value that is missing or not a measure keeps the design placement.
void Form1::applyStoredPlacement()
{
    const QRect outer = frameGeometry();
    const QSize frame = outer.size() - size();
    auto stored = [this](const char *key, int design, bool isSize) {
        const QString text = store->value(windowSection, QString::fromLatin1(key), QString::number(design));
        return storedMeasure(text, isSize).value_or(design);
    };
    const int top = stored("top", Twips::fromPixelsY(this, outer.y()), false);
    move(frameGeometry().x(), Twips::toPixelsY(this, top));
    const int left = stored("left", Twips::fromPixelsX(this, outer.x()), false);
    move(Twips::toPixelsX(this, left), frameGeometry().y());
    const int height = stored("height", Twips::fromPixelsY(this, outer.height()), true);
    resize(width(), Twips::toPixelsY(this, height) - frame.height());
    const int width = stored("width", Twips::fromPixelsX(this, outer.width()), true);
    resize(Twips::toPixelsX(this, width) - frame.width(), this->height());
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
}

void Form1::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    // A search runs inside the event loop; clearing the flag lets it unwind
    // at the next folder so the program can end.
    searching = 0;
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
