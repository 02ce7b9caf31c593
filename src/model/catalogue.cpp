/*
 * Builds the entry-effect catalogue once from the untranslated source names, and derives from it
 * the lists the editors show and the mappings between list positions and stored effect numbers.
 * makeCatalogue splits the 25 effect names into four consecutive categories, so walking the
 * categories in order yields the effects in numeric order. effectCatalogue caches that result for
 * every other function here. The speed, subtitle and clock helpers build their lists afresh on
 * each call.
 */
#include "model/catalogue.h"

#include <QCoreApplication>

namespace ledsmith {

namespace {

// Category k owns the slice of names starting at category_first[k]. Sizes 5, 9, 9 and 2 give
// starts 0, 5, 14 and 23, which cover all 25 names without a gap; imageTextEffectList relies on
// that.
tj_name_struct makeCatalogue() {
    tj_name_struct c;
    static const char* const names[25] = {
        QT_TRANSLATE_NOOP("Catalogue", "立即显示"),       QT_TRANSLATE_NOOP("Catalogue", "左移"),
        QT_TRANSLATE_NOOP("Catalogue", "右移"),           QT_TRANSLATE_NOOP("Catalogue", "上移"),
        QT_TRANSLATE_NOOP("Catalogue", "下移"),           QT_TRANSLATE_NOOP("Catalogue", "左填充"),
        QT_TRANSLATE_NOOP("Catalogue", "右填充"),         QT_TRANSLATE_NOOP("Catalogue", "上填充"),
        QT_TRANSLATE_NOOP("Catalogue", "下填充"),         QT_TRANSLATE_NOOP("Catalogue", "从左上角填充"),
        QT_TRANSLATE_NOOP("Catalogue", "从左下角填充"),   QT_TRANSLATE_NOOP("Catalogue", "从右上角填充"),
        QT_TRANSLATE_NOOP("Catalogue", "从右下角填充"),   QT_TRANSLATE_NOOP("Catalogue", "两边向中间填充"),
        QT_TRANSLATE_NOOP("Catalogue", "中间向两边填充"), QT_TRANSLATE_NOOP("Catalogue", "上下向中间填充"),
        QT_TRANSLATE_NOOP("Catalogue", "中间向上下填充"), QT_TRANSLATE_NOOP("Catalogue", "左右交叉填充"),
        QT_TRANSLATE_NOOP("Catalogue", "上下交叉填充"),   QT_TRANSLATE_NOOP("Catalogue", "垂直百叶窗"),
        QT_TRANSLATE_NOOP("Catalogue", "水平百叶窗"),     QT_TRANSLATE_NOOP("Catalogue", "中间向四边填充"),
        QT_TRANSLATE_NOOP("Catalogue", "四边向中间填充"), QT_TRANSLATE_NOOP("Catalogue", "中间向四角填充"),
        QT_TRANSLATE_NOOP("Catalogue", "四角向中间填充")};
    static const char* const categories[4] = {
        QT_TRANSLATE_NOOP("Catalogue", "移动特技"), QT_TRANSLATE_NOOP("Catalogue", "填充特技(一)"),
        QT_TRANSLATE_NOOP("Catalogue", "填充特技(二)"), QT_TRANSLATE_NOOP("Catalogue", "填充特技(三)")};
    static const int sizes[4] = {5, 9, 9, 2};
    c.category_count = 4;
    int first = 0;
    for (int k = 0; k < 4; ++k) {
        c.category_name[k] = QString::fromUtf8(categories[k]);
        c.category_size[k] = sizes[k];
        c.category_first[k] = first;
        for (int i = 0; i < sizes[k]; ++i)
            c.category_effects[k][i] = QString::fromUtf8(names[first + i]);
        first += sizes[k];
    }
    for (int e = 0; e < 25; ++e)
        c.effect_name[e] = QString::fromUtf8(names[e]);
    return c;
}

} // namespace

// The function-local static is built on the first call only, its initialisation is made
// thread-safe by the language, and every later caller shares it.
const tj_name_struct& effectCatalogue() {
    static const tj_name_struct catalogue = makeCatalogue();
    return catalogue;
}

// Numbers 25..49 pass the range check but were never filled by makeCatalogue, so they also return
// an empty string.
QString effectName(int effect) {
    if (effect == kRandomEffect)
        return QStringLiteral(QT_TRANSLATE_NOOP("Catalogue", "随机"));
    if (effect < 0 || effect >= 50)
        return {};
    return effectCatalogue().effect_name[effect];
}

QStringList imageTextEffectList() {
    QStringList out{QStringLiteral(QT_TRANSLATE_NOOP("Catalogue", "随机"))};
    const auto& c = effectCatalogue();
    for (int k = 0; k < c.category_count; ++k)
        for (int i = 0; i < c.category_size[k]; ++i)
            out << c.category_effects[k][i];
    return out;
}

// These two functions are inverses: position 3 gives effect 2, and effect 2 gives position 3. Any
// position at or below 0 means random, and any effect outside 0..24 other than 255 maps to -1.
int imageTextEffectFromListPosition(int position) {
    return position <= 0 ? kRandomEffect : position - 1;
}

int imageTextListPositionFromEffect(int effect) {
    if (effect == kRandomEffect)
        return 0;
    return (effect >= 0 && effect <= 24) ? effect + 1 : -1;
}

// These are entries 1 and 2 of the first category, which starts at 0, so they are effects 1 and 2
// of the catalogue.
QStringList subtitleEffectList() {
    const auto& c = effectCatalogue();
    return {c.category_effects[0][1], c.category_effects[0][2]};
}

QStringList speedList() {
    QStringList out;
    for (int s = 1; s <= 16; ++s) {
        if (s == 1)
            out << QStringLiteral(QT_TRANSLATE_NOOP("Catalogue", "1(最快)"));
        else if (s == 16)
            out << QStringLiteral(QT_TRANSLATE_NOOP("Catalogue", "16(最慢)"));
        else
            out << QString::number(s);
    }
    return out;
}

QString defaultClockLayout() {
    return QStringLiteral("[D1_2_0][D1_3_0][S11][D1_4_0][D1_5_0][S11][D1_6_0][D1_7_0]");
}

// Ten digits, four punctuation marks, seven weekdays, a slash, six date and time units and two
// half-day marks make 30 glyphs. join puts no line feed after the last one.
QString defaultClockGlyphs() {
    QStringList glyphs;
    for (int d = 0; d <= 9; ++d)
        glyphs << QString::number(d);
    glyphs << QStringLiteral("-") << QStringLiteral(":") << QStringLiteral(".") << QStringLiteral(" ")
           << QStringLiteral("星期一") << QStringLiteral("星期二") << QStringLiteral("星期三")
           << QStringLiteral("星期四") << QStringLiteral("星期五") << QStringLiteral("星期六")
           << QStringLiteral("星期日") << QStringLiteral("/") << QStringLiteral("年") << QStringLiteral("月")
           << QStringLiteral("日") << QStringLiteral("时") << QStringLiteral("分") << QStringLiteral("秒")
           << QStringLiteral("上午") << QStringLiteral("下午");
    return glyphs.join(QLatin1Char('\n'));
}

} // namespace ledsmith
