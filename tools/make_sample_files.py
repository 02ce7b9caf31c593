#!/usr/bin/env python3
"""Writes the sample documents and pictures under data/sample/.

Documents are written directly (UTF-8, GBK and hand-made RTF). Pictures are drawn here as pixel
art, saved as PPM frames and converted with ImageMagick's `convert` (which must be installed).

Usage: tools/make_sample_files.py [output folder]   (default: data/sample)
"""

import os
import subprocess
import sys
import tempfile

RED = (255, 0, 0)
GREEN = (0, 255, 0)
YELLOW = (255, 255, 0)
BLACK = (0, 0, 0)

# ---------------------------------------------------------------------------------------------
# Documents

WELCOME_TXT = """欢迎光临本店！
Welcome to our shop!
新品上市，全场八折。
Opening hours: 9:00 - 21:00
"""

NOTICE_TXT = """通知
本店于十月一日至七日照常营业。
Open every day during the holiday.
"""


def rtf_text(s):
    """Plain text to RTF: ASCII as is, everything else as GBK bytes \\'hh."""
    out = []
    for ch in s:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.append("".join("\\'%02x" % b for b in ch.encode("gbk")))
    return "".join(out)


def rtf_unicode(s):
    """Text as \\uN escapes with a one-character fallback, N signed 16-bit as RTF wants."""
    out = []
    for ch in s:
        n = ord(ch)
        out.append("\\u%d?" % (n - 65536 if n > 32767 else n))
    return "".join(out)


RTF_HEAD = (
    "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052"
    "{\\fonttbl{\\f0\\fnil\\fcharset134 " + rtf_text("宋体") + ";}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red255\\green255\\blue0;}\r\n"
    "\\viewkind4\\uc1"
)


def promo_rtf():
    lines = [
        # Centred bold title in red, 16 points.
        "\\pard\\qc\\cf1\\b\\f0\\fs32 " + rtf_text("欢迎光临") + "\\b0\\par\r\n",
        # Yellow Arial, then green Chinese written as Unicode escapes.
        "\\pard\\qc\\cf3\\f1\\fs24 LED SIGN \\cf2\\f0 " + rtf_unicode("新品上市") + "\\par\r\n",
        # Green, with a full-width yuan sign whose code needs a negative \uN.
        "\\pard\\cf2\\fs20 " + rtf_text("全场八折 ") + rtf_unicode("￥") + "99" + rtf_text(" 起") + "\\par\r\n",
        # Left aligned, red, mixed fonts.
        "\\pard\\cf1\\f1\\fs18 Open 9:00-21:00 \\f0 " + rtf_text("营业时间") + "\\par\r\n",
    ]
    return RTF_HEAD + "\r\n" + "".join(lines) + "}\r\n"


def subtitle_rtf():
    line = ("\\pard\\cf1\\f0\\fs24 " + rtf_text("欢迎使用 LED 显示屏") + " \\cf3\\f1 Welcome to our store!\\cf1\\par\r\n")
    return RTF_HEAD + "\r\n" + line + "}\r\n"


# ---------------------------------------------------------------------------------------------
# Pictures

class Image:
    def __init__(self, w, h, fill=BLACK):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def bitmap(self, x, y, rows, c, scale=1):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == "#":
                    self.rect(x + dx * scale, y + dy * scale, scale, scale, c)

    def ppm(self):
        head = b"P6 %d %d 255\n" % (self.w, self.h)
        return head + bytes(v for row in self.px for p in row for v in p)


LETTERS = {
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
}


def logo():
    # Red frame, "LED" in double-size red letters, a row of green dots below.
    img = Image(64, 32)
    for x in range(64):
        img.set(x, 0, RED)
        img.set(x, 31, RED)
    for y in range(32):
        img.set(0, y, RED)
        img.set(63, y, RED)
    for i, ch in enumerate("LED"):
        img.bitmap(9 + i * 18, 5, LETTERS[ch], RED, scale=2)
    for x in range(5, 59, 4):
        img.rect(x, 24, 2, 2, GREEN)
    return [img]


ARROW = [
    "......#.....",
    "......##....",
    "##########..",
    "###########.",
    "##########..",
    "......##....",
    "......#.....",
]


def arrow_frames():
    # An arrow running to the right, 8 pixels per frame, wrapping around.
    frames = []
    for f in range(4):
        img = Image(32, 16)
        for x in range(0, 32, 2):
            img.set(x, 1, GREEN)
            img.set(x, 14, GREEN)
        x0 = f * 8 - 4
        img.bitmap(x0, 4, ARROW, YELLOW if f % 2 else RED)
        img.bitmap(x0 - 32, 4, ARROW, YELLOW if f % 2 else RED)
        frames.append(img)
    return frames


def photo():
    # A sky-to-sunset gradient with a sun and two hills.
    img = Image(96, 48)
    for y in range(48):
        t = y / 47
        c = (int(40 + 215 * t), int(80 + 100 * t), int(200 - 150 * t))
        for x in range(96):
            img.set(x, y, c)
    for y in range(48):
        for x in range(96):
            if (x - 66) ** 2 + (y - 18) ** 2 <= 81:
                img.set(x, y, (255, 230, 60))
            if (x - 24) ** 2 + (y - 64) ** 2 <= 26 ** 2:
                img.set(x, y, (20, 120, 40))
            if (x - 80) ** 2 + (y - 70) ** 2 <= 27 ** 2:
                img.set(x, y, (30, 90, 30))
    return [img]


STAR = [
    "......#......",
    ".....###.....",
    ".....###.....",
    "#############",
    ".###########.",
    "..#########..",
    "...#######...",
    "...###.###...",
    "..###...###..",
    "..##.....##..",
    ".#.........#.",
]


def mark():
    img = Image(32, 32)
    img.bitmap(3, 5, STAR, YELLOW, scale=2)
    return [img]


def write_pictures(out):
    pic = os.path.join(out, "pic")
    os.makedirs(pic, exist_ok=True)
    # (name, frames, options before the frames, options after them)
    jobs = [
        ("logo.png", logo(), [], ["-strip"]),
        ("arrow.gif", arrow_frames(), ["-delay", "20", "-loop", "0"], []),
        ("photo.jpg", photo(), [], ["-strip", "-quality", "85"]),
        ("mark.bmp", mark(), [], ["-type", "TrueColor"]),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        for name, frames, before, after in jobs:
            paths = []
            for i, img in enumerate(frames):
                p = os.path.join(tmp, "%s_%d.ppm" % (name, i))
                with open(p, "wb") as f:
                    f.write(img.ppm())
                paths.append(p)
            target = os.path.join(pic, name)
            if name.endswith(".bmp"):
                target = "BMP3:" + target  # plain 24-bit bitmap
            subprocess.run(["convert"] + before + paths + after + [target], check=True)


def write_documents(out):
    doc = os.path.join(out, "doc")
    os.makedirs(doc, exist_ok=True)
    with open(os.path.join(doc, "欢迎.txt"), "w", encoding="utf-8", newline="\r\n") as f:
        f.write(WELCOME_TXT)
    with open(os.path.join(doc, "notice_gbk.txt"), "w", encoding="gbk", newline="\r\n") as f:
        f.write(NOTICE_TXT)
    with open(os.path.join(doc, "promo.rtf"), "w", encoding="ascii", newline="") as f:
        f.write(promo_rtf())
    with open(os.path.join(doc, "subtitle.rtf"), "w", encoding="ascii", newline="") as f:
        f.write(subtitle_rtf())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "sample")
    write_documents(out)
    write_pictures(out)


if __name__ == "__main__":
    main()
