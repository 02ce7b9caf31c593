// What one keystroke in the subtitle text costs: it is written to the window's document as a step
// of the undo stack (merged into the run being typed) and the window is rendered again. The
// argument is the length of the text already there, so the figure shows how typing slows as a
// subtitle grows.
#include "ui/main_window/main_window.h"
#include "ui/panel/attribute_panel.h"
#include "ui/panel/subtitle_page.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <benchmark/benchmark.h>

using namespace ledsmith;

namespace {

void typeCharacter(QWidget* w, QChar ch) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
}

void BM_SubtitleKeystroke(benchmark::State& state) {
    QTemporaryDir app;
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/led.ctl"),
                app.filePath(QStringLiteral("led.ctl")));
    MainWindow w(AppPaths::single(app.path()));
    w.reporter().setDialogRunner([](QDialog& d) { d.reject(); });
    w.setPlayerDir(app.path());
    if (!w.startUp({})) {
        state.SkipWithError("the editor did not start");
        return;
    }
    w.show();
    const bool program = w.session().addProgram();
    w.session().select(Selection::Node::programNode(0));
    if (!program || !w.session().addWindow(PanelSubtitle)) {
        state.SkipWithError("the model refused the subtitle window");
        return;
    }
    QApplication::processEvents();
    QTextEdit* text = w.attributePanel()->subtitlePage()->editor();
    text->setFocus();
    // The text already there, typed as one run.
    const QString existing = QStringLiteral("今日特价 鸡蛋 3.99 元 ");
    for (int i = 0; i < state.range(0); ++i)
        typeCharacter(text, existing[i % existing.size()]);
    QApplication::processEvents();
    int typed = 0;
    for (auto _ : state) {
        typeCharacter(text, typed % 2 ? QChar(u'甲') : QChar(u'a'));
        QApplication::processEvents();
        ++typed;
    }
    state.counters["steps"] = double(w.session().undoStack().count());
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_SubtitleKeystroke)->Arg(10)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
