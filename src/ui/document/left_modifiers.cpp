#include "ui/document/left_modifiers.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace ledsmith {

LeftModifiers& LeftModifiers::instance() {
    static LeftModifiers* watcher = [] {
        auto* w = new LeftModifiers(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(w);
        return w;
    }();
    return *watcher;
}

bool LeftModifiers::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A key event reaches the filter once per receiver on its way up; only its state matters.
        const bool down = e->type() == QEvent::KeyPress;
        const quint32 native = k->nativeVirtualKey();
        if (k->key() == Qt::Key_Control)
            m_ctrl = down && (native == 0 || native == kControlLeft);
        else if (k->key() == Qt::Key_Alt)
            m_alt = down && (native == 0 || native == kAltLeft);
    }
    return QObject::eventFilter(watched, e);
}

} // namespace ledsmith
