/*
 * Makes LED rasters readable on screen: enlargeLeds paints each pixel as a square or round cell,
 * and stripOf lays images side by side on a dark-blue ground.
 */
#include "render/led_view.h"

#include "render/fonts.h"

#include <QPainter>

#include <algorithm>

namespace ledsmith {

QImage enlargeLeds(const QImage& image, int scale, bool dots) {
    if (image.isNull() || scale <= 1)
        return image;
    // Scale is capped at 32; if even that cannot be allocated, the original image is returned.
    scale = std::min(scale, 32);
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    QImage out(src.width() * scale, src.height() * scale, QImage::Format_RGB32);
    if (out.isNull())
        return image;
    out.fill(dots ? QColor(16, 16, 16) : Qt::black);
    QPainter p(&out);
    if (dots)
        p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Dots are inset so neighbours stay apart: scale 10 gives inset 1 and an 8 x 8 ellipse.
    const double inset = dots ? std::max(0.5, scale * 0.1) : 0.0;
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = line[x];
            const bool lit = (c & 0xFFFFFF) != 0;
            const QRectF cell(x * scale + inset, y * scale + inset, scale - 2 * inset, scale - 2 * inset);
            if (!dots) {
                if (lit)
                    p.fillRect(cell, QColor(c));
                continue;
            }
            p.setBrush(lit ? QColor(c) : QColor(48, 48, 48));
            p.drawEllipse(cell);
        }
    }
    return out;
}

QImage stripOf(const std::vector<QImage>& images, int gap) {
    int w = 0, h = 1;
    for (const QImage& i : images) {
        // Each image adds one gap, the last included; h starts at 1, so an empty list gives 1 x 1.
        w += i.width() + gap;
        h = std::max(h, i.height());
    }
    QImage out = ledImage(std::max(1, w), h);
    out.fill(QColor(0, 0, 96));
    QPainter p(&out);
    int x = 0;
    for (const QImage& i : images) {
        // Blacking the full height puts shorter images on black, leaving only gaps blue.
        p.fillRect(x, 0, i.width(), h, Qt::black);
        p.drawImage(x, 0, i);
        x += i.width() + gap;
    }
    return out;
}

} // namespace ledsmith
