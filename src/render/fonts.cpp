#include "render/fonts.h"

#include <QColor>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <mutex>

namespace ledsmith {

namespace {

// Song faces go to the Ming face (same design family), the sans-serif ones to Zen Hei; Latin
// faces try their metric clones first. The CJK face closes every list so that a document in
// "Tahoma" with Chinese text still finds its glyphs.
const QString kMing = QStringLiteral("AR PL UMing CN");
const QString kHei = QStringLiteral("WenQuanYi Zen Hei");

struct Substitution {
    const char16_t* face;
    QStringList targets;
};

QList<Substitution> substitutions() {
    const QStringList song{kMing, kHei};
    const QStringList hei{kHei, kMing};
    const QStringList sans{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                           QStringLiteral("Nimbus Sans"), kHei};
    const QStringList arial{QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                            QStringLiteral("DejaVu Sans"), kHei};
    const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                            QStringLiteral("DejaVu Serif"), kMing};
    const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS"),
                           QStringLiteral("DejaVu Sans Mono"), kHei};
    return {
        {u"宋体", song},
        {u"SimSun", song},
        {u"新宋体", song},
        {u"NSimSun", song},
        {u"仿宋", song},
        {u"仿宋_GB2312", song},
        {u"FangSong", song},
        {u"楷体", song},
        {u"楷体_GB2312", song},
        {u"KaiTi", song},
        {u"黑体", hei},
        {u"SimHei", hei},
        {u"微软雅黑", hei},
        {u"Microsoft YaHei", hei},
        {u"Tahoma", sans},
        {u"MS Sans Serif", sans},
        {u"MS Shell Dlg", sans},
        {u"MS Shell Dlg 2", sans},
        {u"Verdana", sans},
        {u"Arial", arial},
        {u"Times New Roman", serif},
        {u"Courier New", mono},
    };
}

} // namespace

void installFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const Substitution& s : substitutions()) {
            const QString face = QString::fromUtf16(s.face);
            // Only what is not there yet, so a face set up elsewhere keeps its order.
            const QStringList have = QFont::substitutes(face);
            QStringList add;
            for (const QString& t : s.targets)
                if (!have.contains(t))
                    add << t;
            if (!add.isEmpty())
                QFont::insertSubstitutions(face, add);
        }
    });
}

int pointsToPixels(int points) {
    // MulDiv(points, 96, 72): exact product, rounded half away from zero.
    const long long num = static_cast<long long>(points) * kLedDpi;
    const long long px = num >= 0 ? (num + 36) / 72 : -((-num + 36) / 72);
    return static_cast<int>(std::max(1LL, px));
}

QFont ledFontPixels(const QString& family, int pixels, bool bold, bool italic, bool underline) {
    installFontSubstitutions();
    QFont f(family);
    f.setPixelSize(std::max(1, pixels));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setKerning(false);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont ledFont(const QString& family, int points, bool bold, bool italic, bool underline) {
    return ledFontPixels(family, pointsToPixels(points), bold, italic, underline);
}

QImage ledImage(int width, int height) {
    QImage img(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    img.setDotsPerMeterX(kLedDotsPerMeter);
    img.setDotsPerMeterY(kLedDotsPerMeter);
    img.fill(Qt::black);
    return img;
}

void setLedRenderHints(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QColor bgrColor(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace ledsmith
