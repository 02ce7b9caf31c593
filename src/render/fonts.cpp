#include "render/fonts.h"

#include <QColor>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <utility>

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

// Faces outside the table that are not installed either.
QStringList defaultTargets() {
    return {QStringLiteral("DejaVu Sans"), kHei};
}

struct PinState {
    std::mutex mutex;
    QStringList families;                 // installed, as named by their files (no fontconfig aliases)
    QHash<QString, QStringList> resolved; // by lower-case face name
    QSet<QString> noted;
    QStringList notes;
};

PinState& pinState() {
    static PinState s;
    return s;
}

// QFontDatabase::hasFamily would follow fontconfig's aliases ("Arial" is there whenever any face
// claims to stand in for it); only a face by its own name counts.
bool installed(const QString& family, PinState& s) {
    if (s.families.isEmpty())
        s.families = QFontDatabase::families();
    return s.families.contains(family, Qt::CaseInsensitive);
}

// The first installed target, then the first installed CJK face. Notes a face outside the table
// (`known` false) and one whose first target is missing. Called with the state locked.
QStringList resolveTargets(const QString& face, const QStringList& targets, bool known, PinState& s) {
    QStringList out;
    for (const QString& t : targets)
        if (installed(t, s)) {
            out << t;
            break;
        }
    for (const QString& cjk : {kHei, kMing})
        if (installed(cjk, s) && !out.contains(cjk)) {
            out << cjk;
            break;
        }
    const QString used = out.isEmpty() ? QCoreApplication::translate("Fonts", "(系统默认字体)") : out.front();
    if (!known || out.isEmpty() || out.front() != targets.front()) {
        const QString key = face.toLower();
        if (!s.noted.contains(key)) {
            s.noted.insert(key);
            s.notes << (known ? QCoreApplication::translate(
                                    "Fonts", "字体 %1 的替代字体 %2 未安装,改用 %3;在其他电脑上生成的文件可能不同")
                                    .arg(face, targets.front(), used)
                              : QCoreApplication::translate("Fonts",
                                                            "字体 %1 未安装,改用 %2;在其他电脑上生成的文件可能不同")
                                    .arg(face, used));
        }
    }
    return out;
}

} // namespace

QStringList pinnedFamilies(const QString& face) {
    PinState& s = pinState();
    const std::lock_guard lock(s.mutex);
    const QString key = face.toLower();
    if (const auto it = s.resolved.constFind(key); it != s.resolved.constEnd())
        return *it;
    QStringList out;
    bool inTable = false;
    for (const Substitution& sub : substitutions())
        if (QString::fromUtf16(sub.face).compare(face, Qt::CaseInsensitive) == 0) {
            out = resolveTargets(face, sub.targets, true, s);
            inTable = true;
            break;
        }
    if (!inTable) {
        if (!face.isEmpty() && installed(face, s)) {
            out << face;
            for (const QString& cjk : {kHei, kMing})
                if (installed(cjk, s) && cjk.compare(face, Qt::CaseInsensitive) != 0) {
                    out << cjk;
                    break;
                }
        } else {
            // No face at all is the default face, not a fallback.
            out = resolveTargets(face.isEmpty() ? QCoreApplication::translate("Fonts", "(默认)") : face,
                                 defaultTargets(), face.isEmpty(), s);
        }
    }
    s.resolved.insert(key, out);
    return out;
}

QStringList takeFontFallbackNotes() {
    PinState& s = pinState();
    const std::lock_guard lock(s.mutex);
    return std::exchange(s.notes, {});
}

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
    if (const QStringList pinned = pinnedFamilies(family); !pinned.isEmpty())
        f.setFamilies(pinned);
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
