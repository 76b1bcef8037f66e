"""The program's icon in the desktop theme's sizes: the crowned top jelly's interface picture."""
import os

from . import jellies, layout

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def jobs():
    yield from SIZES


def run(size):
    path = layout.icon_file(size)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    jellies.goal_icon(jellies.LEVELS, False, size).save(path)
    return size
