// The largest projects a screen holds, built through the editor's session: six programs of eight
// image-text windows (the most any model allows), every window with N small pictures.
#pragma once

#include "app/controller_definitions.h"
#include "editor/commands/file_commands.h"
#include "editor/commands/screen_commands.h"
#include "editor/editor_session.h"
#include "model/field_groups.h"
#include "model/records.h"
#include "model/reporter.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <sys/resource.h>

namespace ledsmith::bench {

inline constexpr int Programs = 6;
inline constexpr int WindowsPerProgram = 8;

inline double peakRssMb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// A handful of small pictures the windows cycle through.
inline QStringList pictures(const QTemporaryDir& dir) {
    QStringList out;
    for (int i = 0; i < 4; ++i) {
        QImage img(64, 32, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        p.setPen(QColor::fromHsv(i * 90, 255, 255));
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("图%1").arg(i));
        p.end();
        const QString path = dir.filePath(QStringLiteral("pic%1.png").arg(i));
        img.save(path);
        out << path;
    }
    return out;
}

struct LargeProject {
    QTemporaryDir dir;
    QStringList pics = pictures(dir);
    screen_list_struct root;
    RecordingReporter reporter;
    std::unique_ptr<EditorSession> session;

    LargeProject() {
        const QString app = QCoreApplication::applicationDirPath();
        createRootScreen(root, ControllerDefinitions(app + QStringLiteral("/led.ctl")).defaults());
        session = std::make_unique<EditorSession>(root, reporter);
    }

    // The whole project through the operator's commands; false if the model refused a step.
    bool build(int files) {
        session->newProject();
        // Each build starts a fresh history, as opening a project does.
        session->undoStack().clear();
        ScreenParameters sp = ScreenParameters::load(*root.current_screen);
        sp.screen_width = 256;
        sp.screen_height = 64;
        sp.screen_w_max = WindowsPerProgram;
        sp.max_files = std::max(files, sp.max_files);
        session->push(new ScreenParametersCommand(*session, sp));
        for (int p = 0; p < Programs; ++p) {
            if (!session->addProgram())
                return false;
            session->select(EditorSession::Node::programNode(p));
            for (int w = 0; w < WindowsPerProgram; ++w) {
                session->select(EditorSession::Node::programNode(p));
                if (!session->addWindow(PanelImageText))
                    return false;
                const ModelAddress window = ModelAddress::ofWindow(p, w);
                if (!session->setGeometry(window, {(w % 4) * 64, (w / 4) * 32, 64, 32}))
                    return false;
                for (int f = 0; f < files; ++f)
                    if (!session->push(new AddFileCommand(*session, window, pics[(p + w + f) % pics.size()])))
                        return false;
                session->rename(window, QStringLiteral("窗口%1-%2").arg(p + 1).arg(w + 1));
            }
        }
        const play_list_struct* pl = session->playList();
        return pl && pl->program_count == Programs && pl->programAt(Programs - 1)->window_count == WindowsPerProgram &&
               pl->programAt(Programs - 1)->windowAt(WindowsPerProgram - 1)->file_count == files;
    }
};

} // namespace ledsmith::bench
