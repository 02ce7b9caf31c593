// The preview player's engine: plays a compiled program as the card would, from the program file
// and its window data files only. It keeps its own play time, moved on explicitly by advance(),
// and reads the wall-clock time for clock and dial windows from a ClockSource.
#pragma once

#include "controller_files/decoder.h"
#include "model/clock_source.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

namespace ledsmith {

// Milliseconds the border pattern takes to move one position at a speed 0 (fastest) .. 15.
int borderStepMs(int speed);

// The picture of the sign turned for a preview mode: 0 as is, 1 rotated 90° clockwise, 2 180°,
// 3 270°; other modes as 0.
QImage rotateForMode(const QImage& image, int mode);

class PlayerEngine {
public:
    // `clock` must outlive the engine.
    explicit PlayerEngine(const ClockSource& clock);

    // Reads a program file (and the data files beside it) or a package. False, with error() set,
    // when it cannot be read or is damaged; the engine then holds no program.
    bool load(const QString& path);
    // Plays an already decoded program (its data in `program.data`). False when the screen has
    // no size.
    bool setProgram(const DecodedProgram& program);
    const QString& error() const { return m_error; }
    bool loaded() const { return m_loaded; }
    const DecodedProgram& program() const { return m_program; }
    QSize screenSize() const { return {m_program.screen_width, m_program.screen_height}; }

    // Play time since the program started.
    void advance(int64_t ms);
    void setElapsed(int64_t ms);
    int64_t elapsedMs() const { return m_elapsed; }

    // The sign at the current play time: screen_width x screen_height, one pixel per LED.
    QImage frame() const;

    // One page of an image-text window: a frame of one of its files, with its entry and stay.
    struct Page {
        int item = 0;
        int frame = 0;
        int effect = 0; // resolved: a random entry has picked its effect
        int stepMs = 0;
        int steps = 0;     // entry steps; 0 for an immediate entry
        int64_t start = 0; // within one round of the window
        int64_t entryMs = 0;
        int64_t holdMs = 0;
    };
    // Pages of record `record` when it is an image-text window, in play order.
    const std::vector<Page>& pages(int record) const;

    // Milliseconds per column of the first item of the subtitle of record `record`; 0 otherwise.
    int subtitleStepMs(int record) const;

private:
    struct ImageTextPlay {
        std::vector<Page> pages;
        std::vector<QImage> images; // unpacked, same index as pages
        int64_t round = 0;
    };
    struct SubtitleItemPlay {
        std::vector<QImage> glyphs; // coloured, one per glyph
        int width = 0;
        bool right = false;
        int stepMs = 1;
        int align = 0;
        int64_t start = 0;
    };
    struct SubtitlePlay {
        std::vector<SubtitleItemPlay> items;
        int64_t period = 0;  // a new round starts while the last one is still leaving
        int64_t crossMs = 0; // the longest any item stays on the window
    };
    struct Window {
        DataKind kind = DataKind::Empty;
        QRect rect;
        int data = -1; // index into m_program.data
        ImageTextPlay imageText;
        SubtitlePlay subtitle;
        std::vector<QImage> clockGlyphs; // masks
        QImage hourMarks;                // masks
        QImage minuteMarks;
    };

    void drawBorder(QImage& out) const;
    void drawImageText(QImage& out, const Window& w) const;
    void drawSubtitle(QImage& out, const Window& w) const;
    void drawClock(QImage& out, const Window& w, const QDateTime& now) const;
    void drawDial(QImage& out, const Window& w, const QDateTime& now) const;

    const ClockSource& m_clock;
    DecodedProgram m_program;
    QString m_error;
    bool m_loaded = false;
    int64_t m_elapsed = 0;
    int m_border = -1; // index into m_program.data
    std::vector<Window> m_windows;
};

} // namespace ledsmith
