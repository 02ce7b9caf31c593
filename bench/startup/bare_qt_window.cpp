// The least a Qt Widgets program does before its window shows: bench/editor_startup.sh starts it
// the same way as the editor to tell the editor's own start-up from Qt's and the X server's.
#include <QApplication>
#include <QWidget>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    // As the editor does: Qt wants a private runtime folder, a bare X session often has none.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = "/tmp/ledsmith-runtime-" + QByteArray::number(getuid());
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("LED bare window"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
