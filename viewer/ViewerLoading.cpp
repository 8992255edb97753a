// Viewing the selected result files: one viewer window per selected row,
// as a picture or as text.
#include "mainwindow/Form1.h"

#include "core/SimpleLower.h"
#include "core/WildcardMatch.h"
#include "system/FileNameCodec.h"
#include "system/PictureLoader.h"
#include "viewer/frmView.h"
#include "widgets/RichTextBox.h"

#include <QLabel>
#include <QPixmap>

namespace {

// Tested on the lower-cased whole path, folder included.
const QString picturePatterns[] = {QStringLiteral("*.gif"), QStringLiteral("*.jp*"), QStringLiteral("*.bmp"),
                                   QStringLiteral("*.wmf"), QStringLiteral("*.ico")};

bool isPicturePath(const QString &key)
{
    for (const QString &pattern : picturePatterns) {
        if (wildcardMatch(key, pattern))
            return true;
    }
    return false;
}

} // namespace

void Form1::mnuLVPopupViewInt_Click()
{
    selectedRowsPass([this] {
        auto *viewer = new frmView;
        const QString path = getLVF(idx);
        if (isPicturePath(simpleLower(path))) {
            viewer->Picture1->setVisible(true);
            viewer->Picture1->setPixmap(QPixmap::fromImage(PictureLoader::load(FileNameCodec::encode(path))));
            viewer->RichTextBox1->setVisible(false);
        } else {
            viewer->RichTextBox1->setFilename(path);
        }
        viewer->setWindowTitle(QStringLiteral("Tarn View - ") + FileNameCodec::displayText(path));
        viewer->show();
    });
}
