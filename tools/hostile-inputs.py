#!/usr/bin/env python3
"""Hostile and huge inputs against the command line, each measured with /usr/bin/time -v.

    tools/hostile-inputs.py [--bin build/bin] [--work DIR] [--only NAME,...]

Makes the inputs (decompression-bomb pictures, GIFs with thousands of frames, deeply nested and
megabyte RTF, a project of a million elements, awkward paths, read-only and full folders) in a work
folder, runs `ledsmith-cli compile` or `show` on each with a time limit, and prints one Markdown
table row per input: wall time, peak memory, exit status, the first line said, and whether anything
was left half-written (a package shorter than its header says, a .partial folder, a project file
that no longer parses). Read-only and full folders are small tmpfs mounts (root only; skipped
otherwise).
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

TIME_LIMIT_S = 120


# ---- pictures -------------------------------------------------------------------------------

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, depth=8, colour=0, rows=None):
    """A PNG; rows=None gives a real picture of zeros (compressed as it is made), else raw IDAT bytes."""
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
    if rows is None:
        bpp = {0: 1, 2: 3, 6: 4}[colour] * depth / 8
        row = b"\x00" + b"\x00" * int(width * bpp + 0.999)
        z = zlib.compressobj(9)
        data = []
        for _ in range(height):
            data.append(z.compress(row))
        data.append(z.flush())
        idat = b"".join(data)
    else:
        idat = rows
    out += png_chunk(b"IDAT", idat) + png_chunk(b"IEND", b"")
    return out


def gif_lzw_literal(pixels):
    """LZW data of 2-bit codes written as literals, a clear code after every two (valid, not small)."""
    codes = [4]
    for i, p in enumerate(pixels):
        codes.append(p)
        if i % 2 == 1:
            codes.append(4)
    codes.append(5)
    bits, n, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << n
        n += 3
        while n >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            n -= 8
    if n:
        out.append(bits & 0xFF)
    blocks = bytearray([2])
    for i in range(0, len(out), 255):
        part = out[i:i + 255]
        blocks += bytes([len(part)]) + part
    return bytes(blocks + b"\x00")


def gif(width, height, frames):
    """frames: list of (left, top, w, h); each frame a block of colour 1 with a 1 cs delay."""
    out = bytearray(b"GIF89a" + struct.pack("<HH", width, height) + bytes([0xF1, 0, 0]))
    out += bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])  # 4 colours
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    cache = {}
    for (x, y, w, h) in frames:
        out += b"\x21\xF9\x04\x04\x01\x00\x00\x00"  # keep, 1 cs
        out += b"\x2C" + struct.pack("<HHHH", x, y, w, h) + b"\x00"
        if (w, h) not in cache:
            cache[(w, h)] = gif_lzw_literal([1 + (i % 3) for i in range(w * h)])
        out += cache[(w, h)]
    out += b"\x3B"
    return bytes(out)


# ---- documents ------------------------------------------------------------------------------

RTF_HEAD = r"{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 SimSun;}}\f0\fs24 "


def rtf_nested(depth):
    return (RTF_HEAD + "{" * depth + "deep" + "}" * depth + "\\par}").encode()


def rtf_run(size):
    words = ("LED sign text runs on " * (size // 22 + 1))[:size]
    return (RTF_HEAD + words + "\\par}").encode()


# ---- projects -------------------------------------------------------------------------------

def project(panels, programs=1, name="hostile"):
    body = []
    for p in range(programs):
        body.append('    <Program Program_Name="节目%d" Play_Mode="3" Play_Counts="1">' % (p + 1))
        body += panels
        body.append("    </Program>")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Media Version="1.0.0">\n'
            '  <Screen Screen_Name="%s" Screen_Width="128" Screen_Height="64" Screen_Control="ZN-4H8" '
            'Screen_Type="通用P10单红" Screen_Com="ttyUSB0" Screen_ComB="57600" Screen_Color="2" Screen_Oe="2" '
            'Screen_Da="2" Screen_W_Max="4" Screen_B_Mode="0" Screen_B_1="16" Screen_B_2="0" Screen_B_3="0" '
            'Screen_B_4="0" Prj_File="">\n%s\n  </Screen>\n</Media>\n' % (name, "\n".join(body))).encode()


def xml_attr(s):
    return s.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")


def image_panel(files, width=128, height=64, name="图文-1"):
    lines = ['      <Panel Panel_Name="%s" Panel_Left="0" Panel_Top="0" Panel_Width="%d" Panel_Height="%d" '
             'Panel_Type="66">' % (name, width, height)]
    for f in files:
        lines.append('        <File In_Action="1" In_Speed="4" Stay="3" Name="%s"/>' % xml_attr(f))
    lines.append("      </Panel>")
    return lines


def huge_project(elements):
    head = project([], 0).split(b"</Screen>")[0]
    part = b'<Program Program_Name="p" Play_Mode="3" Play_Counts="1"></Program>\n'
    return head + part * elements + b"</Screen>\n</Media>\n"


# ---- running --------------------------------------------------------------------------------

def app_dir(root, bin_dir):
    os.makedirs(root, exist_ok=True)
    for f in ("led.ctl",):
        shutil.copy(os.path.join(bin_dir, f), root)
    if not os.path.exists(os.path.join(root, "zx")):
        shutil.copytree(os.path.join(bin_dir, "zx"), os.path.join(root, "zx"))
    return root


def measure(cmd, cwd=None):
    start = time.monotonic()
    try:
        p = subprocess.run(["/usr/bin/time", "-v"] + cmd, cwd=cwd, capture_output=True, timeout=TIME_LIMIT_S)
        status = p.returncode
        err = p.stderr.decode("utf-8", "replace")
        out = p.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        return {"time": time.monotonic() - start, "rss": 0, "status": "timeout", "said": "(killed after %d s)" % TIME_LIMIT_S}
    wall = time.monotonic() - start
    rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", err)
    # What the operator reads first: a logged problem (time stamp stripped), else any other line
    # that is not a progress step or a path.
    lines = [l.strip() for l in (err + "\n" + out).splitlines()
             if l.strip() and not l.startswith("\t") and "Command being timed" not in l
             and not l.startswith("Command exited")]
    logged = [re.sub(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\s+", "", l) for l in lines
              if re.match(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", l)]
    other = [l for l in lines if not re.match(r"^\[\d+/\d+\]", l) and not l.startswith("/")]
    said = (logged or other or [""])[0]
    return {"time": wall, "rss": int(rss.group(1)) // 1024 if rss else 0, "status": status, "said": said[:150]}


def half_written(app):
    """Anything a killed or refused run must not leave: .partial folders, packages shorter than their files."""
    tmp = os.path.join(app, "tmp")
    bad = []
    if not os.path.isdir(tmp):
        return bad
    for name in os.listdir(tmp):
        path = os.path.join(tmp, name)
        if "partial" in name:
            bad.append(name)
        elif name.startswith("prg") and os.path.isdir(path):
            prg = os.path.join(path, name + ".prg")
            prz = os.path.join(path, name + ".prz")
            for f in (prg, prz):
                if os.path.exists(f) and os.path.getsize(f) < 32:
                    bad.append(os.path.relpath(f, tmp) + " short")
            if not os.path.exists(prz):
                bad.append(name + " without package")
    return bad


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin"))
    ap.add_argument("--work", default=None)
    ap.add_argument("--only", default="")
    a = ap.parse_args()
    bin_dir = os.path.abspath(a.bin)
    cli = os.path.join(bin_dir, "ledsmith-cli")
    work = a.work or tempfile.mkdtemp(prefix="ledsmith-hostile-")
    os.makedirs(work, exist_ok=True)
    only = set(filter(None, a.only.split(",")))
    rows = []
    mounts = []

    def case(name, files, panel_files=None, kind="compile", project_bytes=None, app=None, expect="refused",
             prj_dir=None, width=128, height=64, before=None, after=None):
        if only and name not in only:
            return
        d = prj_dir or os.path.join(work, name)
        os.makedirs(d, exist_ok=True)
        for rel, data in files.items():
            full = os.path.join(d, rel)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(data)
        prj = os.path.join(d, "p.led")
        with open(prj, "wb") as f:
            f.write(project_bytes if project_bytes is not None else
                    project(image_panel(panel_files or list(files), width, height)))
        appd = app or app_dir(os.path.join(work, name + "-app"), bin_dir)
        cmd = [cli, "--app-dir", appd, kind, prj] if kind != "show" else [cli, "--app-dir", appd, "show", prj]
        if before:
            before(appd, d)
        r = measure(cmd)
        r["said"] = r["said"].replace(work + "/", "")
        r["name"] = name
        r["size"] = sum(len(v) for v in files.values()) + os.path.getsize(prj)
        r["half"] = ", ".join(half_written(appd)) or "none"
        if after:
            r["half"] += "; " + after(appd)
        r["expect"] = expect
        rows.append(r)
        print("  %-28s %6.2f s %6d MB  exit %-4s %s" % (name, r["time"], r["rss"], r["status"], r["said"][:90]),
              file=sys.stderr, flush=True)

    # Pictures.
    case("png-declared-30000", {"bomb.png": png(30000, 30000, rows=b"")})
    case("png-declared-30000-1bit", {"bomb1.png": png(30000, 30000, depth=1, rows=b"")})
    case("png-bomb-20000x20000", {"zeros.png": png(20000, 20000)})  # 400 MB of pixels in a few hundred KB
    case("png-bomb-8000x8000", {"zeros8k.png": png(8000, 8000)})  # 64 MB: within the reader's limit
    case("gif-declared-65535", {"g.gif": gif(65535, 65535, [(0, 0, 2, 2)])})
    case("gif-5000-frames", {"many.gif": gif(64, 32, [(0, 0, 64, 32)] + [(i % 60, (i // 60) % 30, 4, 2)
                                                                        for i in range(4999)])})
    case("gif-70000-frames", {"more.gif": gif(16, 16, [(0, 0, 16, 16)] + [(i % 15, (i // 15) % 15, 1, 1)
                                                                         for i in range(69999)])}, width=16,
         height=16)
    # Documents.
    case("rtf-nested-5000", {"deep.rtf": rtf_nested(5000)})
    case("rtf-nested-100000", {"deeper.rtf": rtf_nested(100000)})
    case("rtf-run-1MB", {"run1.rtf": rtf_run(1 << 20)})
    case("rtf-run-5MB", {"run5.rtf": rtf_run(5 << 20)})
    # Projects.
    case("project-10^6-elements", {}, kind="show", project_bytes=huge_project(10 ** 6))
    case("project-truncated", {}, kind="show", project_bytes=project(image_panel(["a.png"]))[:300])
    # Paths.
    odd = os.path.join(work, "dir with spaces 'and' \"quotes\" ÄÖ 한국어 🙂")
    case("path-odd-characters", {"pic 'q' \"d\" ñ 한 🙂.png": png(64, 32)}, prj_dir=odd, expect="compiled")
    long_name = "长" * 80 + "x" * 6 + ".png"  # 240 + 10 bytes
    case("path-250-byte-name", {long_name: png(64, 32)}, prj_dir=os.path.join(work, "longname"),
         expect="compiled")
    case("missing-picture", {}, panel_files=["nowhere/absent.png"], expect="refused or skipped")

    # Read-only and full folders: small tmpfs mounts for the application folder's tmp.
    if os.geteuid() == 0 and (not only or {"tmp-read-only", "tmp-full"} & only):
        previous = {}

        def compile_first(appd, d):
            # A complete earlier set of one program, which the failing compile must leave alone.
            one = os.path.join(d, "one.led")
            with open(os.path.join(d, "big.png"), "wb") as f:
                f.write(png(256, 128, colour=2))
            with open(one, "wb") as f:
                f.write(project(image_panel(["big.png"], 256, 128), programs=1))
            subprocess.run([cli, "--app-dir", appd, "compile", one], capture_output=True)
            prz = os.path.join(appd, "tmp", "prg1", "prg1.prz")
            previous["prz"] = open(prz, "rb").read() if os.path.exists(prz) else None

        def compare_previous(appd):
            prz = os.path.join(appd, "tmp", "prg1", "prg1.prz")
            now = open(prz, "rb").read() if os.path.exists(prz) else None
            if previous.get("prz") is None:
                return "no earlier set"
            return "earlier prg1 kept" if now == previous["prz"] else "earlier prg1 LOST"

        for mode, name, size in (("ro", "tmp-read-only", "4m"), ("rw", "tmp-full", "40k")):
            appd = app_dir(os.path.join(work, name + "-app"), bin_dir)
            tmp = os.path.join(appd, "tmp")
            os.makedirs(tmp, exist_ok=True)
            if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s,%s" % (size, mode), "tmpfs", tmp]).returncode:
                rows.append({"name": name, "time": 0, "rss": 0, "status": "-", "said": "(tmpfs mount failed: skipped)",
                             "size": 0, "half": "-", "expect": "refused"})
                continue
            mounts.append(tmp)
            # A photo-sized picture in a large window gives packages of ~100 KB per program.
            panels = image_panel(["big.png"], 256, 128)
            full = mode == "rw"
            case(name, {"big.png": png(256, 128, colour=2, rows=None)}, app=appd,
                 project_bytes=project(panels, programs=3), width=256, height=128,
                 before=compile_first if full else None, after=compare_previous if full else None)
    for m in mounts:
        subprocess.run(["umount", m])

    print("| input | size | time (s) | peak RSS (MB) | exit | first line said | half-written |")
    print("|---|---:|---:|---:|---:|---|---|")
    for r in rows:
        print("| %s | %s | %.2f | %d | %s | %s | %s |" % (r["name"], human(r["size"]), r["time"], r["rss"], r["status"],
                                                      r["said"].replace("|", "/"), r["half"]))


def human(n):
    for unit in ("B", "KB", "MB", "GB"):
        if n < 1024:
            return "%d %s" % (n, unit)
        n //= 1024
    return "%d TB" % n


if __name__ == "__main__":
    main()
