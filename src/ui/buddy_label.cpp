/*
 * Makes a label for a control and gives the control, and a combo box's description too, the label
 * text without ASCII or fullwidth colons, trimmed.
 */
#include "ui/buddy_label.h"

#include <QComboBox>
#include <QLabel>

namespace ledsmith {

QLabel* buddyLabel(const QString& text, QWidget* control, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    QString name = text;
    name.remove(QLatin1Char(':')).remove(QChar(0xFF1A));
    name = name.trimmed();
    control->setAccessibleName(name);
    if (auto* box = qobject_cast<QComboBox*>(control))
        box->setAccessibleDescription(name);
    return label;
}

} // namespace ledsmith
