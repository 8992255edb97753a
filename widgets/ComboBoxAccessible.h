#pragma once

#include <QAccessibleWidget>

class QComboBox;

// A combo box as assistive technology reads it when it has a name of its
// own: Qt on Linux names a combo box by its current text, so a box without
// a caption beside it (a unit, say) would be read as its value alone.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox *box);

    // Names `box` by its purpose, for assistive technology. Before its
    // items are added: Qt makes a box's interface once, and adding items
    // may make it.
    static void setName(QComboBox *box, const QString &name);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    static QAccessibleInterface *create(const QString &className, QObject *object);
    QComboBox *box() const;
};
