// The main window's readers of the text and size criteria.
#include "mainwindow/Form1.h"

#include "core/criteria/CriteriaSummary.h"
#include "core/criteria/CriteriaText.h"
#include "core/criteria/NumberText.h"
#include "core/criteria/SizeRule.h"
#include "core/text/SimpleLower.h"
#include "system/search/SearchRun.h"
#include "system/walk/FileList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

void Form1::wkgetfile(const QString &wkfile)
{
    // When the text does not split, both fields are left as they are; otherwise the pattern goes
    // to Named and the folder to Look in.
    const std::optional<CriteriaText::NamedPathSplit> split = CriteriaText::splitNamedPath(wkfile);
    if (!split)
        return;
    txtSearch->setText(split->pattern);
    txtDrive->setCurrentText(split->folder);
}

void Form1::buildExclude()
{
    // The Exclude text is split into patterns on ";" and handed to the search run.
    search->setExclusions(CriteriaText::splitExcludePatterns(txtExclude->text()));
}

bool Form1::solveSize(qsizetype fileIndex)
{
    // Trimmed and lower-cased, so "At most" is read as "at most"; workStr keeps the mode for the
    // rest of the test.
    workStr = sizeMode();
    // Without a comparison every file passes: its length is not even read.
    if (!SizeRule::comparesLength(workStr))
        return true;
    const std::optional<FileFacts> facts = filList->facts(fileIndex);
    // A file whose facts cannot be had fails whenever a comparison is asked for.
    return facts && SizeRule::passes(workStr, sizeLimit(), facts->size);
}

QString Form1::sizeMode() const
{
    return simpleLower(cboSize->currentText().trimmed());
}

double Form1::sizeLimit() const
{
    // The unit is cboSUnit's index: 0 for bytes, 1 for kb, 2 for mb, or -1 when nothing is chosen.
    return SizeRule::limitInBytes(readLeadingNumber(txtMlen->text()), cboSUnit->currentIndex());
}

ContentQuery Form1::contentQuery()
{
    ContentQuery query;
    // Only an unchecked box ignores case, so a partly checked one counts as case-sensitive, as
    // criteriaInForce reads it too.
    query.ignoreCase = chkSCase->checkState() == Qt::Unchecked;
    query.criteria = chkSearch[1]->isChecked();
    query.text = query.ignoreCase ? simpleLower(txtSString->text()) : txtSString->text();
    return query;
}

SearchCriteria Form1::criteriaInForce() const
{
    SearchCriteria criteria;
    criteria.namePattern = txtSearch->text();
    criteria.folder = txtDrive->currentText();
    criteria.subFolders = chkSubDir->checkState() != Qt::Unchecked;
    criteria.hiddenFiles = mnuLVPopupHiddenFiles->isChecked();
    criteria.contentText = txtSString->text();
    criteria.contentPattern = chkSearch[1]->isChecked();
    criteria.caseSensitive = chkSCase->checkState() != Qt::Unchecked;
    criteria.exclusions = txtExclude->text();
    criteria.sizeMode = sizeMode();
    criteria.sizeValue = readLeadingNumber(txtMlen->text());
    criteria.sizeUnit = cboSUnit->currentText();
    return criteria;
}
