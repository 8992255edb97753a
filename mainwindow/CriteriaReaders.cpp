// The main window's readers of the text and size criteria.
#include "mainwindow/Form1.h"

#include "core/CriteriaText.h"
#include "core/NumberText.h"
#include "core/SimpleLower.h"
#include "core/SizeRule.h"
#include "system/FileList.h"

#include <QComboBox>
#include <QLineEdit>

void Form1::wkgetfile(const QString &wkfile)
{
    const std::optional<CriteriaText::NamedPathSplit> split = CriteriaText::splitNamedPath(wkfile);
    if (!split)
        return;
    txtSearch->setText(split->pattern);
    txtDrive->setCurrentText(split->folder);
}

void Form1::buildExclude()
{
    excludeList = CriteriaText::splitExcludePatterns(txtExclude->text());
}

bool Form1::solveSize(qsizetype fileIndex)
{
    workStr = simpleLower(cboSize->currentText().trimmed());
    // Without a comparison every file passes: its length is not even read.
    if (!SizeRule::comparesLength(workStr))
        return true;
    const double value = readLeadingNumber(txtMlen->text());
    const double limit = SizeRule::limitInBytes(value, cboSUnit->currentIndex());
    const std::optional<FileFacts> facts = filList->facts(fileIndex);
    return facts && SizeRule::passes(workStr, limit, facts->size);
}
