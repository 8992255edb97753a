// Takes the pictures of the program that docs/ holds: the main window after
// a search, a viewer with the caret on a match and the matches marked, the
// same viewer finding another word with its find bar, and the about window. Meant
// for a real X display with a window manager (tools/screenshots.sh runs it
// on a private one), so each picture shows the window as a user sees it,
// frame and title bar included.
#include "mainwindow/Form1.h"
#include "mainwindow/Search1.h"
#include "viewer/frmView.h"
#include "widgets/FindBar.h"
#include "widgets/ListView.h"
#include "widgets/RichTextBox.h"
#include "widgets/SelectableTextArea.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// Lets the window manager frame and place the windows and the widgets
// paint: a grab sees only what has reached the screen.
void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool grabFramed(QWidget *window, const QString &path)
{
    settle(800);
    const QRect frame = window->frameGeometry();
    const QPixmap picture = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    // Quality 0: the smallest file PNG allows.
    const bool saved = picture.save(path, "PNG", 0);
    std::printf("%s %s (%dx%d)\n", saved ? "saved" : "could not save", qUtf8Printable(path), picture.width(),
                picture.height());
    return saved;
}

// The find bar open under the text, a word of many lines found and marked.
bool grabFindBar(frmView *viewer, const QString &path)
{
    RichTextBox *text = viewer->RichTextBox1;
    text->openFindBar();
    text->findBar()->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(QStringLiteral("water"));
    QEventLoop found;
    QObject::connect(text->textView(), &SelectableTextArea::searchEnded, &found, &QEventLoop::quit);
    QTimer::singleShot(0, text,
                       [text] { text->findBar()->findChild<QAbstractButton *>(QStringLiteral("findNext"))->click(); });
    found.exec();
    return grabFramed(viewer, path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarn Finder"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tarn-finder.svg")));
    // A caret that does not blink is in every picture.
    QApplication::setCursorFlashTime(0);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("tree"), QStringLiteral("Folder to search."));
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("Folder for the pictures."));
    parser.process(app);
    if (parser.positionalArguments().size() != 2)
        parser.showHelp(2);
    const QString tree = parser.positionalArguments().at(0);
    const QDir out(parser.positionalArguments().at(1));

    Form1 form;
    // Wider and taller than its design size, so the list shows whole paths.
    form.resize(760, 500);
    form.show();
    form.txtSearch->setText(QStringLiteral("*.txt;*.md"));
    form.txtDrive->setCurrentText(tree);
    form.txtExclude->setText(QStringLiteral("*draft*"));
    form.txtSString->setText(QStringLiteral("trout"));
    form.Command1_Click();
    // As a user drags the column borders to read every name and folder.
    form.ListView1->header()->resizeSections(QHeaderView::ResizeToContents);
    bool saved = grabFramed(&form, out.filePath(QStringLiteral("main-window.png")));

    form.ListView1->selectionModel()->select(form.ListView1->model()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    form.ListView1_DblClick();
    if (frmView *viewer = Search1::lastViewer) {
        viewer->activateWindow();
        saved = grabFramed(viewer, out.filePath(QStringLiteral("viewer.png"))) && saved;
        saved = grabFindBar(viewer, out.filePath(QStringLiteral("viewer-find.png"))) && saved;
        viewer->close();
    } else {
        saved = false;
    }

    // The about window is modal: it is grabbed and closed from inside its
    // own event loop, once its credits have started to roll.
    QTimer::singleShot(0, &form, [&] {
        settle(1500);
        if (QWidget *about = QApplication::activeModalWidget()) {
            saved = grabFramed(about, out.filePath(QStringLiteral("about.png"))) && saved;
            about->close();
        } else {
            saved = false;
        }
    });
    form.mnuHelpAbout_Click();
    form.close();
    return saved ? 0 : 1;
}
