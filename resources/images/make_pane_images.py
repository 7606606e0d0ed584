#!/usr/bin/env python3
"""Draws the images of the text panes and writes them beside this script.

    python3 resources/images/make_pane_images.py

image-158.png to image-170.png are the change markers, 9 x 9 with
transparency, drawn at the left of a pane row whose side changed since it
was last saved (src/ui/text/PaneImages.h names them).  image-153.png is the
pattern of the divider line between the panes: even down its height, so that
rows moved by a scroll meet the rows painted after it.  The PNG files are
committed; the build never runs this.
"""
import os

from make_images import CLEAR, HERE, Canvas, write_png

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

if __name__ == '__main__':
    marker('image-158.png', ARROW_LEFT, MARK_BLUE)
    marker('image-160.png', ARROW_RIGHT, MARK_BLUE)
    marker('image-162.png', REMOVED, MARK_RED)
    marker('image-164.png', CHANGED, MARK_ORANGE)
    marker('image-170.png', INSERTED, MARK_GREEN)
    write_png(os.path.join(HERE, 'image-153.png'), Canvas(8, 8, DIVIDER))
