// The editor's style: the platform's own, except that the command bar's overflow button shows our
// icon. Qt's own is a set of PNG files, and the first PNG read by name loads every image-format
// plugin to ask each whether it reads PNG: a few milliseconds before the window can show.
#pragma once

#include <QProxyStyle>

namespace ledsmith {

class CommandBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    // The application's style from now on; before the first window is made.
    static void install();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace ledsmith
