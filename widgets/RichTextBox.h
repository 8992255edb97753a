#pragma once

#include <QString>
#include <QWidget>

#include <memory>

struct ContentQuery;
class FindBar;
struct OpenFile;
class PlainTextFile;
class PlainTextView;
class QLabel;
class QStackedLayout;
class RtfView;
class SelectableTextArea;

// The viewer's text area. It keeps the interface of a rich-text box as
// properties: writing `filename` loads that file; `SelStart` and
// `SelLength` are the caret and the selection in characters (code points)
// of the text shown; `RightMargin` is where lines wrap, in twips from the
// left of the text (0: at the area's edge); `FontName` names the font;
// `Text` is the whole text shown.
//
// An RTF file (it starts with "{\rtf") is shown with its formatting; any
// other file as plain text, decoded as the content test decodes it, in a
// view that lays out only what is on screen and reads only the blocks it
// shows. A plain-text file shows at once and is indexed in the background
// (a thin bar tells how far); a line under the text tells when the file
// changes while it is shown, and offers what was appended.
//
// The occurrences of a text sought are marked and found (see
// SelectableTextArea); Ctrl+F opens a find bar under the text for another.
class RichTextBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString filename READ filename WRITE setFilename)
    Q_PROPERTY(qlonglong SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(qlonglong SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(int RightMargin READ RightMargin WRITE setRightMargin)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(QString Text READ Text)

public:
    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    QString filename() const { return filename_; }
    // Loads the file at `path` (its text form; see FileNameCodec). A file
    // that cannot be opened or read leaves a short message in the area;
    // false then.
    bool setFilename(const QString &path);

    qlonglong SelStart() const;
    // Places the caret at `start`, with nothing selected, and scrolls it
    // into view; a position past the end is the end. A negative position is
    // refused and changes nothing.
    void setSelStart(qlonglong start);
    qlonglong SelLength() const;
    // Selects `length` characters from SelStart, as far as the text goes.
    void setSelLength(qlonglong length);

    // Places the caret where the text shown holds character `position` of
    // the file as the search counts it: the same place in plain text; in an
    // RTF file, the first character shown that was read from there or after
    // it. A negative position is refused.
    void showFilePosition(qlonglong position);

    int RightMargin() const { return rightMargin_; }
    void setRightMargin(int twips);

    QString FontName() const;
    void setFontName(const QString &family);

    QString Text() const;

    // The text whose occurrences are marked and found by F3 and Shift+F3,
    // in either view; see SelectableTextArea::setSoughtText.
    void setSoughtText(const ContentQuery &query);
    FindBar *findBar() const { return findBar_; }
    // Opens the find bar with the text sought in it.
    void openFindBar();

    bool showsRtf() const;
    PlainTextView *plainTextView() const { return plainText_; }
    // The plain-text file shown, while one is.
    PlainTextFile *plainTextFile() const { return plainFile_.get(); }
    QLabel *notice() const { return notice_; }
    RtfView *rtfView() const { return rtf_; }
    // The view shown, plain or RTF.
    SelectableTextArea *textView() const;

signals:
    // Files dropped on the area, as paths in their text form, in the order
    // of the drop.
    void OLEDragDrop(const QStringList &files);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void select(qlonglong start, qlonglong length);
    void showPlainText(std::unique_ptr<PlainTextFile> file);
    void showRtf(const OpenFile &file);
    void showFailure(const QString &message);
    void dropPlainText();
    void showIndexing();
    void showChange();
    void findFromBar(bool backward);
    void closeFindBar();

    QStackedLayout *pages_;
    PlainTextView *plainText_;
    RtfView *rtf_;
    QLabel *notice_;
    FindBar *findBar_;
    std::unique_ptr<PlainTextFile> plainFile_;
    QString filename_;
    int rightMargin_ = 0;
};
