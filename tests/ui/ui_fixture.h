// An editor started in a temporary application folder, with its message boxes, file dialogs and
// mouse driven from the test.
#pragma once

#include "test_support.h"
#include "ui/canvas/display_canvas.h"
#include "ui/canvas/window_box.h"
#include "ui/main_window/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <deque>
#include <functional>
#include <memory>

namespace ledsmith::test {

inline QString buildData() {
    return qEnvironmentVariable("LEDSMITH_DATA");
}

// The text a dialog shows to the operator.
inline QString dialogText(QDialog& d) {
    if (auto* box = qobject_cast<QMessageBox*>(&d))
        return box->text();
    return d.windowTitle();
}

// Answers for the dialogs, in order; a dialog without an answer is cancelled.
using Answer = std::function<void(QDialog&)>;
inline Answer pressOk() {
    return [](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            for (auto b : {QMessageBox::Ok, QMessageBox::Yes})
                if (QAbstractButton* button = box->button(b))
                    return button->click();
        }
        d.accept();
    };
}
inline Answer pressCancel() {
    return [](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d))
            if (QAbstractButton* button = box->button(QMessageBox::Cancel))
                return button->click();
        d.reject();
    };
}

struct Editor {
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
    QStringList shown;          // every dialog's text, in order
    std::deque<Answer> answers; // answers for the coming dialogs
    QString chosenFile;         // what the file dialogs return

    explicit Editor(bool withDefinitions = true) {
        if (withDefinitions)
            QFile::copy(buildData() + QStringLiteral("/led.ctl"), dir.filePath(QStringLiteral("led.ctl")));
        makeWindow();
    }
    void makeWindow() {
        window = std::make_unique<MainWindow>(AppPaths::single(dir.path()));
        window->reporter().setDialogRunner([this](QDialog& d) {
            shown << dialogText(d);
            if (answers.empty()) {
                pressCancel()(d);
                return;
            }
            Answer a = answers.front();
            answers.pop_front();
            a(d);
        });
        window->setFileChooser([this](bool) { return chosenFile; });
        window->setPlayerDir(dir.path());
    }
    bool start(const QString& project = {}) {
        const bool ok = window->startUp(project);
        if (ok)
            window->chooseZoom(2);
        QApplication::processEvents();
        return ok;
    }
    // The sample project, copied so that saving it changes nothing in the build.
    QString sample() {
        test::copyTree(buildData() + QStringLiteral("/sample"), dir.filePath(QStringLiteral("sample")));
        return dir.filePath(QStringLiteral("sample/sample.led"));
    }

    MainWindow& w() { return *window; }
    DisplayCanvas& canvas() { return *window->canvas(); }
    Selection& selectionModel() { return window->selectionModel(); }
    play_list_struct& pl() { return *window->root().playList(); }
    QToolButton* button(const char* name) { return window->findChild<QToolButton*>(QString::fromLatin1(name)); }
    void click(const char* name) { button(name)->click(); }
    WindowBox& boxOf(const panel_struct& w) { return *canvas().box(w.view); }
};

// Mouse input as the platform would deliver it to a widget.
inline void mouse(QWidget* w, QEvent::Type type, QPointF global, Qt::MouseButton button,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Moves name no button of their own, only the held ones; a release holds none.
    const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, w->mapFromGlobal(global), global, which, held, mods);
    QApplication::sendEvent(w, &e);
}

// Press at `from` (local to w), move to `from + delta` in a few steps, release: the widget that
// was pressed keeps receiving the moves, as with the platform's implicit grab.
inline void drag(QWidget* w, QPoint from, QPoint delta, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF start = w->mapToGlobal(QPointF(from));
    mouse(w, QEvent::MouseButtonPress, start, button);
    for (int i = 1; i <= 4; ++i)
        mouse(w, QEvent::MouseMove, start + QPointF(delta) * i / 4, button);
    mouse(w, QEvent::MouseButtonRelease, start + QPointF(delta), button);
}

inline void clickAt(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF g = w->mapToGlobal(QPointF(at));
    mouse(w, QEvent::MouseButtonPress, g, button, mods);
    mouse(w, QEvent::MouseButtonRelease, g, button, mods);
}

} // namespace ledsmith::test
