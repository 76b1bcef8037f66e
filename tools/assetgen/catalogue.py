"""Jelly sizes and points, and the catalogue file that lists every generated picture."""
import json
import os

from . import layout

LEVELS = 11
RADIUS_MIN, RADIUS_MAX = 0.4, 2.6
ADD_POINTS = [1, 2, 3, 5, 8, 12, 18, 26, 36, 50, 70]
MERGE_POINTS = [10, 20, 40, 80, 150, 300, 600, 1200, 2400, 5000, 10000]


def radius(level):
    """Geometric growth: each level is about 1.21 times as wide as the one before."""
    return round(RADIUS_MIN * (RADIUS_MAX / RADIUS_MIN) ** ((level - 1) / (LEVELS - 1)), 3)


def skin_pixels(level):
    return int(round(radius(level) * 2 * layout.IMAGE_PX_PER_UNIT))


def jelly_entries(pastel, names):
    out = []
    for level in range(1, LEVELS + 1):
        r = radius(level)
        out.append({
            'level': level,
            'name': names[level - 1],
            'radius': r,
            'MoveAreaWidth': round(r * 2 * layout.REF_PX_PER_UNIT, 2),
            'AddPoint': ADD_POINTS[level - 1],
            'MergePoint': MERGE_POINTS[level - 1],
            'NormalSprite': layout.jelly_resource(level, 'normal', pastel),
            'HardSprite': layout.jelly_resource(level, 'hard', pastel),
            'HappySprite': layout.jelly_resource(level, 'happy', pastel),
            'GoalSprite': layout.jelly_resource(level, 'goal', pastel),
        })
    return out


def write():
    from . import field, jellies, sounds, ui
    names = [d['name'] for d in jellies.DESIGNS]
    doc = {
        'format': 1,
        'imagePixelsPerReferencePixel': layout.IMAGE_PX_PER_REF_PX,
        'referencePixelsPerUnit': layout.REF_PX_PER_UNIT,
        'jellies': jelly_entries(False, names),
        'jelliesPastel': jelly_entries(True, names),
        'failSprites': [layout.jelly_resource(lv, 'fail') for lv in range(1, LEVELS + 1)],
        'failSpritesPastel': [layout.jelly_resource(lv, 'fail', True) for lv in range(1, LEVELS + 1)],
    }
    doc.update(field.CATALOGUE)
    doc['interface'] = ui.INTERFACE
    doc['sounds'] = {
        'effects': {name: f'sounds/{name}' for name in sounds.EFFECTS},
        'comboVoices': {lang: [f'sounds/{sounds.combo_name(lv, lang)}' for lv in sounds.COMBO_LEVELS]
                        for lang in ('en', 'jp')},
        'music': {'BGM_play': 'sounds/BGM_play'},
    }
    path = layout.file_for('json/JellyCatalogue', '.json')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as fh:
        json.dump(doc, fh, indent=2, ensure_ascii=False)
        fh.write('\n')
    return path
