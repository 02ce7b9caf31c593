// Which Ctrl and Alt keys are held: the wheel gestures of the text editors answer the left keys
// only, and Qt's modifier flags do not say which side was pressed. An application-wide filter
// watches the key presses; a platform that names no key (native code 0) counts as the left one.
#pragma once

#include <QObject>

namespace ledsmith {

class LeftModifiers : public QObject {
    Q_OBJECT
public:
    // X11 keysyms of the four keys.
    static constexpr quint32 kControlLeft = 0xffe3;
    static constexpr quint32 kControlRight = 0xffe4;
    static constexpr quint32 kAltLeft = 0xffe9;
    static constexpr quint32 kAltRight = 0xffea;

    // Installed on the application at the first call.
    static LeftModifiers& instance();
    bool leftCtrl() const { return m_ctrl; }
    bool leftAlt() const { return m_alt; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    using QObject::QObject;
    bool m_ctrl = false;
    bool m_alt = false;
};

} // namespace ledsmith
