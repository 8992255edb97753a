/*
 * Lays out the find bar's controls in one row and turns clicks, Enter and keys into the
 * nextRequested, previousRequested and closed signals. The bar filters its controls' key events,
 * so F3 and Esc work wherever the focus is within it. Editing the text or toggling the case rule
 * clears the status line. query() hands the search its text and case rule, and showSearching and
 * showFound report back through the status label.
 */
#include "widgets/FindBar.h"

#include "core/text/SimpleLower.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using Controls::named;

namespace {

template <typename Widget>
Widget *barControl(Widget *widget, const QString &name, const QString &accessibleName)
{
    // Gives the widget its object name and accessible name, then returns it for use in the
    // initializer list.
    named(widget, name)->setAccessibleName(accessibleName);
    return widget;
}

// Buttons no wider than their text, so that the text box keeps its room in
// a narrow viewer.
QToolButton *barButton(const QString &text, const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *button = barControl(new QToolButton(parent), name, accessibleName);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

} // namespace

FindBar::FindBar(QWidget *parent)
    : QWidget(parent)
    , text_(barControl(new QLineEdit(this), QStringLiteral("findText"), tr("Find")))
    , matchCase_(barControl(new QCheckBox(tr("Match &case"), this), QStringLiteral("findCase"), tr("Match case")))
    , next_(barButton(tr("&Next"), QStringLiteral("findNext"), tr("Next"), this))
    , previous_(barButton(tr("&Previous"), QStringLiteral("findPrevious"), tr("Previous"), this))
    , status_(barControl(new QLabel(this), QStringLiteral("findStatus"), tr("Find status")))
    , close_(barButton(QStringLiteral("\u00D7"), QStringLiteral("findClose"), tr("Close"), this))
{
    setObjectName(QStringLiteral("findBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    // Stretch 1 gives the text box all the spare width.
    row->addWidget(text_, 1);
    row->addWidget(matchCase_);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(status_);
    row->addWidget(close_);
    text_->setPlaceholderText(tr("Find"));
    // At least 12 average characters wide, however narrow the bar gets.
    text_->setMinimumWidth(text_->fontMetrics().averageCharWidth() * 12);
    close_->setToolTip(tr("Close"));
    connect(text_, &QLineEdit::returnPressed, this, [this] {
        // Holding Shift at Enter searches backwards.
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
            emit previousRequested();
        else
            emit nextRequested();
    });
    connect(next_, &QToolButton::clicked, this, &FindBar::nextRequested);
    connect(previous_, &QToolButton::clicked, this, &FindBar::previousRequested);
    connect(close_, &QToolButton::clicked, this, &FindBar::closeBar);
    // A status about an earlier text or case rule no longer holds once either changes.
    connect(text_, &QLineEdit::textEdited, status_, &QLabel::clear);
    connect(matchCase_, &QCheckBox::toggled, status_, &QLabel::clear);
    // Every control except the status label gets the filter.
    for (QWidget *control :
         {static_cast<QWidget *>(text_), static_cast<QWidget *>(matchCase_), static_cast<QWidget *>(next_),
          static_cast<QWidget *>(previous_), static_cast<QWidget *>(close_)})
        control->installEventFilter(this);
    // Hidden until open() is called.
    hide();
}

void FindBar::open(const ContentQuery &query)
{
    // An empty query leaves the last text and case rule in place.
    if (!query.text.isEmpty()) {
        text_->setText(query.text);
        matchCase_->setChecked(!query.ignoreCase);
    }
    status_->clear();
    show();
    // Selected, so typing replaces the text.
    text_->selectAll();
    text_->setFocus();
}

ContentQuery FindBar::query() const
{
    ContentQuery query;
    query.ignoreCase = !matchCase_->isChecked();
    query.text = query.ignoreCase ? simpleLower(text_->text()) : text_->text();
    return query;
}

void FindBar::showSearching()
{
    status_->setText(tr("Searching\u2026"));
}

void FindBar::showFound(bool found)
{
    status_->setText(found ? QString() : tr("Not found"));
}

bool FindBar::takesEscape(const QObject *object)
{
    // Walks up from the object to the first FindBar above it; a hidden bar, or no bar at all,
    // leaves the Esc to other handlers.
    for (; object; object = object->parent()) {
        if (const auto *bar = qobject_cast<const FindBar *>(object))
            return bar->isVisible();
    }
    return false;
}

// Esc acts at release, as the viewer's does: the press went to the bar too.
bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Only Shift may be held with F3; Ctrl+F3 or Alt+F3 pass through.
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_F3
        && (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        if (key->modifiers() & Qt::ShiftModifier)
            emit previousRequested();
        else
            emit nextRequested();
        // Consumed, so the control does not also take F3.
        return true;
    }
    // Auto-repeated events are ignored, so holding Esc closes the bar only once.
    if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
        closeBar();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::closeBar()
{
    // The bar is hidden before closed is emitted, so receivers already see it hidden.
    hide();
    emit closed();
}
