// The main window's readers of the text and size criteria.
#include "mainwindow/Form1.h"

#include "search/CriteriaText.h"
#include "search/NumberText.h"
#include "search/SizeRule.h"
#include "search/TextDecoding.h"

#include <QComboBox>
#include <QLineEdit>

// Splits the path into a pattern and a folder and fills the search field and folder box with them;
// when the split gives nothing, both are left as they were.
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

bool Form1::solveSize(qint64 fileLength)
{
    // The size rule is trimmed, lower-cased and stored in workStr before it is passed on.
    workStr = simpleLower(cboSize->currentText().trimmed());
    const double value = readLeadingNumber(txtMlen->text());
    // The unit box's index selects the unit used to turn the typed number into bytes.
    const double limit = SizeRule::limitInBytes(value, cboSUnit->currentIndex());
    return SizeRule::passes(workStr, limit, fileLength);
}
