#include "ui/icons.h"

#include <QIconEngine>
#include <QPainter>

namespace ledsmith {

namespace {

// Hands every request to the SVG icon, which it makes on the first one.
class DeferredSvgIcon : public QIconEngine {
public:
    explicit DeferredSvgIcon(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    // What the SVG icon answers for a file that draws: the size asked. Layouts ask for it before
    // the window shows; drawing it would mean reading the file then.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredSvgIcon(m_path); }
    QString key() const override { return QStringLiteral("DeferredSvgIcon"); }
    bool isNull() override { return false; }

private:
    const QIcon& icon() {
        if (m_icon.isNull())
            m_icon = QIcon(m_path);
        return m_icon;
    }

    QString m_path;
    QIcon m_icon;
};

} // namespace

QIcon uiIcon(const QString& name) {
    return QIcon(new DeferredSvgIcon(QStringLiteral(":/icons/%1.svg").arg(name)));
}

} // namespace ledsmith
