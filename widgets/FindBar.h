#pragma once

#include "core/search/ContentQuery.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// A small bar for finding a text in the viewer: the text, whether letter
// case counts, Next and Previous (also Enter and Shift+Enter, F3 and
// Shift+F3), and a line that says when the text is not found. Esc, released
// in the bar, closes the bar only.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget *parent = nullptr);

    // Shows the bar with `query` in it (the text as shown), its text
    // selected and the keys in it.
    void open(const ContentQuery &query);
    // The text and case rule as the content test takes them: the text
    // lower-cased when case does not count.
    ContentQuery query() const;
    // Says how the search asked for went: "Searching…", "Not found" or
    // nothing once found.
    void showSearching();
    void showFound(bool found);
    QLabel *status() const { return status_; }

    // Whether an Esc released at `object` is the bar's: within a bar shown.
    static bool takesEscape(const QObject *object);

signals:
    void nextRequested();
    void previousRequested();
    void closed();

protected:
    // The bar's keys, seen before its controls take them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeBar();

    QLineEdit *text_;
    QCheckBox *matchCase_;
    QToolButton *next_;
    QToolButton *previous_;
    QLabel *status_;
    QToolButton *close_;
};
