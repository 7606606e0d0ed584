#!/usr/bin/env python3
"""Draws the images of the text panes and writes them beside this script.

    python3 resources/images/make_pane_images.py

image-158.png to image-170.png are the change markers, 9 x 9 with
transparency, drawn at the left of a pane row whose side changed since it
was last saved (src/ui/text/PaneImages.h names them).  image-153.png is the
pattern of the divider line between the panes: even down its height, so that
rows moved by a scroll meet the rows painted after it.  image-137.png is the
cursor of a drag of lines that would drop into a pane: the arrow (its tip
the hot spot, at 0, 0) over a box of lines, 32 x 32.  The PNG files are
committed; the build never runs this.
"""
import os

from make_images import CLEAR, HERE, INK, WHITE, Canvas, write_png

MARK_RED = (190, 30, 30, 255)
MARK_BLUE = (30, 80, 180, 255)
MARK_GREEN = (30, 130, 50, 255)
MARK_ORANGE = (210, 110, 20, 255)
DIVIDER = (150, 150, 150, 255)


def marker(name, rows, colour):
    canvas = Canvas(9, 9, CLEAR)
    canvas.art(0, 0, rows, {'#': colour})
    write_png(os.path.join(HERE, name), canvas)


ARROW_LEFT = [
    '.........',
    '...#.....',
    '..##.....',
    '.#######.',
    '########.',
    '.#######.',
    '..##.....',
    '...#.....',
    '.........',
]
ARROW_RIGHT = [row[::-1] for row in ARROW_LEFT]
REMOVED = [
    '.........',
    '.##...##.',
    '..##.##..',
    '...###...',
    '....#....',
    '...###...',
    '..##.##..',
    '.##...##.',
    '.........',
]
CHANGED = [
    '.........',
    '...###...',
    '..#####..',
    '.#######.',
    '.#######.',
    '.#######.',
    '..#####..',
    '...###...',
    '.........',
]
INSERTED = [
    '.........',
    '...###...',
    '...###...',
    '#########',
    '#########',
    '#########',
    '...###...',
    '...###...',
    '.........',
]

ARROW = [
    '#...........',
    '##..........',
    '#o#.........',
    '#oo#........',
    '#ooo#.......',
    '#oooo#......',
    '#ooooo#.....',
    '#oooooo#....',
    '#ooooooo#...',
    '#oooooooo#..',
    '#ooooo#####.',
    '#oo#oo#.....',
    '#o#.#oo#....',
    '##..#oo#....',
    '#....#oo#...',
    '.....#oo#...',
    '......##....',
]


def drag_cursor(name):
    canvas = Canvas(32, 32, CLEAR)
    canvas.fill(10, 17, 25, 28, WHITE)
    canvas.frame(10, 17, 25, 28, INK)
    for y in (20, 23, 26):
        canvas.line(13, y, 22, y, INK)
    canvas.art(0, 0, ARROW, {'#': INK, 'o': WHITE})
    write_png(os.path.join(HERE, name), canvas)


if __name__ == '__main__':
    marker('image-158.png', ARROW_LEFT, MARK_BLUE)
    marker('image-160.png', ARROW_RIGHT, MARK_BLUE)
    marker('image-162.png', REMOVED, MARK_RED)
    marker('image-164.png', CHANGED, MARK_ORANGE)
    marker('image-170.png', INSERTED, MARK_GREEN)
    write_png(os.path.join(HERE, 'image-153.png'), Canvas(8, 8, DIVIDER))
    drag_cursor('image-137.png')
