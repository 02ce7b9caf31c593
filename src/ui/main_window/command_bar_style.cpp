#include "ui/main_window/command_bar_style.h"

#include "ui/icons.h"

#include <QApplication>

namespace ledsmith {

void CommandBarStyle::install() {
    QApplication::setStyle(new CommandBarStyle);
}

QIcon CommandBarStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton) {
        // Drawn pointing right; the command bar is horizontal and never floats.
        return uiIcon(QStringLiteral("more"));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

} // namespace ledsmith
