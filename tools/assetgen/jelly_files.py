"""Writes every jelly picture: skins by face, goal icons and failed pictures, both sets."""
from . import catalogue, jellies, layout

STATES = ('normal', 'hard', 'happy')
ICON_PX = 240  # goal icons and failed pictures: 120 reference pixels


def jobs():
    for pastel in (False, True):
        for level in range(1, jellies.LEVELS + 1):
            for state in STATES:
                yield ('skin', level, state, pastel)
            yield ('goal', level, None, pastel)
            yield ('fail', level, None, pastel)


def run(job):
    kind, level, state, pastel = job
    if kind == 'skin':
        cv = jellies.skin(level, state, pastel, catalogue.skin_pixels(level))
        cv.save(layout.file_for(layout.jelly_resource(level, state, pastel)))
    elif kind == 'goal':
        jellies.goal_icon(level, pastel, ICON_PX).save(layout.file_for(layout.jelly_resource(level, 'goal', pastel)))
    else:
        jellies.fail_picture(level, pastel, ICON_PX).save(layout.file_for(layout.jelly_resource(level, 'fail', pastel)))
    return job
