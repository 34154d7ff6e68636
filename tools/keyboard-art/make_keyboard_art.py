#!/usr/bin/env python3
"""Draws the keyboard pictures and writes the key positions from one geometry.

The keyboard picture widget paints each key's colour under the background
picture, then copies the part of the hover, checked or pressed picture that
lies inside a key's rectangle over it. So every picture here is drawn at the
widget's size (900 x 300), the overlays show every key in their state, and
positions.xml carries the same rectangles the drawings were made from.

The key colours show through a transparent ring around each keycap in the
background picture: the keys' underglow.

Usage: make_keyboard_art.py [output folder]   (default: uires/keyboard)
"""

import colorsys
import os
import sys
from dataclasses import dataclass
from xml.sax.saxutils import escape, quoteattr

WIDTH, HEIGHT = 900, 300
UNIT = 38  # one key width in pixels
ORIGIN_X, ORIGIN_Y = 22, 36  # top-left corner of the Esc key's cell
EXTENDED = 0x100  # added to the virtual-key code of extended keys

FONT = "DejaVu Sans"


@dataclass
class Key:
    vk: int  # virtual-key code
    name: str  # the key name macros record for it (the tooltip)
    legend: tuple  # one or two legend lines, or a glyph name starting with "@"
    x: float  # cell in key units from the Esc key's top-left corner
    y: float
    w: float = 1.0
    h: float = 1.0
    extended: bool = False

    @property
    def code(self):
        return (self.vk & 0xFF) + (EXTENDED if self.extended else 0)

    def rect(self):
        """The key's area in pixels: its cell less one pixel on every side."""
        left = round(ORIGIN_X + self.x * UNIT) + 1
        top = round(ORIGIN_Y + self.y * UNIT) + 1
        right = round(ORIGIN_X + (self.x + self.w) * UNIT) - 1
        bottom = round(ORIGIN_Y + (self.y + self.h) * UNIT) - 1
        return left, top, right, bottom


def build_layout():
    keys = []

    def row(y, x, items):
        """Places keys left to right from x; an item is (vk, name, legend[, w[, ext]])."""
        for item in items:
            vk, name, legend = item[:3]
            w = item[3] if len(item) > 3 else 1.0
            ext = item[4] if len(item) > 4 else False
            if vk is not None:
                keys.append(Key(vk, name, legend, x, y, w, 1.0, ext))
            x += w

    # Function row, with the gaps of a full-size board.
    row(0, 0, [(0x1B, "Esc", ("Esc",))])
    for group, start in ((range(1, 5), 2), (range(5, 9), 6.5), (range(9, 13), 11)):
        row(0, start, [(0x6F + n, f"F{n}", (f"F{n}",)) for n in group])
    row(0, 15.25, [(0x2C, "PrintScreen", ("PrtSc",), 1, True),
                   (0x91, "ScrollLock", ("ScrLk",)),
                   (0x13, "Pause", ("Pause",))])
    # Media keys above the keypad: six small keys in four units.
    media = [(0xB1, "PrevTrack", "@prev"), (0xB3, "PlayPause", "@play"),
             (0xB0, "NextTrack", "@next"), (0xAD, "Mute", "@mute"),
             (0xAE, "VolumeDown", "@voldown"), (0xAF, "VolumeUp", "@volup")]
    for i, (vk, name, glyph) in enumerate(media):
        keys.append(Key(vk, name, (glyph,), 18.5 + i * 4 / 6, 0, 4 / 6, 1.0, True))

    # Number row.
    shifted = "!@#$%^&*()"
    digits = "1234567890"
    row(1.5, 0, [(0xC0, "~", ("~", "`"))] +
        [(ord(d), d, (s, d)) for s, d in zip(shifted, digits)] +
        [(0xBD, "-", ("_", "-")), (0xBB, "=", ("+", "=")),
         (0x08, "Backspace", ("Backspace",), 2)])
    # Letter rows.
    row(2.5, 0, [(0x09, "Tab", ("Tab",), 1.5)] +
        [(ord(c), c, (c,)) for c in "QWERTYUIOP"] +
        [(0xDB, "[", ("{", "[")), (0xDD, "]", ("}", "]")), (0xDC, "\\", ("|", "\\"), 1.5)])
    row(3.5, 0, [(0x14, "CapsLock", ("Caps Lock",), 1.75)] +
        [(ord(c), c, (c,)) for c in "ASDFGHJKL"] +
        [(0xBA, ";", (":", ";")), (0xDE, "\u2018", ("\"", "'")), (0x0D, "Enter", ("Enter",), 2.25)])
    # The left Shift is shortened for the extra ISO key between it and Z.
    row(4.5, 0, [(0xA0, "ShiftLeft", ("Shift",), 1.25), (0xE2, "<>", ("<", ">"))] +
        [(ord(c), c, (c,)) for c in "ZXCVBNM"] +
        [(0xBC, ",", ("<", ",")), (0xBE, ".", (">", ".")), (0xBF, "/", ("?", "/")),
         (0xA1, "ShiftRight", ("Shift",), 2.75)])
    row(5.5, 0, [(0xA2, "CtrlLeft", ("Ctrl",), 1.25), (0x5B, "WinLeft", ("Win",), 1.25, True),
                 (0xA4, "AltLeft", ("Alt",), 1.25), (0x20, "SpaceBar", ("",), 6.25),
                 (0xA5, "AltRight", ("Alt",), 1.25, True), (0x5C, "WinRight", ("Win",), 1.25, True),
                 (0x5D, "App", ("@menu",), 1.25, True), (0xA3, "CtrlRight", ("Ctrl",), 1.25, True)])

    # Navigation block and arrows.
    row(1.5, 15.25, [(0x2D, "Insert", ("Insert",), 1, True), (0x24, "Home", ("Home",), 1, True),
                     (0x21, "PageUp", ("PgUp",), 1, True)])
    row(2.5, 15.25, [(0x2E, "Delete", ("Delete",), 1, True), (0x23, "End", ("End",), 1, True),
                     (0x22, "PageDown", ("PgDn",), 1, True)])
    row(4.5, 16.25, [(0x26, "ArrowUp", ("@up",), 1, True)])
    row(5.5, 15.25, [(0x25, "ArrowLeft", ("@left",), 1, True),
                     (0x28, "ArrowDown", ("@down",), 1, True),
                     (0x27, "ArrowRight", ("@right",), 1, True)])

    # Keypad.
    row(1.5, 18.5, [(0x90, "NumLock", ("Num",), 1, True), (0x6F, "Pad /", ("/",), 1, True),
                    (0x6A, "Pad *", ("*",)), (0x6D, "Pad -", ("-",))])
    row(2.5, 18.5, [(0x67, "Pad 7", ("7",)), (0x68, "Pad 8", ("8",)), (0x69, "Pad 9", ("9",))])
    keys.append(Key(0x6B, "Pad +", ("+",), 21.5, 2.5, 1, 2))
    row(3.5, 18.5, [(0x64, "Pad 4", ("4",)), (0x65, "Pad 5", ("5",)), (0x66, "Pad 6", ("6",))])
    row(4.5, 18.5, [(0x61, "Pad 1", ("1",)), (0x62, "Pad 2", ("2",)), (0x63, "Pad 3", ("3",))])
    keys.append(Key(0x0D, "Pad Enter", ("Enter",), 21.5, 4.5, 1, 2, True))
    row(5.5, 18.5, [(0x60, "Pad 0", ("0",), 2), (0x6E, "Pad .", (".",))])
    return keys


# ---------------------------------------------------------------- colours


def underglow(key):
    """A rainbow across the board, as the lighting's wave effect shows it."""
    left, top, right, bottom = key.rect()
    cx = (left + right) / 2
    cy = (top + bottom) / 2
    hue = ((cx - ORIGIN_X) / (WIDTH - 2 * ORIGIN_X) * 0.83 + cy / HEIGHT * 0.06) % 1.0
    r, g, b = colorsys.hsv_to_rgb(hue, 0.85, 1.0)
    return "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255))


# One keycap look per picture: skirt gradient, top face gradient, legend
# colour, an outline of the top face, and how far the top face sinks.
STYLES = {
    "normal": dict(skirt=("#3a3f48", "#23272d"), face=("#4b515b", "#3c414a"),
                   legend="#e9edf3", outline=None, sink=0, edge="#5d6470"),
    "floating": dict(skirt=("#555d6b", "#343a44"), face=("#6e7786", "#59616e"),
                     legend="#ffffff", outline="#ffffff", sink=0, edge="#9aa3b3"),
    "checked": dict(skirt=("#1d8fb0", "#0f5870"), face=("#3fd0f0", "#1ea6cc"),
                    legend="#06222c", outline="#c8f4ff", sink=0, edge="#8be6fb"),
    "pressed": dict(skirt=("#2b2f36", "#1d2025"), face=("#353a42", "#2e323a"),
                    legend="#c3c9d2", outline=None, sink=2, edge="#454b55"),
}

RING = 3  # width of the underglow ring between the key's area and its cap
HOLE_RADIUS = 5
CAP_RADIUS = 4


# ---------------------------------------------------------------- drawing


def rounded_rect_path(x0, y0, x1, y1, r):
    """A closed rounded rectangle, clockwise, for one sub-path of a cut-out."""
    return (f"M{x0 + r},{y0} H{x1 - r} A{r},{r} 0 0 1 {x1},{y0 + r} V{y1 - r} "
            f"A{r},{r} 0 0 1 {x1 - r},{y1} H{x0 + r} A{r},{r} 0 0 1 {x0},{y1 - r} "
            f"V{y0 + r} A{r},{r} 0 0 1 {x0 + r},{y0} Z")


def glyph(name, cx, cy, colour):
    """Legend symbols drawn as shapes, so they do not depend on a font."""
    fill = f'fill="{colour}"'
    if name in ("@up", "@down", "@left", "@right"):
        points = {
            "@up": [(0, -4), (4.5, 3), (-4.5, 3)],
            "@down": [(0, 4), (4.5, -3), (-4.5, -3)],
            "@left": [(-4, 0), (3, -4.5), (3, 4.5)],
            "@right": [(4, 0), (-3, -4.5), (-3, 4.5)],
        }[name]
        pts = " ".join(f"{cx + dx:.1f},{cy + dy:.1f}" for dx, dy in points)
        return f'<polygon points="{pts}" {fill}/>'
    if name == "@menu":
        parts = [f'<rect x="{cx - 6}" y="{cy - 5}" width="12" height="10" rx="1.5" fill="none" '
                 f'stroke="{colour}" stroke-width="1.2"/>']
        for dy in (-2, 0.5, 3):
            parts.append(f'<rect x="{cx - 3.5}" y="{cy + dy - 0.6}" width="7" height="1.2" {fill}/>')
        return "".join(parts)
    if name == "@play":
        return (f'<polygon points="{cx - 5},{cy - 4} {cx + 0.5},{cy} {cx - 5},{cy + 4}" {fill}/>'
                f'<rect x="{cx + 1.5}" y="{cy - 4}" width="1.6" height="8" {fill}/>'
                f'<rect x="{cx + 4}" y="{cy - 4}" width="1.6" height="8" {fill}/>')
    if name in ("@prev", "@next"):
        s = -1 if name == "@prev" else 1
        return (f'<polygon points="{cx - 4 * s},{cy - 4} {cx + 2 * s},{cy} {cx - 4 * s},{cy + 4}" '
                f'{fill}/><rect x="{cx + (2.5 if s > 0 else -4.1)}" y="{cy - 4}" width="1.6" '
                f'height="8" {fill}/>')
    if name in ("@mute", "@voldown", "@volup"):
        sx = cx - 3
        speaker = (f'<polygon points="{sx - 3.5},{cy - 1.8} {sx - 1.5},{cy - 1.8} {sx + 1.5},{cy - 4.5} '
                   f'{sx + 1.5},{cy + 4.5} {sx - 1.5},{cy + 1.8} {sx - 3.5},{cy + 1.8}" {fill}/>')
        mark_x = sx + 5.5
        if name == "@mute":
            mark = (f'<path d="M{mark_x - 2},{cy - 2} L{mark_x + 2},{cy + 2} M{mark_x + 2},{cy - 2} '
                    f'L{mark_x - 2},{cy + 2}" stroke="{colour}" stroke-width="1.3" fill="none" '
                    f'stroke-linecap="round"/>')
        else:
            mark = f'<rect x="{mark_x - 2.2}" y="{cy - 0.65}" width="4.4" height="1.3" {fill}/>'
            if name == "@volup":
                mark += f'<rect x="{mark_x - 0.65}" y="{cy - 2.2}" width="1.3" height="4.4" {fill}/>'
        return speaker + mark
    raise ValueError(f"unknown glyph {name}")


def text(x, y, content, size, colour, anchor="middle", weight="normal"):
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-family="{FONT}" font-size="{size}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{colour}">{escape(content)}</text>')


def legend(key, fx0, fy0, fx1, fy1, colour):
    cx = (fx0 + fx1) / 2
    cy = (fy0 + fy1) / 2
    lines = [line for line in key.legend if line]
    if not lines:
        return ""
    if len(lines) == 1 and len(lines[0]) > 1 and lines[0].startswith("@"):
        return glyph(lines[0], cx, cy, colour)
    if len(lines) == 2:  # shifted symbol above, plain one below
        return (text(cx, cy - 1.5, lines[0], 8.5, colour) +
                text(cx, cy + 9, lines[1], 8.5, colour))
    label = lines[0]
    if len(label) == 1:
        return text(cx, cy + 4, label, 11.5, colour, weight="bold")
    size = 8.5 if len(label) <= 3 else 7.5
    if fx1 - fx0 > 44 and len(label) > 3:  # wide modifier keys read from the left
        return text(fx0 + 5, cy + 3, label, 8, colour, anchor="start")
    return text(cx, cy + size * 0.36, label, size, colour)


def keycap(key, style, ident):
    """One keycap inside the key's area, leaving the underglow ring around it."""
    s = STYLES[style]
    left, top, right, bottom = key.rect()
    x0, y0, x1, y1 = left + RING, top + RING, right - RING, bottom - RING
    sink = s["sink"]
    # The top face sits higher than the skirt's middle: more skirt shows below.
    fx0, fy0, fx1, fy1 = x0 + 3, y0 + 2 + sink, x1 - 3, y1 - 5 + sink
    out = [
        f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{CAP_RADIUS}" '
        f'fill="url(#skirt-{ident})"/>',
        f'<rect x="{fx0}" y="{fy0}" width="{fx1 - fx0}" height="{fy1 - fy0}" rx="3" '
        f'fill="url(#face-{ident})"/>',
        # A thin light edge along the top of the face catches the light.
        f'<rect x="{fx0 + 2}" y="{fy0}" width="{fx1 - fx0 - 4}" height="1" fill="{s["edge"]}" '
        f'fill-opacity="0.7"/>',
    ]
    if s["outline"]:
        out.append(f'<rect x="{fx0 + 0.5}" y="{fy0 + 0.5}" width="{fx1 - fx0 - 1}" '
                   f'height="{fy1 - fy0 - 1}" rx="2.5" fill="none" stroke="{s["outline"]}" '
                   f'stroke-opacity="0.55" stroke-width="1"/>')
    if style == "checked":  # a dot marks a key that has a function of its own
        out.append(f'<circle cx="{fx1 - 4}" cy="{fy0 + 4}" r="1.8" fill="#ffffff"/>')
    out.append(legend(key, fx0, fy0, fx1, fy1, s["legend"]))
    return "".join(out)


def gradients(style, ident):
    s = STYLES[style]
    return (f'<linearGradient id="skirt-{ident}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{s["skirt"][0]}"/>'
            f'<stop offset="1" stop-color="{s["skirt"][1]}"/></linearGradient>'
            f'<linearGradient id="face-{ident}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{s["face"][0]}"/>'
            f'<stop offset="1" stop-color="{s["face"][1]}"/></linearGradient>')


def case(keys):
    """The case and plate, with a hole around every key for its underglow."""
    holes = " ".join(rounded_rect_path(*k.rect(), HOLE_RADIUS) for k in keys)
    outline = rounded_rect_path(4, 4, WIDTH - 4, HEIGHT - 4, 16)
    # Where the lock lights and the logo sit, in the top border.
    leds = []
    for i, label in enumerate(("1", "A", "S")):
        x = ORIGIN_X + 18.5 * UNIT + 18 + i * 30
        leds.append(f'<circle cx="{x}" cy="19" r="3" fill="#16191d" stroke="#4c535e" '
                    f'stroke-width="0.8"/>'
                    f'<circle cx="{x}" cy="19" r="1.6" fill="#38ff9c" fill-opacity="0.25"/>'
                    + text(x + 9, 22, label, 7.5, "#7d8694"))
    return "".join([
        '<defs>',
        '<linearGradient id="case" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#343943"/><stop offset="0.5" stop-color="#262a31"/>'
        '<stop offset="1" stop-color="#1b1e23"/></linearGradient>',
        '<linearGradient id="sidelight" x1="0" y1="0" x2="1" y2="0">' +
        "".join(f'<stop offset="{i / 6:.3f}" stop-color="{c}"/>' for i, c in enumerate(
            ("#ff3b5c", "#ffb020", "#7dff3a", "#20e0ff", "#4060ff", "#c040ff", "#ff3b9c"))) +
        '</linearGradient>',
        '</defs>',
        # Soft shadow under the case; the key holes stay clear so the glow is undimmed.
        f'<path d="{rounded_rect_path(6, 8, WIDTH - 6, HEIGHT - 2, 18)} {holes}" fill="#000000" '
        f'fill-opacity="0.35" fill-rule="evenodd"/>',
        f'<path d="{outline} {holes}" fill="url(#case)" fill-rule="evenodd"/>',
        # Bevel highlight on the top edge and a darker lip at the bottom.
        f'<path d="M20,4.5 H{WIDTH - 20}" stroke="#6a7280" stroke-width="1" stroke-opacity="0.8"/>',
        f'<rect x="4.5" y="4.5" width="{WIDTH - 9}" height="{HEIGHT - 9}" rx="15.5" fill="none" '
        f'stroke="#0c0d10" stroke-width="1"/>',
        # The side light along the front edge.
        f'<rect x="40" y="{HEIGHT - 9}" width="{WIDTH - 80}" height="2.5" rx="1.25" '
        f'fill="url(#sidelight)" fill-opacity="0.85"/>',
        text(ORIGIN_X + 2, 23, "KEYLUME", 11, "#9aa3b2", anchor="start", weight="bold"),
        *leds,
    ])


def svg(keys, style):
    ident = style
    body = []
    if style == "normal":
        body.append(case(keys))
    body.append(f"<defs>{gradients(style, ident)}</defs>")
    body.extend(keycap(k, style, ident) for k in keys)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">\n'
            + "\n".join(body) + "\n</svg>\n")


def positions(keys):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- Generated by tools/keyboard-art/make_keyboard_art.py; key areas of the "
             f"{WIDTH}x{HEIGHT} keyboard pictures. id: key code (virtual key, plus 256 for "
             f"extended keys); va: virtual key. -->",
             "<positions>"]
    for k in keys:
        left, top, right, bottom = k.rect()
        lines.append(f'\t<key id="{k.code}" va="{k.vk}" name={quoteattr(k.name)} '
                     f'color="{underglow(k)}" rect="{left}, {top}, {right - left}, {bottom - top}"/>')
    lines.append("</positions>")
    return "\n".join(lines) + "\n"


def check(keys):
    codes = [k.code for k in keys]
    assert len(codes) == len(set(codes)), "duplicate key code"
    areas = [k.rect() for k in keys]
    for i, a in enumerate(areas):
        assert 0 <= a[0] < a[2] <= WIDTH and 0 <= a[1] < a[3] <= HEIGHT, keys[i].name
        for j in range(i):
            b = areas[j]
            overlap = a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
            assert not overlap, f"{keys[i].name} overlaps {keys[j].name}"


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "uires", "keyboard")
    os.makedirs(out, exist_ok=True)
    keys = build_layout()
    check(keys)
    files = {f"keyboard_{style}.svg": svg(keys, style) for style in STYLES}
    files["positions.xml"] = positions(keys)
    for name, content in files.items():
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(content)
    print(f"{len(keys)} keys written to {out}")


if __name__ == "__main__":
    main()
