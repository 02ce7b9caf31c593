#!/usr/bin/env python3
"""Retakes the screenshots of docs/guide.md from the real editor.

Starts a private X server (Xvfb), runs the editor from a build with its own --app-dir on copies of
the sample project, drives it with xdotool as an operator would and writes cropped, optimised PNGs
into docs/images/.

    python3 tools/take-screenshots.py [--build build/bin] [--out docs/images] [--keep DIR]

Needs: Xvfb, xdotool, ImageMagick (import, convert); optipng is used when present.
    apt-get install xvfb xdotool imagemagick optipng

The clicks are screen positions of the editor laid out on a 1400 x 900 screen with Debian 12's
default Qt style and fonts (DejaVu, WenQuanYi/Noto CJK). When the layout changes, a shot comes out
wrong: look at every picture before committing it, and adjust the positions below.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = (1400, 900)

# Command bar buttons (centre of icon + caption).
BAR = {"new": (23, 55), "program": (153, 55), "subtitle": (202, 55), "imagetext": (242, 55),
       "clock": (284, 55), "dial": (325, 55), "delete": (426, 55), "play": (474, 55),
       "stop": (514, 55), "send": (563, 55), "usb": (604, 55)}
# Tree rows of the sample project, all expanded (x, y of the caption).
ROW_Y = [118, 140, 162, 184, 206, 228, 250, 272, 294]
# The window strip of the attribute panel: 起点X, 起点Y, 宽度, 高度.
STRIP = {"x": (296, 716), "y": (296, 746), "w": (296, 774), "h": (296, 803)}
# The attribute panel, docked at the bottom.
PANEL = (202, 655, 1198, 245)  # x, y, w, h


class Session:
    def __init__(self, build, work, out):
        self.build, self.work, self.out = build, work, out
        self.procs = []
        self.display = None

    # --- processes -------------------------------------------------------------------------
    def start_x(self):
        for n in range(91, 120):
            if not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.display = f":{n}"
        x = subprocess.Popen(["Xvfb", self.display, "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                              "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(x)
        os.environ["DISPLAY"] = self.display
        for _ in range(50):
            if subprocess.run(["xdotool", "getmouselocation"], capture_output=True).returncode == 0:
                return
            time.sleep(0.1)
        sys.exit("take-screenshots: Xvfb did not start")

    def spawn(self, args, **kw):
        p = subprocess.Popen(args, **kw)
        self.procs.append(p)
        return p

    def stop(self, p):
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def close(self):
        for p in reversed(self.procs):
            self.stop(p)

    def app_dir(self, name):
        """A private application folder with the build's data and a fresh copy of the sample."""
        d = os.path.join(self.work, name)
        os.makedirs(d)
        for item in ("led.ctl", "zx", "sample", "icons"):
            src = os.path.join(self.build, item)
            if os.path.isdir(src):
                shutil.copytree(src, os.path.join(d, item))
            elif os.path.exists(src):
                shutil.copy(src, d)
        return d

    def editor(self, app, project=None):
        args = [os.path.join(self.build, "ledsmith"), "--app-dir", app] + ([project] if project else [])
        p = self.spawn(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_window("^LED显示屏节目编辑")
        time.sleep(1.5)
        return p

    # --- X helpers -------------------------------------------------------------------------
    def windows(self, pattern):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                           capture_output=True, text=True)
        return [int(w) for w in r.stdout.split()]

    def wait_window(self, pattern, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            found = self.windows(pattern)
            if found:
                return found[-1]
            time.sleep(0.2)
        self.shot_root("failed.png")
        sys.exit(f"take-screenshots: no window {pattern!r} appeared (screen in failed.png)")

    def wait_gone(self, pattern, timeout=120):
        end = time.time() + timeout
        while time.time() < end and self.windows(pattern):
            time.sleep(0.3)

    def click(self, x, y, pause=0.6, button=1, repeat=1):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(repeat),
                        str(button)], check=True)
        time.sleep(pause)

    def key(self, *keys, pause=0.5):
        # XTEST keys to the focused window: synthetic events sent to one window confuse Qt.
        subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), check=True)
        time.sleep(pause)

    def type(self, text, pause=0.4):
        subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
        time.sleep(pause)

    def focus(self, win):
        subprocess.run(["xdotool", "windowfocus", "--sync", str(win)], check=True)
        time.sleep(0.2)

    def geometry(self, win):
        r = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(win)],
                           capture_output=True, text=True, check=True)
        g = dict(line.split("=", 1) for line in r.stdout.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def move(self, win, x, y):
        subprocess.run(["xdotool", "windowmove", "--sync", str(win), str(x), str(y)], check=False)
        time.sleep(0.3)

    # --- pictures --------------------------------------------------------------------------
    def shot_root(self, name, crop=None, resize=None):
        path = os.path.join(self.out, name)
        raw = os.path.join(self.work, "raw-" + name)
        subprocess.run(["import", "-window", "root", raw], check=True)
        self._finish(raw, path, crop, resize)

    def shot_window(self, win, name, crop=None, resize=None):
        path = os.path.join(self.out, name)
        raw = os.path.join(self.work, "raw-" + name)
        subprocess.run(["import", "-window", str(win), raw], check=True)
        self._finish(raw, path, crop, resize)

    def _finish(self, raw, path, crop, resize):
        args = ["convert", raw]
        if crop:
            x, y, w, h = crop
            args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        if resize:
            args += ["-resize", resize]
        # Few colours keep the files small; the interface has few anyway.
        args += ["-strip", "-colors", "192", "PNG8:" + path]
        subprocess.run(args, check=True)
        if shutil.which("optipng"):
            subprocess.run(["optipng", "-quiet", "-o2", path], check=False)
        print("  wrote", os.path.relpath(path))


def row(n):
    return 105, ROW_Y[n]


def panel_crop(width, height=222):
    x, y, _, _ = PANEL
    return x, y, width, height


def first_project(s):
    """An empty editor: a program with a subtitle, an image-text and a clock window (a new screen
    takes three windows per program until its controller model is confirmed in 屏参设置)."""
    app = s.app_dir("first")
    ed = s.editor(app)
    s.click(*row(0))
    for button in ("program", "subtitle", "imagetext", "clock"):
        s.click(*BAR[button], pause=1.0)
    # New windows all start at the same place; lay them out by numbers, as an operator would.
    layout = {2: (0, 512, 16, 16), 3: (0, 200, 16, 0), 4: (200, 312, 16, 0)}
    for n, (x, w, h, y) in layout.items():
        s.click(*row(n), pause=0.8)
        for field, value in (("x", x), ("w", w), ("h", h), ("y", y)):
            s.click(*STRIP[field], repeat=3, pause=0.2)
            s.key("ctrl+a")
            s.type(str(value))
            s.key("Tab", pause=0.6)
    s.click(*row(4), pause=1.0)
    s.shot_root("first-project.png", crop=(0, 0, SCREEN[0], 420))
    s.stop(ed)


def sample_project(s, stick):
    app = s.app_dir("sample")
    project = os.path.join(app, "sample", "sample.led")

    # The virtual sign: a card on a pseudo-terminal, as wide and high as the sample's screen.
    sim = s.spawn([os.path.join(s.build, "ledsmith-cli"), "--app-dir", app, "simulate-card", "--show",
                   "--width", "256", "--height", "64", "--color", "2"],
                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    port = sim.stdout.readline().strip()
    if not port.startswith("/dev/"):
        sys.exit("take-screenshots: simulate-card printed no port")
    sign = s.wait_window("^虚拟显示屏")
    ed = s.editor(app, project)
    main = s.wait_window("^LED显示屏节目编辑")

    s.shot_root("editor.png")
    s.click(*row(0))
    s.shot_root("panel-screen.png", crop=panel_crop(720, 170))
    s.click(*row(6))
    s.shot_root("panel-program.png", crop=panel_crop(680))
    s.click(*row(2))
    s.shot_root("panel-imagetext.png", crop=panel_crop(1198))

    # The document editor on the first file of the image-text window.
    s.click(600, 739)
    s.click(559, 693, pause=1.5)
    doc = s.wait_window("promo.rtf$")
    s.shot_window(doc, "document-editor.png")
    s.focus(doc)
    s.key("Escape")

    s.click(*row(5))
    s.shot_root("panel-subtitle.png", crop=panel_crop(1000))
    s.click(*row(8))
    s.shot_root("panel-clock.png", crop=panel_crop(800))
    s.click(*row(4))
    s.shot_root("panel-dial.png", crop=panel_crop(650))

    # 预览: the player on the first program.
    s.click(*row(1))
    s.click(*BAR["play"], pause=1.0)
    player = s.wait_window("^预览 - ")
    time.sleep(3.5)
    s.shot_window(player, "player.png")
    s.focus(player)
    s.key("Escape")
    s.wait_gone("^预览 - ", 10)

    # 设置屏参 behind the factory password; the port of the virtual card typed in.
    s.focus(main)
    s.key("alt+s", "p")
    box = s.wait_window("^提示$")
    s.focus(box)
    s.type("907")
    s.key("Return", pause=1.5)
    par = s.wait_window("^屏参设置$")
    px, py, _, _ = s.geometry(par)
    s.click(px + 135, py + 142)
    s.key("ctrl+a")
    s.type(port)
    s.shot_window(par, "screen-parameters.png")
    s.click(px + 61, py + 525, pause=3)  # 发送屏参
    done = s.wait_window("^提示$")
    s.focus(done)
    s.key("Return")
    s.click(px + 119, py + 23)  # 参数回读
    s.click(px + 61, py + 525, pause=7)  # 查找控制卡
    s.click(px + 50, py + 55, pause=2.5)  # the card found
    s.click(px + 147, py + 525, pause=3)  # 获取当前状态
    s.shot_window(par, "read-back.png")
    s.click(px + 697, py + 525, pause=1)  # 关闭
    ask = s.wait_window("^提示$")
    s.focus(ask)
    s.key("Return", pause=1)

    # 发送: every program to the virtual card, in fast mode.
    s.click(*BAR["send"], pause=2)
    send = s.wait_window("^节目发送$")
    sx, sy, _, _ = s.geometry(send)
    s.click(sx + 18, sy + 467)  # 快速模式
    s.click(sx + 422, sy + 497, pause=8)  # 发送选中节目
    s.shot_window(send, "send.png")
    s.click(sx + 509, sy + 497)  # 关闭

    # 亮度调整: fixed level 10, sent.
    s.focus(main)
    s.key("alt+s", "b")
    bright = s.wait_window("^亮度调整$")
    bx, by, _, _ = s.geometry(bright)
    s.click(bx + 441, by + 152)
    s.key(*["Left"] * 6)
    s.shot_window(bright, "brightness.png")
    s.click(bx + 382, by + 276, pause=2)  # 发送
    ok = s.wait_window("^提示$")
    s.focus(ok)
    s.key("Return")
    s.click(bx + 468, by + 276)  # 保存

    # What the virtual sign shows now.
    subprocess.run(["xdotool", "windowraise", str(sign)], check=False)
    time.sleep(3)
    s.shot_window(sign, "virtual-sign.png")
    s.move(sign, 0, 2000)

    # USB: the "led" folder written into a plain folder standing in for the stick.
    s.focus(main)
    s.click(*BAR["usb"], pause=2)
    usb = s.wait_window("^保存节目")
    ux, uy, _, _ = s.geometry(usb)
    s.click(ux + 250, uy + 23)
    s.key("ctrl+a")
    s.type(stick)
    s.click(ux + 17, uy + 80)  # 校正时间
    s.click(ux + 468, uy + 430, pause=2)  # 保存
    fat = s.wait_window("FAT32")
    s.focus(fat)
    s.key("Return", pause=2)
    saved = s.wait_window("^提示$")
    s.focus(saved)
    s.key("Return")
    s.shot_window(usb, "usb-export.png")
    s.focus(usb)
    s.key("Escape")

    s.stop(ed)
    s.stop(sim)

    # A recorded preview, as `ledsmith-cli record` writes it for a customer.
    subprocess.run([os.path.join(s.build, "ledsmith-cli"), "--app-dir", app, "record", project,
                    "--out", os.path.join(s.out, "preview.gif"), "--seconds", "8", "--scale", "2",
                    "--fps", "12", "--time", "2012-03-18T09:05:07"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print("  wrote", os.path.relpath(os.path.join(s.out, "preview.gif")))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(root, "build", "bin"), help="folder with the programs")
    ap.add_argument("--out", default=os.path.join(root, "docs", "images"), help="where the PNGs go")
    ap.add_argument("--keep", help="work in this folder and keep it (application folders, raw shots)")
    a = ap.parse_args()

    missing = [t for t in ("Xvfb", "xdotool", "import", "convert") if not shutil.which(t)]
    if missing:
        sys.exit("take-screenshots: missing " + ", ".join(missing) +
                 "; install with: apt-get install xvfb xdotool imagemagick optipng")
    for prog in ("ledsmith", "ledsmith-cli", "ledsmith-player"):
        if not os.access(os.path.join(a.build, prog), os.X_OK):
            sys.exit(f"take-screenshots: no {prog} in {a.build}; build first (scripts/build.sh)")
    os.makedirs(a.out, exist_ok=True)

    # A fixed folder: its paths show in the pictures, so they stay the same from run to run.
    work = a.keep or os.path.join(tempfile.gettempdir(), f"ledsmith-guide-{os.getuid()}")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # The pictures show the Chinese interface, whoever runs this; C.UTF-8 keeps xdotool's
    # patterns working where no Chinese locale is installed.
    os.environ["LEDSMITH_LANG"] = "zh_CN"
    os.environ["LANG"] = os.environ["LC_ALL"] = "C.UTF-8"
    os.environ["XDG_DATA_HOME"] = os.path.join(work, "xdg-data")
    os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "xdg-config")
    s = Session(os.path.abspath(a.build), work, os.path.abspath(a.out))
    try:
        s.start_x()
        first_project(s)
        stick = os.path.join(work, "stick")
        os.makedirs(stick)
        sample_project(s, stick)
    finally:
        s.close()
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)
    total = sum(os.path.getsize(os.path.join(a.out, f)) for f in os.listdir(a.out))
    print(f"take-screenshots: done, {total // 1024} KiB in {os.path.relpath(a.out)}")


if __name__ == "__main__":
    main()
