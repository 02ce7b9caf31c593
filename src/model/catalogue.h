// Fixed vocabularies: the entry-effect catalogue and the clock defaults.
#pragma once

#include <QString>
#include <QStringList>

namespace ledsmith {

constexpr int kRandomEffect = 255;

struct tj_name_struct {
    int category_count = 0;
    int category_size[5] = {};
    int category_first[5] = {};
    QString category_name[5];
    QString category_effects[5][10];
    QString effect_name[50];
};

// The filled catalogue (four categories, effects 0..24).
const tj_name_struct& effectCatalogue();
// Name of an effect number: 0..24 from the catalogue, 255 "随机", anything else empty.
QString effectName(int effect);

// Image-text effect list: "随机" first, then effects 0..24. Position 0 stores 255, k stores k - 1.
QStringList imageTextEffectList();
int imageTextEffectFromListPosition(int position);
int imageTextListPositionFromEffect(int effect);

// Subtitle effect list: "左移" (stores 0) and "右移" (stores 1).
QStringList subtitleEffectList();

// Speeds are stored 0..15 and shown "1(最快)" .. "16(最慢)".
QStringList speedList();

// Clock defaults copied into every new clock window.
QString defaultClockLayout();
QString defaultClockGlyphs(); // 30 entries separated by line feeds

} // namespace ledsmith
