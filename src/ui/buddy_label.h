// A label that names its control: the label's text (without its colon) becomes the control's
// accessible name, so screen readers and outside test tools find the control by what the operator
// reads. A combo box gets it as its description too, since Qt names a combo by its current text.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace ledsmith {

QLabel* buddyLabel(const QString& text, QWidget* control, QWidget* parent);

} // namespace ledsmith
