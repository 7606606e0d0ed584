#!/usr/bin/env python3
"""Draws the bundle's icons and writes them as PNG files beside this script.

    python3 resources/images/make_images.py

strip152.png and strip151.png hold the command icons, 16 x 15 pixels each,
side by side, on magenta (the transparent colour), in the order that
src/ui/shell/MenuIcons.cpp gives them their commands.  window-101.png (a
file comparison), window-103.png (a folder comparison) and window-111.png
(the display page of the options) are 16 x 16 with transparency;
marker150.png marks the fixed-pitch faces of the font list, 15 x 12 on white,
its transparent colour.  (The program's own icon is
desktop/icons/lorrimax.svg, whose PNG sizes the bundle takes.)  Only the
standard library is needed; the PNG files are committed, so the build never
runs this.  image-NNN.png are the other
images by resource id, with transparency where their mask was.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MAGENTA = (255, 0, 255, 255)
CLEAR = (0, 0, 0, 0)

INK = (40, 40, 48, 255)
WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 244, 255)
GREY = (128, 128, 128, 255)
LIGHT = (200, 200, 200, 255)
BLUE = (32, 96, 192, 255)
SKY = (120, 170, 230, 255)
RED = (200, 40, 40, 255)
GREEN = (32, 150, 64, 255)
LEFT = (150, 200, 150, 255)    # the left side's colour, darker
RIGHT = (166, 202, 240, 255)   # the right side's colour
CHANGE = (240, 200, 120, 255)
FOLDER = (226, 178, 64, 255)
FOLDER_DARK = (170, 120, 30, 255)
GOLD = (240, 200, 40, 255)


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def art(self, x0, y0, rows, palette):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch in palette:
                    self.put(x0 + dx, y0 + dy, palette[ch])


def document(c, x0, y0, x1, y1, bars=None):
    """A page with text lines (bars: the colours of the lines, in turn)."""
    c.fill(x0, y0, x1, y1, PAPER)
    c.frame(x0, y0, x1, y1, INK)
    y = y0 + 3
    index = 0
    while y < y1 - 1:
        colour = bars[index % len(bars)] if bars else GREY
        c.line(x0 + 2, y, x1 - 2, y, colour)
        y += 2
        index += 1


def folder(c, x0, y0, x1, y1):
    c.fill(x0, y0 + 2, x1, y1, FOLDER)
    c.frame(x0, y0 + 2, x1, y1, FOLDER_DARK)
    c.fill(x0, y0, x0 + (x1 - x0) // 2, y0 + 2, FOLDER)
    c.frame(x0, y0, x0 + (x1 - x0) // 2, y0 + 2, FOLDER_DARK)
    c.line(x0 + 1, y0 + 4, x1 - 1, y0 + 4, GOLD)


def arrow(c, x, y, direction, colour, length=7, head=3):
    """A straight arrow whose tip is at (x, y)."""
    dx, dy = {'left': (1, 0), 'right': (-1, 0), 'up': (0, 1), 'down': (0, -1)}[direction]
    c.line(x, y, x + dx * (length - 1), y + dy * (length - 1), colour)
    for i in range(1, head + 1):
        if dx:
            c.line(x + dx * i, y - i, x + dx * i, y + i, colour)
        else:
            c.line(x - i, y + dy * i, x + i, y + dy * i, colour)


def thick_arrow(c, x, y, direction, colour, length=8):
    arrow(c, x, y, direction, colour, length, 3)
    if direction in ('left', 'right'):
        arrow(c, x, y + 1, direction, colour, length, 0)
        arrow(c, x, y - 1, direction, colour, length, 0)
    else:
        arrow(c, x + 1, y, direction, colour, length, 0)
        arrow(c, x - 1, y, direction, colour, length, 0)


def floppy(c, x0, y0, size=12):
    x1, y1 = x0 + size, y0 + size
    c.fill(x0, y0, x1, y1, BLUE)
    c.frame(x0, y0, x1, y1, INK)
    c.fill(x0 + 3, y0 + 1, x1 - 3, y0 + 4, WHITE)
    c.fill(x1 - 5, y0 + 2, x1 - 4, y0 + 3, GREY)
    c.fill(x0 + 2, y0 + 7, x1 - 2, y1 - 1, PAPER)
    c.line(x0 + 3, y0 + 9, x1 - 3, y0 + 9, GREY)


def magnifier(c, x, y):
    c.art(x, y, [
        " kkk  ",
        "kcwck ",
        "kwcck ",
        "kccck ",
        " kkkk ",
        "    kk",
        "     kk",
    ], {'k': INK, 'c': SKY, 'w': WHITE})


def cross(c, x, y, size, colour):
    for i in range(size):
        c.put(x + i, y + i, colour)
        c.put(x + i + 1, y + i, colour)
        c.put(x + size - 1 - i, y + i, colour)
        c.put(x + size - i, y + i, colour)


def window(c, x0, y0, x1, y1, title=BLUE):
    c.fill(x0, y0, x1, y1, WHITE)
    c.frame(x0, y0, x1, y1, INK)
    c.fill(x0 + 1, y0 + 1, x1 - 1, y0 + 2, title)


def curved(c, direction):
    """Undo (left) or redo (right): a hook arrow."""
    rows = [
        "   b           ",
        "  bb           ",
        " bbbbbbbb      ",
        "bbbbbbbbbbb    ",
        " bbbbbbbbbbb   ",
        "  bb      bbb  ",
        "   b       bb  ",
        "           bb  ",
        "          bbb  ",
        "         bbb   ",
        "       bbbb    ",
    ]
    if direction == 'right':
        rows = [row[::-1] for row in rows]
    return rows


def circle(c, cx, cy, r, colour, fill=None):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if fill and d <= r * r:
                c.put(x, y, fill)
            if r * r - r <= d <= r * r + r:
                c.put(x, y, colour)


def glyph(c, x, y, rows, colour):
    c.art(x, y, rows, {'#': colour})


QUESTION = ["###", "  #", " # ", "   ", " # "]
INFO = ["#", " ", "#", "#", "#"]


# ---- The command icons (16 x 15), by command id

def icon_new_file(c):
    document(c, 1, 1, 8, 12, [LEFT])
    document(c, 6, 2, 13, 13, [RIGHT])
    c.art(11, 0, ["  g  ", " ggg ", "ggggg", " ggg ", "  g  "], {'g': GOLD})


def icon_new_folder(c):
    folder(c, 0, 2, 9, 10)
    folder(c, 5, 5, 14, 13)
    c.art(11, 0, ["  g  ", " ggg ", "ggggg", " ggg ", "  g  "], {'g': GOLD})


def icon_open_row(c):
    document(c, 3, 1, 12, 13, [LEFT, RIGHT, CHANGE])
    arrow(c, 14, 7, 'right', GREEN, 6)


def icon_compare_folders(c):
    folder(c, 0, 1, 8, 8)
    folder(c, 7, 6, 15, 13)
    arrow(c, 9, 3, 'right', GREEN, 4, 2)


def icon_browse_file(c):
    document(c, 2, 1, 11, 13)
    for x in (6, 9, 12):
        c.fill(x, 12, x + 1, 13, INK)


def icon_browse_folder(c):
    folder(c, 1, 2, 14, 11)
    for x in (6, 9, 12):
        c.fill(x, 12, x + 1, 13, INK)


def icon_save(c):
    floppy(c, 1, 1)


def icon_save_as(c):
    floppy(c, 0, 0, 11)
    c.line(8, 13, 14, 7, RED)
    c.line(9, 13, 15, 7, RED)
    c.put(8, 14, INK)


def icon_save_all(c):
    floppy(c, 3, 0, 11)
    floppy(c, 0, 3, 11)


def icon_compare(c):
    document(c, 0, 1, 6, 13, [LEFT])
    document(c, 9, 1, 15, 13, [RIGHT])
    c.line(7, 6, 8, 6, INK)
    c.line(7, 8, 8, 8, INK)


def icon_undo(c):
    c.art(0, 2, curved(c, 'left'), {'b': BLUE})


def icon_redo(c):
    c.art(1, 2, curved(c, 'right'), {'b': BLUE})


def icon_previous(c):
    c.fill(2, 1, 13, 2, INK)
    thick_arrow(c, 7, 4, 'up', BLUE, 10)


def icon_next(c):
    c.fill(2, 12, 13, 13, INK)
    thick_arrow(c, 7, 10, 'down', BLUE, 10)


def icon_copy_line_left(c):
    c.fill(10, 3, 15, 11, RIGHT)
    c.frame(10, 3, 15, 11, INK)
    arrow(c, 1, 7, 'left', GREEN, 9)


def icon_copy_line_right(c):
    c.fill(0, 3, 5, 11, LEFT)
    c.frame(0, 3, 5, 11, INK)
    arrow(c, 14, 7, 'right', GREEN, 9)


def icon_copy_block_left(c):
    thick_arrow(c, 1, 4, 'left', GREEN, 12)
    thick_arrow(c, 1, 10, 'left', GREEN, 12)


def icon_copy_block_right(c):
    thick_arrow(c, 14, 4, 'right', GREEN, 12)
    thick_arrow(c, 14, 10, 'right', GREEN, 12)


def icon_replace_left(c):
    document(c, 0, 1, 8, 13, [LEFT])
    thick_arrow(c, 9, 7, 'left', GREEN, 7)


def icon_replace_right(c):
    document(c, 7, 1, 15, 13, [RIGHT])
    thick_arrow(c, 6, 7, 'right', GREEN, 7)


def icon_delete_line(c):
    c.fill(1, 6, 14, 8, LIGHT)
    c.frame(1, 6, 14, 8, GREY)
    cross(c, 4, 3, 8, RED)


def icon_delete_block(c):
    for y in (2, 6, 10):
        c.fill(1, y, 14, y + 2, LIGHT)
        c.frame(1, y, 14, y + 2, GREY)
    cross(c, 2, 1, 11, RED)


def icon_swap(c):
    arrow(c, 15, 4, 'right', BLUE, 14)
    arrow(c, 0, 10, 'left', GREEN, 14)


def icon_options(c):
    for x, knob in ((3, 4), (8, 10), (13, 6)):
        c.line(x, 1, x, 13, GREY)
        c.fill(x - 1, knob - 1, x + 1, knob + 1, BLUE)
        c.frame(x - 1, knob - 1, x + 1, knob + 1, INK)


def icon_cascade(c):
    window(c, 0, 0, 9, 7)
    window(c, 3, 3, 12, 10)
    window(c, 6, 6, 15, 13)


def icon_tile_horizontally(c):
    window(c, 0, 0, 15, 6)
    window(c, 0, 7, 15, 13)


def icon_tile_vertically(c):
    window(c, 0, 0, 7, 13)
    window(c, 8, 0, 15, 13)


def icon_clipboard_line(c):
    document(c, 0, 0, 9, 10)
    document(c, 5, 3, 14, 13, [CHANGE])


def icon_clipboard_block(c):
    c.fill(1, 2, 13, 14, FOLDER)
    c.frame(1, 2, 13, 14, FOLDER_DARK)
    c.fill(4, 0, 10, 3, GREY)
    c.frame(4, 0, 10, 3, INK)
    c.fill(3, 5, 11, 12, PAPER)
    for y in (6, 8, 10):
        c.line(4, y, 10, y, CHANGE)


def icon_print(c):
    c.fill(3, 0, 12, 5, PAPER)
    c.frame(3, 0, 12, 5, INK)
    c.fill(0, 5, 15, 11, LIGHT)
    c.frame(0, 5, 15, 11, INK)
    c.put(13, 7, GREEN)
    c.fill(3, 9, 12, 14, PAPER)
    c.frame(3, 9, 12, 14, INK)
    c.line(5, 11, 10, 11, GREY)


def icon_print_preview(c):
    document(c, 0, 0, 10, 13)
    magnifier(c, 8, 7)


def icon_open_with(c):
    window(c, 0, 3, 11, 14)
    arrow(c, 15, 0, 'up', GREEN, 1, 0)
    c.line(7, 8, 14, 1, GREEN)
    c.line(10, 1, 14, 1, GREEN)
    c.line(14, 1, 14, 5, GREEN)


def icon_insert_line(c):
    for y in (2, 10):
        c.fill(1, y, 10, y + 2, LIGHT)
        c.frame(1, y, 10, y + 2, GREY)
    c.frame(1, 6, 10, 8, INK)
    c.fill(11, 6, 15, 8, GREEN)
    c.fill(12, 5, 14, 9, GREEN)
    c.line(13, 4, 13, 10, GREEN)


def icon_find(c):
    c.art(1, 1, [
        "  kkkk    ",
        " kccwck   ",
        "kccwwcck  ",
        "kcwwccck  ",
        "kccccccck ",
        "kcccccck  ",
        " kccccck  ",
        "  kkkkkkk ",
        "       kkk ",
        "        kkk",
        "         kkk",
        "          kk",
    ], {'k': INK, 'c': SKY, 'w': WHITE})


def icon_find_next(c):
    icon_find(c)
    arrow(c, 13, 14, 'down', GREEN, 5, 2)


def icon_find_previous(c):
    icon_find(c)
    arrow(c, 13, 8, 'up', GREEN, 5, 2)


# ---- Strip 151: help and the program

def icon_help(c):
    circle(c, 7, 7, 6, BLUE, BLUE)
    glyph(c, 6, 4, QUESTION, WHITE)


def icon_check_updates(c):
    circle(c, 7, 7, 6, GREEN, (220, 240, 220, 255))
    thick_arrow(c, 7, 11, 'down', GREEN, 8)


def icon_maker_web(c):
    circle(c, 7, 7, 6, BLUE, SKY)
    c.line(1, 7, 13, 7, BLUE)
    c.line(7, 1, 7, 13, BLUE)
    c.line(4, 3, 10, 3, BLUE)
    c.line(4, 11, 10, 11, BLUE)


def icon_product_home(c):
    c.art(0, 0, [
        "       r        ",
        "      rrr       ",
        "     rrrrr      ",
        "    rrrrrrr     ",
        "   rrrrrrrrr    ",
        "  rrrrrrrrrrr   ",
        " rrrrrrrrrrrrr  ",
        "  kwwwwwwwwwk   ",
        "  kwwwwwwwwwk   ",
        "  kwbbwwwoowk   ",
        "  kwbbwwwoowk   ",
        "  kwwwwwwoowk   ",
        "  kwwwwwwoowk   ",
        "  kkkkkkkkkkk   ",
    ], {'r': RED, 'k': INK, 'w': PAPER, 'b': SKY, 'o': FOLDER_DARK})


def icon_support(c):
    c.fill(0, 1, 14, 10, WHITE)
    c.frame(0, 1, 14, 10, BLUE)
    c.line(3, 11, 3, 13, BLUE)
    c.line(4, 11, 6, 11, BLUE)
    glyph(c, 6, 3, QUESTION, BLUE)


def icon_feedback(c):
    c.fill(0, 3, 15, 12, PAPER)
    c.frame(0, 3, 15, 12, INK)
    c.line(0, 3, 7, 8, INK)
    c.line(15, 3, 8, 8, INK)


def icon_about(c):
    circle(c, 7, 7, 6, BLUE, BLUE)
    glyph(c, 7, 4, INFO, WHITE)
    c.put(6, 8, WHITE)
    c.line(6, 10, 8, 10, WHITE)


STRIP152 = [icon_new_file, icon_new_folder, icon_open_row, icon_compare_folders,
            icon_browse_file, icon_browse_folder, icon_save, icon_save_as, icon_save_all,
            icon_compare, icon_undo, icon_redo, icon_previous, icon_next,
            icon_copy_line_left, icon_copy_line_right, icon_copy_block_left,
            icon_copy_block_right, icon_replace_left, icon_replace_right, icon_delete_line,
            icon_delete_block, icon_swap, icon_options, icon_cascade, icon_tile_horizontally,
            icon_tile_vertically, icon_clipboard_line, icon_clipboard_block, icon_print,
            icon_print_preview, icon_open_with, icon_insert_line, icon_find, icon_find_next,
            icon_find_previous]
STRIP151 = [icon_help, icon_check_updates, icon_maker_web, icon_product_home, icon_support,
            icon_feedback, icon_about]


# ---- The window icons (16 x 16, transparent)

def window_file(c):
    document(c, 0, 1, 7, 14, [LEFT, CHANGE])
    document(c, 8, 1, 15, 14, [RIGHT, CHANGE])


def window_folder(c):
    folder(c, 0, 3, 7, 13)
    folder(c, 8, 3, 15, 13)


def window_display(c):
    """The display options: a screen showing the row colours."""
    c.fill(0, 1, 15, 11, INK)
    c.fill(1, 2, 14, 10, WHITE)
    for y, (left, right) in zip((3, 5, 7, 9), ((LEFT, WHITE), (CHANGE, CHANGE),
                                            (WHITE, RIGHT), (LEFT, WHITE))):
        c.line(2, y, 6, y, left)
        c.line(9, y, 13, y, right)
    c.fill(6, 12, 9, 13, GREY)
    c.line(3, 14, 12, 14, INK)


# ---- The font list's marker of fixed-pitch faces (15 x 12 on white, the
# transparent colour): three letters in cells of one width.

def marker_fixed_pitch(c):
    c.frame(0, 1, 14, 11, GREY)
    for x in (5, 9):
        c.line(x, 2, x, 10, LIGHT)
    for x0 in (1, 5, 9):
        c.art(x0 + 1, 3, [" # ", "# #", "###", "# #", "# #", "   "], {'#': BLUE})


# ---- The selection pane's images: side indicators (9 x 11) and the browse
# button (16 x 16, normal and under the mouse), transparent

def indicator_modified(c):
    """156: the side was changed since it was loaded or saved (a pen)."""
    c.art(0, 0, [
        "      kk ",
        "     krrk",
        "    krrk ",
        "   krrk  ",
        "  krrk   ",
        " krrk    ",
        "kwrk     ",
        "kwk      ",
        "kk       ",
        "         ",
        "rrrrrrrrr",
    ], {'k': INK, 'r': RED, 'w': PAPER})


def indicator_changed(c):
    """157: the side's entries were changed (a dot)."""
    circle(c, 4, 5, 3, BLUE, SKY)


def indicator_read_only(c):
    """168: the side's file was read-only when it was loaded (a padlock)."""
    c.art(0, 0, [
        "  kkkkk  ",
        " kk   kk ",
        " k     k ",
        " k     k ",
        "kkkkkkkkk",
        "kgggggggk",
        "kggkkkggk",
        "kgggkgggk",
        "kgggkgggk",
        "kgggggggk",
        "kkkkkkkkk",
    ], {'k': INK, 'g': GOLD})


def browse_button(c, hot):
    """166 and 167: a folder with an ellipsis, brighter under the mouse."""
    folder(c, 1, 3, 14, 12)
    if hot:
        c.fill(2, 6, 13, 11, GOLD)
    for x in (4, 7, 10):
        c.fill(x, 8, x + 1, 9, INK)


def write_png(path, canvas):
    raw = b''.join(b'\x00' + bytes(v for p in row for v in p) for row in canvas.pixels)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack('>IIBBBBB', canvas.width, canvas.height, 8, 6, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                  chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def strip(name, painters):
    canvas = Canvas(16 * len(painters), 15, MAGENTA)
    for i, paint in enumerate(painters):
        single = Canvas(16, 15, MAGENTA)
        paint(single)
        for y in range(15):
            for x in range(16):
                canvas.pixels[y][16 * i + x] = single.pixels[y][x]
    write_png(os.path.join(HERE, name), canvas)


def image(name, width, height, paint):
    canvas = Canvas(width, height, CLEAR)
    paint(canvas)
    write_png(os.path.join(HERE, name), canvas)


def icon(name, paint, scale=1):
    single = Canvas(16, 16, CLEAR)
    paint(single)
    canvas = Canvas(16 * scale, 16 * scale, CLEAR)
    for y in range(16 * scale):
        for x in range(16 * scale):
            canvas.pixels[y][x] = single.pixels[y // scale][x // scale]
    write_png(os.path.join(HERE, name), canvas)


if __name__ == '__main__':
    strip('strip152.png', STRIP152)
    strip('strip151.png', STRIP151)
    icon('window-101.png', window_file)
    icon('window-103.png', window_folder)
    icon('window-111.png', window_display)
    marker = Canvas(15, 12, WHITE)
    marker_fixed_pitch(marker)
    write_png(os.path.join(HERE, 'marker150.png'), marker)


    image('image-156.png', 9, 11, indicator_modified)
    image('image-157.png', 9, 11, indicator_changed)
    image('image-168.png', 9, 11, indicator_read_only)
    image('image-166.png', 16, 16, lambda c: browse_button(c, False))
    image('image-167.png', 16, 16, lambda c: browse_button(c, True))
