// The Options item that lets a search list hidden files and enter hidden
// folders (names that start with a dot), remembered between runs in a
// settings group of its own.
#include "mainwindow/Form1.h"

#include "system/program/SettingsStore.h"
#include "system/walk/DirList.h"
#include "widgets/Controls.h"

#include <QMenu>

using Controls::named;

namespace {

const QString optionsSection = QStringLiteral("options");
const QString hiddenFilesKey = QStringLiteral("hidden");

} // namespace

// Anything stored but "1" leaves hidden files out, as when nothing is.
void Form1::createHiddenFilesItem()
{
    mnuLVPopupHiddenFiles =
        named(mnuLVPopup->addAction(QStringLiteral("Include &hidden files")), QStringLiteral("mnuLVPopupHiddenFiles"));
    mnuLVPopupHiddenFiles->setCheckable(true);
    mnuLVPopupHiddenFiles->setChecked(store->value(optionsSection, hiddenFilesKey, QString()) == u"1");
    connect(mnuLVPopupHiddenFiles, &QAction::toggled, this, [this](bool included) {
        store->setValue(optionsSection, hiddenFilesKey, included ? QStringLiteral("1") : QStringLiteral("0"));
        showCriteriaSummary();
    });
}

// Read as a search starts, like the folder it starts in.
void Form1::applyHiddenFilesOption()
{
    dirList->setHiddenIncluded(mnuLVPopupHiddenFiles->isChecked());
}
