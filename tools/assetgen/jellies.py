"""Jelly skins: the body, its pattern and accessories, and the three faces.

Every jelly is drawn in a frame where its disc is the unit circle (y points down). Levels
differ by colour, by eye and mouth shape, by cheeks and by a pattern or accessory, so they
read apart without colour; the faces Normal / Hard / Happy change eyes, mouth and extras.
"""
import math

import numpy as np

from .raster import (Canvas, arc_points, bezier, heart_points, mix, rgb, smoothstep,
                     sparkle_points, star_points)

INK = rgb('#3a2233')
WHITE = np.ones(3)
BLUSH = rgb('#ff86a8')
TONGUE = rgb('#ff7b8a')
SWEAT = rgb('#8fd8ff')
LEAF = rgb('#4cbf4f')

# One entry per level (index = level - 1). 'pastel' is the colour of the pastel set.
DESIGNS = [
    dict(name='cherry', color='#f04e5e', pastel='#f7a3ad', eyes='dot', mouth='smile', cheeks='oval', decor='sprout',
         pattern='ring'),
    dict(name='tangerine', color='#ff8f2e', pastel='#ffc49a', eyes='shine', mouth='open', cheeks='freckles', decor='navel',
         pattern='segments'),
    dict(name='lemon', color='#ffd22e', pastel='#fbe7a1', eyes='oval', mouth='cat', cheeks='oval', decor='curl',
         pattern='lattice'),
    dict(name='melon', color='#8fd13a', pastel='#c9e9a4', eyes='sleepy', mouth='smile', cheeks='lines', decor='stripes'),
    dict(name='mint', color='#2fcfae', pastel='#a7ead9', eyes='brows', mouth='o', cheeks='oval', decor='polka'),
    dict(name='sky', color='#41b2ff', pastel='#a9d9fb', eyes='big', mouth='grin', cheeks='oval', decor='wave'),
    dict(name='indigo', color='#5966f0', pastel='#b2b8f5', eyes='glasses', mouth='smirk', cheeks='none', decor='tuft'),
    dict(name='grape', color='#a25cf0', pastel='#d3b5f6', eyes='starshine', mouth='cat3', cheeks='oval', decor='moon'),
    dict(name='peach', color='#ff6fb0', pastel='#fbb9d8', eyes='lashes', mouth='u', cheeks='hearts', decor='hearts'),
    dict(name='pudding', color='#e0a04f', pastel='#f0d0a4', eyes='tall', mouth='open', cheeks='oval', decor='caramel'),
    dict(name='rainbow', color='rainbow', pastel='rainbow', eyes='stars', mouth='grin', cheeks='oval', decor='crown'),
]

LEVELS = len(DESIGNS)
# The small levels are red, orange and yellow, close in grey: each also carries a body pattern
# of its own (a ring inside the rim, citrus segments, a diagonal lattice) that reads at the
# size of a level-1 jelly in a crowded pile.


def face_scale(level):
    """Small jellies get relatively bigger faces, like babies; big ones calmer proportions."""
    return 1.3 - 0.3 * (level - 1) / (LEVELS - 1)


def palette(design, pastel, v):
    """Base colour (triple or per-pixel array), light and dark tones, outline."""
    key = 'pastel' if pastel else 'color'
    if design[key] == 'rainbow':
        # hue sweeps diagonally across the body
        t = (v.X * 0.55 + v.Y * 0.35 + 1.0) / 2.0
        stops = ['#ff6b8b', '#ffb347', '#ffe45c', '#7ddc6a', '#55c8f5', '#9b7cf6', '#f77bd1']
        if pastel:
            stops = [mix(rgb(c), WHITE, 0.45) for c in stops]
        else:
            stops = [rgb(c) for c in stops]
        base = _gradient(stops, np.clip(t, 0, 1))
    else:
        base = rgb(design[key])
    dark_amount = 0.38 if pastel else 0.5
    light = mix(base, WHITE, 0.55)
    dark = mix(base, base * base * 0.85, dark_amount)
    outline = mix(base, base * base * 0.55, 0.9 if not pastel else 0.7) * (0.8 if not pastel else 0.9)
    if design[key] == 'rainbow':
        outline = rgb('#6a4fa0') if not pastel else rgb('#9c8cc8')
    return dict(base=base, light=light, dark=dark, outline=outline, pastel=pastel)


def _gradient(stops, t):
    n = len(stops) - 1
    x = t * n
    i = np.clip(np.floor(x).astype(int), 0, n - 1)
    f = (x - i)[..., None]
    s = np.array(stops)
    return s[i] * (1 - f) + s[i + 1] * f


# -- body -----------------------------------------------------------------------------------
def body(v, P, flat=False):
    """Shaded soft disc filling the unit circle of view v; returns the disc coverage."""
    X, Y = v.X, v.Y
    r = np.hypot(X, Y)
    R = 1.0 - 1.5 * v.px
    disc = v.coverage(r - R)
    nz = np.sqrt(np.clip(1.0 - (r / R) ** 2, 0.0, 1.0))
    lx, ly, lz = -0.42, -0.62, 0.66
    diff = np.clip(X * lx + Y * ly + nz * lz, 0.0, 1.0)
    strength = 0.55 if flat else 1.0
    col = mix(P['dark'], P['base'], 1 - strength * (1 - smoothstep(0.0, 0.5, diff)))
    col = mix(col, P['light'], smoothstep(0.55, 1.05, diff) * 0.65 * strength)
    # light scattered inside the jelly shows as a glow along the lower rim
    glow = np.exp(-((r - 0.8) / 0.13) ** 2) * smoothstep(0.0, 0.85, Y) * 0.5
    col = mix(col, mix(P['light'], WHITE, 0.2), glow)
    rim = smoothstep(0.86, 1.0, r) * 0.55
    col = mix(col, P['dark'], rim)
    v.paint(disc, col)
    ow = 0.075 if flat else 0.05
    v.fill(np.abs(r - (R - ow * 0.5)) - ow * 0.5, P['outline'], 0.85, mask=disc)
    return disc


def highlights(v, disc, flat=False):
    v.fill(v.ellipse(-0.36, -0.55, 0.34, 0.16, deg=-32), WHITE, 0.72, soft=0.09, mask=disc)
    v.fill(v.ellipse(-0.4, -0.56, 0.17, 0.065, deg=-32), WHITE, 0.6, soft=0.03, mask=disc)
    v.fill(v.circle(-0.7, -0.22, 0.07), WHITE, 0.85, mask=disc)
    if not flat:
        rim = arc_points(0, 0, 0.84, 0.84, 15, 70, 24)
        v.fill(v.polyline(rim) - 0.028, WHITE, 0.35, soft=0.03, mask=disc)


# -- patterns and accessories ------------------------------------------------------------------
def body_pattern(v, design, P, disc):
    kind = design.get('pattern')
    if not kind:
        return
    # light lines on a dark body, darker ones on a light body (lemon, the pastels): a light
    # pattern on a light body would vanish in grey
    base = np.asarray(P['base'])
    if float(base @ np.array([0.299, 0.587, 0.114])) > 0.72:
        line, opacity = mix(P['base'], P['outline'], 0.7), 0.6
    else:
        line, opacity = mix(P['light'], WHITE, 0.6), 0.75
    if kind == 'ring':
        r = np.hypot(v.X, v.Y)
        v.fill(np.abs(r - 0.7) - 0.1, line, opacity, mask=disc)
    elif kind == 'segments':
        # citrus segments round the face
        for k in range(8):
            a = math.pi * (k + 0.5) / 4
            v.fill(v.segment(0.5 * math.cos(a), 0.5 * math.sin(a), 0.95 * math.cos(a), 0.95 * math.sin(a)) - 0.065,
                   line, opacity, mask=disc)
    elif kind == 'lattice':
        for c in np.linspace(-1.2, 1.2, 5):
            v.fill(v.segment(c - 1.2, -1.2, c + 1.2, 1.2) - 0.06, line, opacity * 0.9, mask=disc)
            v.fill(v.segment(c + 1.2, -1.2, c - 1.2, 1.2) - 0.06, line, opacity * 0.9, mask=disc)


def decor_back(v, design, P, disc):
    """Patterns that lie on the body surface (under the face)."""
    body_pattern(v, design, P, disc)
    kind = design['decor']
    light = mix(P['light'], WHITE, 0.35)
    if kind == 'stripes':
        for x0 in (-0.62, -0.22, 0.22, 0.62):
            pts = bezier((x0 * 0.75, -0.98), (x0 * 1.25, 0.0), (x0 * 0.75, 0.98))
            v.fill(v.polyline(pts) - 0.05, light, 0.55, mask=disc)
    elif kind == 'polka':
        for cx, cy, rr in ((-0.62, -0.05, 0.11), (0.66, -0.18, 0.09), (-0.2, -0.72, 0.08), (0.34, -0.62, 0.1),
                           (-0.55, 0.58, 0.09), (0.55, 0.55, 0.11), (0.02, 0.82, 0.07), (-0.86, 0.3, 0.06),
                           (0.88, 0.2, 0.06)):
            v.fill(v.circle(cx, cy, rr), WHITE, 0.6, mask=disc)
    elif kind == 'wave':
        top = [(x, 0.5 + 0.07 * math.sin(x * 7.0)) for x in np.linspace(-1.1, 1.1, 60)]
        band = top + [(1.1, 1.2), (-1.1, 1.2)]
        v.fill(v.polygon(band), light, 0.45, mask=disc)
        crest = [(x, 0.5 + 0.07 * math.sin(x * 7.0)) for x in np.linspace(-1.1, 1.1, 60)]
        v.fill(v.polyline(crest) - 0.025, WHITE, 0.6, mask=disc)
    elif kind == 'moon':
        moon = np.maximum(v.circle(0.52, -0.5, 0.17), -v.circle(0.6, -0.56, 0.14))
        v.fill(moon, rgb('#fff3a8'), 0.9, mask=disc)
        for cx, cy, rr in ((-0.62, 0.45, 0.08), (0.7, 0.3, 0.06), (0.2, -0.78, 0.05), (-0.1, 0.75, 0.05)):
            v.fill(v.polygon(star_points(cx, cy, rr, rr * 0.45)), rgb('#fff3a8'), 0.85, mask=disc)
    elif kind == 'hearts':
        for cx, cy, s, a in ((-0.62, -0.38, 0.1, 0.8), (0.7, -0.05, 0.08, 0.7), (-0.5, 0.66, 0.08, 0.65),
                             (0.5, 0.64, 0.1, 0.7), (0.25, -0.78, 0.07, 0.6)):
            v.fill(v.polygon(heart_points(cx, cy, s)), WHITE, a, mask=disc)
    elif kind == 'caramel':
        # a dark caramel cap with round drips, like a pudding
        edge = [(x, -0.45 + 0.05 * math.sin(x * 6.0 + 1.0)) for x in np.linspace(-1.1, 1.1, 60)]
        cap = v.polygon([(-1.1, -1.2), (1.1, -1.2)] + edge[::-1])
        for x0, length in ((-0.62, 0.16), (-0.2, 0.3), (0.3, 0.2), (0.7, 0.12)):
            top = -0.45 + 0.05 * math.sin(x0 * 6.0 + 1.0)
            cap = np.minimum(cap, v.segment(x0, top - 0.05, x0, top + length) - 0.075)
        caramel = rgb('#8a4a1c') if not P['pastel'] else rgb('#c98a5a')
        v.fill(cap, caramel, 0.95, mask=disc)
        v.fill(v.ellipse(0.42, -0.62, 0.16, 0.045, deg=-8), WHITE, 0.3, soft=0.02, mask=disc)
    elif kind == 'crown':
        sheen = np.sin((v.X + v.Y) * 9.0)
        v.paint(disc * smoothstep(0.75, 1.0, sheen) * 0.25, WHITE)


def decor_front(v, design, P, disc):
    """Accessories that sit on top (leaves, curls, crown)."""
    kind = design['decor']
    if kind == 'sprout':
        stem = bezier((0.0, -0.68), (0.02, -0.8), (0.08, -0.9))
        v.fill(v.polyline(stem) - 0.035, rgb('#3f8f3a'), mask=disc)
        v.fill(v.ellipse(-0.13, -0.84, 0.15, 0.075, deg=25), LEAF, mask=disc)
        v.fill(v.ellipse(0.2, -0.8, 0.14, 0.07, deg=-30), LEAF, mask=disc)
        v.fill(v.ellipse(-0.16, -0.86, 0.07, 0.025, deg=25), mix(LEAF, WHITE, 0.5), 0.8, mask=disc)
    elif kind == 'navel':
        v.fill(v.polygon(star_points(0.0, -0.8, 0.14, 0.06)), rgb('#3f8f3a'), mask=disc)
        v.fill(v.ellipse(0.2, -0.8, 0.16, 0.07, deg=-20), LEAF, mask=disc)
    elif kind == 'curl':
        spiral = [(0.04 + 0.02 * t * math.cos(t), -0.78 + 0.02 * t * math.sin(t)) for t in np.linspace(1.0, 9.0, 60)]
        v.fill(v.polyline(spiral) - 0.035, P['outline'], 0.9, mask=disc)
    elif kind == 'tuft':
        # one springy hair that curls back on itself
        hair = bezier((-0.02, -0.7), (-0.1, -0.95), (0.16, -0.97), (0.12, -0.8), n=30)
        v.fill(v.polyline(hair) - 0.038, P['outline'], 0.95, mask=disc)
    elif kind == 'crown':
        pts = [(-0.28, -0.56), (-0.32, -0.84), (-0.16, -0.71), (0.0, -0.88), (0.16, -0.71), (0.32, -0.84), (0.28, -0.56)]
        gold = rgb('#ffd23c')
        d = v.polygon(pts)
        v.fill(d, gold, mask=disc)
        v.fill(np.abs(d) - 0.018, rgb('#c98a12'), 0.9, mask=disc)
        v.fill(v.box(0, -0.6, 0.28, 0.035), rgb('#f2b61f'), mask=disc)
        for cx, col in ((-0.17, '#ff5a7a'), (0.0, '#55c8f5'), (0.17, '#7ddc6a')):
            v.fill(v.circle(cx, -0.63, 0.033), rgb(col), mask=disc)
        v.fill(v.circle(0.0, -0.88, 0.04), rgb('#fff2b0'), mask=disc)


# -- faces -------------------------------------------------------------------------------------
EYE_X, EYE_Y, MOUTH_Y = 0.33, 0.0, 0.27


def _eye_shine(f, x, y, r):
    f.fill(f.circle(x + r * 0.35, y - r * 0.4, r * 0.38), WHITE)
    f.fill(f.circle(x - r * 0.35, y + r * 0.4, r * 0.17), WHITE)


def eyes_normal(f, kind, P):
    for side in (-1, 1):
        x, y = side * EYE_X, EYE_Y
        if kind == 'dot':
            f.fill(f.circle(x, y, 0.105), INK)
            f.fill(f.circle(x + 0.035, y - 0.04, 0.035), WHITE)
        elif kind == 'shine':
            f.fill(f.ellipse(x, y, 0.11, 0.14), INK)
            _eye_shine(f, x, y, 0.12)
        elif kind == 'oval':
            f.fill(f.ellipse(x, y, 0.13, 0.12), INK)
            _eye_shine(f, x, y, 0.12)
        elif kind == 'tall':
            f.fill(f.ellipse(x, y - 0.02, 0.08, 0.15), INK)
            f.fill(f.ellipse(x + 0.02, y - 0.08, 0.03, 0.05), WHITE)
        elif kind == 'sleepy':
            lower = np.maximum(f.ellipse(x, y, 0.13, 0.12), y - 0.01 - f.Y)
            f.fill(lower, INK)
            f.fill(f.segment(x - 0.15, y - 0.01, x + 0.15, y - 0.01) - 0.03, INK)
            f.fill(f.circle(x + 0.04, y + 0.04, 0.03), WHITE)
        elif kind == 'brows':
            f.fill(f.circle(x, y + 0.02, 0.1), INK)
            f.fill(f.circle(x + 0.03, y - 0.02, 0.032), WHITE)
            brow = arc_points(x, y - 0.12, 0.11, 0.06, 200, 340, 16)
            f.fill(f.polyline(brow) - 0.027, INK)
        elif kind == 'big':
            f.fill(f.ellipse(x, y - 0.01, 0.14, 0.17), INK)
            iris = mix(P['base'] if np.ndim(P['base']) == 1 else rgb('#41b2ff'), WHITE, 0.15)
            f.fill(f.ellipse(x, y + 0.06, 0.09, 0.07), iris, 0.8, mask=f.coverage(f.ellipse(x, y - 0.01, 0.14, 0.17)))
            f.fill(f.circle(x + 0.05, y - 0.07, 0.055), WHITE)
            f.fill(f.circle(x - 0.05, y + 0.06, 0.025), WHITE)
            f.fill(f.circle(x + 0.07, y + 0.02, 0.017), WHITE)
        elif kind == 'glasses':
            f.fill(f.circle(x, y, 0.2), WHITE, 0.45)
            f.fill(f.circle(x, y + 0.01, 0.085), INK)
            f.fill(f.circle(x + 0.03, y - 0.025, 0.028), WHITE)
        elif kind == 'starshine':
            f.fill(f.ellipse(x, y, 0.12, 0.14), INK)
            f.fill(f.polygon(star_points(x + 0.035, y - 0.04, 0.07, 0.03)), WHITE)
            f.fill(f.circle(x - 0.05, y + 0.06, 0.02), WHITE)
        elif kind == 'lashes':
            f.fill(f.ellipse(x, y, 0.105, 0.13), INK)
            _eye_shine(f, x, y, 0.11)
            for k, ang in enumerate((-150, -125, -100) if side < 0 else (-30, -55, -80)):
                a = math.radians(ang)
                sx, sy = x + 0.11 * math.cos(a), y + 0.13 * math.sin(a)
                f.fill(f.segment(sx, sy, sx + 0.07 * math.cos(a), sy + 0.07 * math.sin(a)) - 0.02, INK)
        elif kind == 'stars':
            f.fill(f.polygon(star_points(x, y, 0.17, 0.08)), INK)
            f.fill(f.circle(x + 0.03, y - 0.035, 0.035), WHITE)
        else:
            raise ValueError(kind)
    if kind == 'glasses':
        glasses_frames(f)


def glasses_frames(f):
    frame = rgb('#2b2a4a')
    for side in (-1, 1):
        f.fill(np.abs(f.circle(side * EYE_X, EYE_Y, 0.2)) - 0.03, frame)
    f.fill(f.polyline(bezier((-0.13, -0.02), (0.0, -0.08), (0.13, -0.02))) - 0.028, frame)


def mouth_normal(f, kind):
    y = MOUTH_Y
    if kind == 'smile':
        f.fill(f.polyline(arc_points(0, y - 0.07, 0.12, 0.09, 25, 155, 24)) - 0.028, INK)
    elif kind == 'open':
        _open_mouth(f, 0.0, y - 0.03, 0.12, 0.1)
    elif kind == 'grin':
        _open_mouth(f, 0.0, y - 0.04, 0.16, 0.12)
    elif kind == 'cat':
        for side in (-1, 1):
            f.fill(f.polyline(arc_points(side * 0.06, y - 0.03, 0.06, 0.05, 10, 170, 18)) - 0.026, INK)
    elif kind == 'cat3':
        for side in (-1, 1):
            f.fill(f.polyline(arc_points(0.0, y - 0.035 + side * 0.04, 0.05, 0.04, -90, 90, 18)) - 0.024, INK)
    elif kind == 'o':
        f.fill(f.ellipse(0, y - 0.01, 0.06, 0.07), INK)
        f.fill(f.ellipse(0, y + 0.025, 0.035, 0.025), TONGUE)
    elif kind == 'smirk':
        pts = bezier((-0.12, y - 0.02), (0.0, y + 0.06), (0.13, y - 0.05))
        f.fill(f.polyline(pts) - 0.028, INK)
    elif kind == 'u':
        f.fill(f.polyline(arc_points(0, y - 0.04, 0.07, 0.07, 0, 180, 20)) - 0.026, INK)
    else:
        raise ValueError(kind)


def _open_mouth(f, cx, cy, rx, ry):
    half = np.maximum(f.ellipse(cx, cy, rx, ry * 2.0), cy - f.Y)
    f.fill(half, INK)
    inside = f.coverage(half)
    f.fill(f.ellipse(cx, cy + ry * 1.6, rx * 0.65, ry * 0.7), TONGUE, mask=inside)


def cheeks(f, kind, P, strength=1.0):
    for side in (-1, 1):
        x, y = side * 0.55, 0.2
        if kind == 'oval':
            f.fill(f.ellipse(x, y, 0.13, 0.075), BLUSH, min(0.62 * strength, 0.9), soft=0.04)
        elif kind == 'freckles':
            f.fill(f.ellipse(x, y, 0.13, 0.075), BLUSH, 0.3 * strength, soft=0.04)
            for dx, dy in ((-0.05, -0.02), (0.04, -0.03), (0.0, 0.03)):
                f.fill(f.circle(x + dx, y + dy, 0.022), mix(P['dark'], INK, 0.4) if np.ndim(P['dark']) == 1 else INK, 0.7)
        elif kind == 'lines':
            f.fill(f.ellipse(x, y, 0.12, 0.07), BLUSH, 0.35 * strength, soft=0.04)
            for dx in (-0.05, 0.0, 0.05):
                f.fill(f.segment(x + dx + 0.02, y - 0.04, x + dx - 0.02, y + 0.04) - 0.013, BLUSH, 0.9)
        elif kind == 'hearts':
            f.fill(f.polygon(heart_points(x, y, 0.09)), BLUSH, 0.75 * strength)
        elif kind == 'none':
            pass
        else:
            raise ValueError(kind)


def shut_eyes(f, design, stroke):
    """Eyes drawn as strokes (squeezed > <, happy ^ ^); glasses stay on over them."""
    glasses = design['eyes'] == 'glasses'
    for side in (-1, 1):
        if glasses:
            f.fill(f.circle(side * EYE_X, EYE_Y, 0.2), WHITE, 0.45)
        f.fill(f.polyline(stroke(side * EYE_X, side)) - 0.04, INK)
    if glasses:
        glasses_frames(f)


def face(v, design, P, state, level):
    s = face_scale(level)
    f = v.frame(0.0, 0.1, s)
    if state == 'normal':
        cheeks(f, design['cheeks'], P)
        eyes_normal(f, design['eyes'], P)
        mouth_normal(f, design['mouth'])
    elif state == 'hard':
        # squeezed: eyes screwed shut, wavy mouth, a bead of sweat
        cheeks(f, design['cheeks'], P, 1.2)
        shut_eyes(f, design, lambda x, side: [(x - side * 0.1, -0.1), (x + side * 0.08, 0.0), (x - side * 0.1, 0.1)])
        wave = [(x, MOUTH_Y + 0.03 * math.sin((x + 0.16) / 0.32 * 3 * math.pi)) for x in np.linspace(-0.16, 0.16, 40)]
        f.fill(f.polyline(wave) - 0.026, INK)
        drop = v.polygon(heart_drop(0.6, -0.4, 0.1))  # placed on the body so it stays inside the rim
        v.fill(drop, SWEAT)
        v.fill(np.abs(drop) - 0.015, mix(SWEAT, INK, 0.35), 0.8)
        v.fill(v.circle(0.58, -0.36, 0.022), WHITE, 0.9)
    elif state == 'happy':
        cheeks(f, design['cheeks'], P, 1.6)
        shut_eyes(f, design, lambda x, side: arc_points(x, 0.05, 0.1, 0.1, 195, 345, 20))
        _open_mouth(f, 0.0, MOUTH_Y - 0.05, 0.17, 0.13)
        for cx, cy, r in ((0.58, -0.56, 0.11), (0.8, -0.22, 0.065)):
            v.fill(v.polygon(sparkle_points(cx, cy, r)), WHITE, 0.95)
    else:
        raise ValueError(state)


def heart_drop(cx, cy, r):
    """A water drop pointing up."""
    pts = []
    for t in np.linspace(0, 2 * math.pi, 48, endpoint=False):
        x = math.sin(t)
        y = -math.cos(t)
        k = 1.0 if y > 0 else 1.0 - 0.9 * (-y) ** 1.2
        pts.append((cx + r * x * k, cy + r * (y * 1.35 + 0.3)))
    return pts


# -- sprites -----------------------------------------------------------------------------------
def draw_jelly(v, design, P, state, level, flat=False):
    disc = body(v, P, flat)
    decor_back(v, design, P, disc)
    face(v, design, P, state, level)
    decor_front(v, design, P, disc)
    highlights(v, disc, flat)


def skin(level, state, pastel, size):
    """A square sprite whose circle fills the image."""
    cv = Canvas.centred(size, size, 1.0)
    design = DESIGNS[level - 1]
    draw_jelly(cv, design, palette(design, pastel, cv), state, level)
    return cv


def goal_icon(level, pastel, size):
    """The flat interface picture of a level, with a soft drop shadow."""
    cv = Canvas.centred(size, size, 1.12)
    cv.fill(cv.ellipse(0.0, 0.97, 0.75, 0.12), INK, 0.22, soft=0.12)
    v = cv.frame(0.0, -0.04, 1.0)
    design = DESIGNS[level - 1]
    draw_jelly(v, design, palette(design, pastel, v), 'normal', level, flat=True)
    return cv


def fail_picture(level, pastel, size):
    """The jelly melted into a puddle, dizzy: shown when a stage is failed."""
    cv = Canvas.centred(size, size, 1.12)
    design = DESIGNS[level - 1]
    puddle = cv.frame(0.0, 0.82, 1.05, 0.17)
    Pp = palette(design, pastel, puddle)
    puddle.fill(puddle.circle(0, 0, 1.0), mix(Pp['base'], WHITE, 0.15) if np.ndim(Pp['base']) == 1 else Pp['base'], 0.9)
    puddle.fill(np.abs(puddle.circle(0, 0, 0.96)) - 0.04, Pp['outline'], 0.5)
    v = cv.frame(0.0, 0.3, 0.92, 0.6)
    P = palette(design, pastel, v)
    disc = body(v, P, flat=True)
    decor_back(v, design, P, disc)
    f = v.frame(0.0, 0.12, face_scale(level) * 0.95)
    cheeks(f, design['cheeks'], P, 0.8)
    for side in (-1, 1):
        x = side * EYE_X
        spiral = [(x + 0.012 * t * math.cos(side * t), 0.0 + 0.012 * t * math.sin(side * t)) for t in np.linspace(0.5, 10.5, 70)]
        f.fill(f.polyline(spiral) - 0.022, INK)
    frown = arc_points(0, MOUTH_Y + 0.09, 0.1, 0.07, 200, 340, 20)
    f.fill(f.polyline(frown) - 0.026, INK)
    tear = heart_drop(-0.5, 0.22, 0.08)
    f.fill(f.polygon(tear), SWEAT)
    decor_front(v, design, P, disc)
    highlights(v, disc, flat=True)
    # a little storm cloud over the head
    cloud = cv.frame(0.42, -0.62, 0.32)
    d = np.minimum.reduce([cloud.circle(-0.45, 0.1, 0.35), cloud.circle(0.05, -0.15, 0.48), cloud.circle(0.55, 0.1, 0.33),
                           cloud.box(0.05, 0.22, 0.85, 0.22, 0.2)])
    cloud.fill(d, rgb('#8d8fa8'))
    cloud.fill(np.abs(d) - 0.04, rgb('#5d5f78'))
    for dx in (-0.3, 0.15, 0.6):
        cloud.fill(cloud.segment(dx, 0.55, dx - 0.12, 0.85) - 0.05, rgb('#8fd8ff'))
    return cv
