#pragma once

// A tooltip as a user reads it.
#include <QString>
#include <QTextDocumentFragment>

// The tooltip's text without its markup.
inline QString plainText(const QString &toolTip)
{
    return Qt::mightBeRichText(toolTip) ? QTextDocumentFragment::fromHtml(toolTip).toPlainText() : toolTip;
}
