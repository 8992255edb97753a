#pragma once

// A file shown in a viewer's text area on its own, read to its end.
#include "widgets/PlainTextFile.h"
#include "widgets/RichTextBox.h"

#include <QTest>

inline void showWholeFile(RichTextBox &box, const QString &path, QSize size)
{
    box.resize(size);
    box.show();
    QVERIFY(box.setFilename(path));
    QTRY_VERIFY(!box.plainTextFile() || !box.plainTextFile()->indexing());
}
