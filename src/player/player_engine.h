// The preview player's engine: plays compiled programs as the card would, from the program file
// and its window data files only. Every picture is a pure function of the play time (and of the
// wall-clock time for clock and dial windows); nothing depends on how the time got there.
//
// How the card plays (docs/playback.md says the same in prose; PlaybackRules holds the numbers so
// that another card model can change them):
//
// | what                    | rule                                                                        |
// |-------------------------|-----------------------------------------------------------------------------|
// | effect step             | one column, row or ring per effectStepMs(speed) = 5 × (speed + 1) ms        |
// | image-text page         | entry steps × step, then stay seconds; stay 0 holds for 10 steps            |
// | image-text round        | every page of every file of the window once, in file and frame order       |
// | random entry            | an effect 0..24 picked per page, the same on every play (seeded)            |
// | first page              | enters onto a dark window; later pages over the page before                 |
// | subtitle                | one strip of every item's glyphs moving one column per step; the step is    |
// |                         | the speed of the item whose column enters; the first item's direction (左移 |
// |                         | / 右移) moves the whole strip; scrolling right puts the first glyph rightmost|
// | subtitle items          | the next item follows `stay` columns (间隔(列)) behind the one before       |
// | 不分段 (v_align 0)       | lines joined; with 停留 > 0 the strip stops each time a line's first column |
// |                         | reaches the far edge                                                        |
// | 分段,居中 (v_align 1)    | each line alone on the window (a window's width of gap before it); it stops |
// |                         | centred (left-aligned when wider than the window) for 停留 seconds          |
// | 分段,间隔 (v_align 2)    | each line alone; it stops left-aligned (at the far edge) for 停留 seconds   |
// | subtitle align          | per glyph: 靠上 y 0, 居中 y = H/2 − h/2, 靠下 y = H − h                      |
// | subtitle rotation       | the glyphs come rotated from the data file; the strip still moves sideways  |
// | subtitle round          | the strip enters and leaves completely (window dark again)                  |
// | border                  | moves one LED along the ring per borderStepMs(speed) = 20 × (speed + 1) ms; |
// |                         | 顺时针 clockwise, 逆时针 anticlockwise, 静止 still; row 0 outermost          |
// | clock, dial             | the wall-clock time; the play time does not move them                      |
// | program round           | the longest round of its image-text and subtitle windows (10 s without any) |
// | 按次数 (play_mode 1)     | play_counts rounds; shorter windows start again meanwhile                   |
// | 按时间(秒) (play_mode 2) | play_counts seconds                                                         |
// | 连续播放 (play_mode 3)   | alone on the sign: endless, each subtitle's head following its tail         |
// |                         | (`stay` columns, a window's width when segmented); with other programs it   |
// |                         | counts play_counts rounds as 按次数                                          |
// | several programs        | in slot order, each from its own start, the whole sequence looping          |
#pragma once

#include "controller_files/decoder.h"
#include "model/clock_source.h"

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace ledsmith {

// Milliseconds the border pattern takes to move one position at a speed 0 (fastest) .. 15.
int borderStepMs(int speed);

// The picture of the sign turned for a preview mode: 0 as is, 1 rotated 90° clockwise, 2 180°,
// 3 270°; other modes as 0.
QImage rotateForMode(const QImage& image, int mode);

// The numbers of the table above. A card model that plays differently overrides them.
class PlaybackRules {
public:
    virtual ~PlaybackRules() = default;
    virtual int effectStepMs(int speed) const;
    virtual int borderStepMs(int speed) const;
    // How long a page stays after its entry.
    virtual int64_t pageHoldMs(int stay, int stepMs) const;
    // The round of a program without image-text or subtitle windows.
    virtual int64_t emptyRoundMs() const { return 10000; }
    // Columns of dark window before a segment of a segmented subtitle.
    virtual int segmentGap(int windowWidth) const { return windowWidth; }

    static const PlaybackRules& standard();
};

enum PlayMode { kPlayByCount = 1, kPlayBySeconds = 2, kPlayContinuous = 3 };

// How long a program plays before the next one: -1 for endless. `alone`: the only program.
int64_t programDurationMs(int play_mode, int play_counts, int64_t roundMs, bool alone);

class PlayerEngine {
public:
    // `clock` and `rules` must outlive the engine.
    explicit PlayerEngine(const ClockSource& clock, const PlaybackRules& rules = PlaybackRules::standard());

    // Reads a program file (and the data files beside it) or a package. False, with error() set,
    // when it cannot be read or is damaged; the engine then holds no program.
    bool load(const QString& path);
    // Plays an already decoded program (its data in `program.data`). `alone`: the only program of
    // the sign, so continuous play runs endlessly. False when the screen has no size.
    bool setProgram(const DecodedProgram& program, bool alone = true);
    const QString& error() const { return m_error; }
    bool loaded() const { return m_loaded; }
    const DecodedProgram& program() const { return m_program; }
    QSize screenSize() const { return {m_program.screen_width, m_program.screen_height}; }

    // One counted round (see the table) and the whole play of the program; -1 when endless.
    int64_t roundMs() const { return m_round; }
    int64_t durationMs() const;

    // The sign at a play time and wall-clock time: screen_width x screen_height, one pixel per LED.
    QImage frameAt(int64_t ms, const QDateTime& now) const;

    // The play time kept by advance() and setElapsed(), and the sign then at the clock's time.
    void advance(int64_t ms);
    void setElapsed(int64_t ms);
    int64_t elapsedMs() const { return m_elapsed; }
    QImage frame() const { return frameAt(m_elapsed, m_clock.now()); }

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
    // The page of the first image-text window at a play time: index into pages(); -1 without one.
    int pageAt(int64_t ms, int* record = nullptr) const;

    // Milliseconds per column of the first item of the subtitle of record `record`; 0 otherwise.
    int subtitleStepMs(int record) const;
    // Columns the subtitle strip of record `record` has moved at a play time (its round restarting
    // at 0 unless the strip loops); -1 when the record is no subtitle.
    int64_t subtitleOffsetAt(int record, int64_t ms) const;

private:
    struct ImageTextPlay {
        std::vector<Page> pages;
        std::vector<QImage> images; // unpacked, same index as pages
        int64_t round = 0;
    };
    struct GlyphPlace {
        int image = 0;
        int x = 0; // strip column of its first column
        int y = 0; // in the window
    };
    struct SubtitlePlay {
        std::vector<QImage> images;
        std::vector<GlyphPlace> places;
        int length = 0; // strip columns
        int period = 0; // looping: a copy every `period` columns; 0: one run at a time
        bool right = false;
        int firstStepMs = 0;
        std::vector<int64_t> arrival; // play time at which the strip has moved o columns
        int64_t runMs = 0;            // one run or one period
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

    // Continuous play alone on the sign: subtitle strips loop head to tail.
    bool loops() const;
    void buildSubtitle(Window& w, const DecodedSubtitle& st) const;
    int64_t stripOffset(const SubtitlePlay& play, int64_t ms) const;
    void drawBorder(QImage& out, int64_t ms) const;
    void drawImageText(QImage& out, const Window& w, int64_t ms) const;
    void drawSubtitle(QImage& out, const Window& w, int64_t ms) const;
    void drawClock(QImage& out, const Window& w, const QDateTime& now) const;
    void drawDial(QImage& out, const Window& w, const QDateTime& now) const;

    const ClockSource& m_clock;
    const PlaybackRules& m_rules;
    DecodedProgram m_program;
    QString m_error;
    bool m_loaded = false;
    bool m_alone = true;
    int64_t m_elapsed = 0;
    int64_t m_round = 0;
    int m_border = -1; // index into m_program.data
    std::vector<Window> m_windows;
};

// What a player window shows: a sign as a function of the play time.
class SignSource {
public:
    virtual ~SignSource() = default;
    virtual QSize signSize() const = 0;
    virtual QImage signAt(int64_t ms) const = 0;
    virtual QString statusAt(int64_t ms) const = 0;
    // Brightness 0..1 the sign shows with.
    virtual double dimAt(int64_t) const { return 1.0; }
    // Asked before each picture: true when the content changed, so play starts again at 0.
    virtual bool refresh() { return false; }
};

// Several programs played one after the other as the card plays its slots, looping. Built from
// a package, a program file, or a folder holding prgK/ folders (or prgK.prz / slotK.prz files).
class PlayerShow : public SignSource {
public:
    explicit PlayerShow(const ClockSource& clock, const PlaybackRules& rules = PlaybackRules::standard());

    bool load(const QString& path);
    // Plays these programs in order (their labels for the status line). False when none plays.
    bool setPrograms(const std::vector<DecodedProgram>& programs, const QStringList& labels = {});
    void clear();
    const QString& error() const { return m_error; }
    int programCount() const { return int(m_programs.size()); }
    const PlayerEngine& engine(int i) const { return *m_programs[size_t(i)]; }
    // The sign's size: the largest screen of the programs.
    QSize screenSize() const { return m_size; }

    // The whole sequence once; -1 when it never ends (a lone continuous program).
    int64_t cycleMs() const { return m_cycle; }

    struct Position {
        int program = -1;   // index; -1 when nothing plays
        int64_t local = 0;  // play time within the program
        int64_t round = 0;  // 0-based counted round of the program
        int64_t rounds = 0; // rounds it plays; 0 when endless or timed
        int page = -1;      // of its first image-text window
        int pages = 0;
    };
    Position positionAt(int64_t ms) const;
    // Wall-clock time: a fixed start (recordings) moving with the play time, else the clock's now.
    void setClockStart(const QDateTime& start) { m_clockStart = start; }
    QDateTime timeAt(int64_t ms) const;
    QImage frameAt(int64_t ms) const;
    // "节目 1/2 节目-1 · 第 1/2 轮 · 页 3/5 · 12.3 s"
    QString statusAt(int64_t ms) const override;

    QSize signSize() const override { return m_size; }
    QImage signAt(int64_t ms) const override { return frameAt(ms); }

private:
    const ClockSource& m_clock;
    const PlaybackRules& m_rules;
    std::vector<std::unique_ptr<PlayerEngine>> m_programs;
    std::vector<int64_t> m_starts; // of each program within the cycle
    QStringList m_labels;
    QSize m_size;
    int64_t m_cycle = 0;
    QDateTime m_clockStart;
    QString m_error;
};

// The program files a path names, in play order: a package or program file itself; in a folder
// its prgK/prgK.prz (else prgK.prg) for K = 1, 2, ..., or its slotK.prz / prgK.prz files.
QStringList programPaths(const QString& path);

} // namespace ledsmith
