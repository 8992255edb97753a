/*
 * Gives named combo boxes that cannot be typed into an accessible interface that reports the
 * current text as the value and adds a show-menu action that opens the popup. setName installs the
 * factory on its first call and sets the name that create() checks.
 */
#include "widgets/ComboBoxAccessible.h"

#include <QComboBox>

ComboBoxAccessible::ComboBoxAccessible(QComboBox *box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

void ComboBoxAccessible::setName(QComboBox *box, const QString &name)
{
    // The static initialiser runs installFactory only once, however many boxes are named.
    static const bool installed = (QAccessible::installFactory(&ComboBoxAccessible::create), true);
    Q_UNUSED(installed);
    box->setAccessibleName(name);
}

// Only named boxes that cannot be typed into: the others keep Qt's own.
QAccessibleInterface *ComboBoxAccessible::create(const QString &className, QObject *object)
{
    if (className != QLatin1String(QComboBox::staticMetaObject.className()))
        return nullptr;
    auto *box = static_cast<QComboBox *>(object);
    // Returning null for editable or unnamed boxes leaves Qt's own interface in place.
    if (box->isEditable() || box->accessibleName().isEmpty())
        return nullptr;
    return new ComboBoxAccessible(box);
}

QComboBox *ComboBoxAccessible::box() const
{
    return static_cast<QComboBox *>(widget());
}

QString ComboBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return box()->currentText();
    return QAccessibleWidget::text(t);
}

QStringList ComboBoxAccessible::actionNames() const
{
    // The base actions are kept, with show-menu appended.
    return QAccessibleWidget::actionNames() << showMenuAction();
}

void ComboBoxAccessible::doAction(const QString &actionName)
{
    if (actionName == showMenuAction())
        box()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}
