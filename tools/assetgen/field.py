"""Play-field pictures: backgrounds, obstacles, bursts, the bubble and the field markings."""
import math

import numpy as np

from . import layout
from .raster import (Canvas, arc_points, d_polygon, heart_points, mix, rgb, rotate, smoothstep,
                     sparkle_points, star_points)

WHITE = np.ones(3)
INK = rgb('#3a2233')
U = layout.IMAGE_PX_PER_UNIT

BG_W, BG_H = 750, 1334  # backgrounds cover the reference screen; design units are reference pixels
K = layout.IMAGE_PX_PER_REF_PX

# name, top colour, bottom colour, motif colour, motif, dot colour
BACKGROUNDS = [
    ('strawberry', '#ffe3ea', '#ffc2d1', '#ffffff', 'hearts', '#ffffff'),
    ('mint', '#dcfaf0', '#a8e9d8', '#ffffff', 'bubbles', '#ffffff'),
    ('lemon', '#fff8d6', '#ffe59a', '#fffdf0', 'rays', '#f5c85a'),
    ('sky', '#dff1ff', '#a9d6fb', '#ffffff', 'clouds', '#ffffff'),
    ('grape', '#eee2ff', '#c7b0f2', '#fff7c9', 'stars', '#ffffff'),
    ('peach', '#ffeede', '#ffc9a3', '#fff6ec', 'hills', '#f7a878'),
]

BARREL_RADIUS = 0.55
POKE_W, POKE_H = 1.3, 1.9
BUBBLE_SCALE = 1.16  # the bubble is drawn this much wider than the jelly it wraps
BOUNCE_SPAN = 3.4    # the bounce decoration spans this many jelly radii


def res(group, name):
    return f'sprites/{group}/{name}'


CATALOGUE = {
    'backgrounds': [res('field', f'bg_{i + 1:02d}_{b[0]}') for i, b in enumerate(BACKGROUNDS)],
    'bonusBackground': res('field', 'bg_bonus'),
    'barrel': {'sprite': res('field', 'barrel'), 'radius': BARREL_RADIUS},
    'poke': {'sprite': res('field', 'hammer'), 'width': POKE_W, 'height': POKE_H,
             'triggerRadius': 0.5, 'triggerOffsetY': -0.55},
    'bursts': {
        'barrel': {'sprite': res('fx', 'burst_barrel'), 'size': 2.4,
                   'particles': [res('fx', 'particle_splinter'), res('fx', 'particle_dust')]},
        'bubble': {'sprite': res('fx', 'burst_bubble'), 'size': 2.4,
                   'particles': [res('fx', 'particle_droplet')]},
        'merge': {'sprite': res('fx', 'burst_merge'), 'size': 2.0,
                  'particles': [res('fx', 'particle_sparkle'), res('fx', 'particle_star')]},
    },
    'bounce': {'sprite': res('fx', 'bounce'), 'sizeInRadii': BOUNCE_SPAN},
    'bubble': {'sprite': res('field', 'bubble'), 'scaleToJelly': BUBBLE_SCALE},
    'resultGlow': {'sprite': res('fx', 'glow_result'), 'size': 3.0},
    'endLine': res('field', 'end_line'),
    'dropGuide': res('field', 'drop_guide'),
}


# -- backgrounds ------------------------------------------------------------------------------
def background(index):
    name, top, bottom, motif_col, motif, dots = BACKGROUNDS[index]
    cv = Canvas(BG_W * K, BG_H * K, K)
    t = cv.Y / BG_H
    cv.paint(1.0, mix(rgb(top), rgb(bottom), smoothstep(0.0, 1.0, t)))
    # a soft vignette of light from the top centre
    glow = np.exp(-(((cv.X - BG_W * 0.5) / 520) ** 2 + ((cv.Y - 120) / 620) ** 2))
    cv.paint(glow * 0.35, WHITE)
    _diagonal_dots(cv, rgb(dots), 0.3)
    rng = np.random.default_rng(100 + index)
    col = rgb(motif_col)
    if motif == 'hearts':
        for _ in range(16):
            x, y, s = rng.uniform(0, BG_W), rng.uniform(0, BG_H), rng.uniform(22, 60)
            cv.fill(cv.polygon(heart_points(x, y, s)), col, rng.uniform(0.25, 0.5))
    elif motif == 'bubbles':
        for _ in range(26):
            x, y, r = rng.uniform(0, BG_W), rng.uniform(0, BG_H), rng.uniform(12, 60)
            cv.fill(np.abs(cv.circle(x, y, r)) - 2.5, col, 0.55)
            cv.fill(cv.circle(x, y, r), col, 0.12)
            cv.fill(cv.ellipse(x - r * 0.35, y - r * 0.4, r * 0.28, r * 0.14, -35), col, 0.7)
    elif motif == 'rays':
        ang = np.degrees(np.arctan2(cv.Y + 200, cv.X - BG_W * 0.5))
        cv.paint(smoothstep(0.2, 0.9, np.sin(np.radians(ang) * 14)) * 0.25, col)
        cv.fill(cv.circle(BG_W * 0.5, -200, 330), col, 0.5, soft=80)
    elif motif == 'clouds':
        for _ in range(9):
            x, y, s = rng.uniform(-50, BG_W + 50), rng.uniform(0, BG_H), rng.uniform(50, 95)
            _cloud(cv, x, y, s, col, 0.65)
    elif motif == 'stars':
        for _ in range(34):
            x, y, r = rng.uniform(0, BG_W), rng.uniform(0, BG_H), rng.uniform(6, 22)
            cv.fill(cv.polygon(star_points(x, y, r, r * 0.45, deg=rng.uniform(-90, -60))), col, rng.uniform(0.45, 0.9))
        cv.fill(np.maximum(cv.circle(600, 170, 80), -cv.circle(640, 140, 70)), col, 0.8)
    elif motif == 'hills':
        for k, (base, amp, alpha) in enumerate(((1000, 60, 0.5), (1120, 45, 0.7), (1230, 30, 0.9))):
            pts = [(x, base - amp * math.sin(x / 130.0 + k * 1.7)) for x in np.linspace(-10, BG_W + 10, 60)]
            cv.fill(cv.polygon(pts + [(BG_W + 10, BG_H + 10), (-10, BG_H + 10)]), col, alpha)
        cv.fill(cv.circle(560, 260, 110), rgb('#fff2d9'), 0.7, soft=30)
    return cv


def _diagonal_dots(cv, col, alpha):
    """A faint grid of dots, offset every other row, as on wrapping paper."""
    step = 64
    gx = (cv.X + (np.floor(cv.Y / step) % 2) * step / 2) % step - step / 2
    gy = cv.Y % step - step / 2
    cv.fill(np.hypot(gx, gy) - 5.0, col, alpha)


def _cloud(v, x, y, s, col, alpha):
    d = np.minimum.reduce([v.circle(x - s * 0.6, y + s * 0.1, s * 0.5), v.circle(x, y - s * 0.2, s * 0.7),
                           v.circle(x + s * 0.7, y + s * 0.1, s * 0.45),
                           v.box(x + s * 0.05, y + s * 0.3, s * 1.1, s * 0.3, s * 0.3)])
    v.fill(d, col, alpha)


def bonus_background():
    cv = Canvas(BG_W * K, BG_H * K, K)
    t = cv.Y / BG_H
    cv.paint(1.0, mix(rgb('#fff0b8'), rgb('#ffc56b'), t))
    ang = np.arctan2(cv.Y - 420, cv.X - BG_W * 0.5)
    rays = smoothstep(0.0, 0.3, np.sin(ang * 12))
    cv.paint(rays * 0.28, rgb('#fffbe6'))
    cv.fill(cv.circle(BG_W * 0.5, 420, 260), WHITE, 0.55, soft=160)
    rng = np.random.default_rng(7)
    confetti = ['#ff6b8b', '#55c8f5', '#7ddc6a', '#9b7cf6', '#ffffff', '#ff9a3c']
    for _ in range(70):
        x, y = rng.uniform(0, BG_W), rng.uniform(0, BG_H)
        c = rgb(confetti[rng.integers(len(confetti))])
        if rng.random() < 0.5:
            cv.fill(cv.box(x, y, rng.uniform(5, 9), rng.uniform(10, 16), 3, rng.uniform(0, 180)), c, 0.75)
        else:
            cv.fill(cv.circle(x, y, rng.uniform(4, 8)), c, 0.7)
    for _ in range(8):
        x, y = rng.uniform(40, BG_W - 40), rng.uniform(60, BG_H - 60)
        barrel_shape(cv.frame(x, y, 38), alpha=0.22)
    return cv


# -- obstacles --------------------------------------------------------------------------------
WOOD = rgb('#c8864a')
WOOD_DARK = rgb('#8a5228')
HOOP = rgb('#6f7890')


def barrel_shape(v, alpha=1.0):
    """A round wooden barrel filling the unit circle of v."""
    X, Y = v.X, v.Y
    hw = 0.78 * np.sqrt(np.clip(1 - (Y / 0.98) ** 2 * 0.45, 0, 1))
    body = np.maximum(np.abs(X) - hw, np.abs(Y) - 0.92)
    shade_x = smoothstep(-0.9, 0.9, X)
    col = mix(mix(WOOD, WHITE, 0.25), WOOD_DARK, shade_x * 0.8)
    v.fill(body, col, alpha)
    cov = v.coverage(body)
    for k in (-2, -1, 0, 1, 2):
        x0 = k * 0.3
        seam = np.abs(X - x0 * hw / 0.78) - 0.018
        v.fill(seam, WOOD_DARK, 0.6 * alpha, mask=cov)
    for y0 in (-0.55, 0.55):
        band = np.abs(Y - y0 - 0.04 * (X / 0.8) ** 2) - 0.09
        v.fill(band, mix(HOOP, WHITE, 0.2 - 0.2 * shade_x), alpha, mask=cov)
        v.fill(np.abs(Y - y0 + 0.05 - 0.04 * (X / 0.8) ** 2) - 0.015, mix(HOOP, WHITE, 0.6), 0.8 * alpha, mask=cov)
    top = v.ellipse(0, -0.9, 0.6, 0.12)
    v.fill(top, mix(WOOD, WHITE, 0.35), alpha)
    v.fill(np.abs(top) - 0.03, WOOD_DARK, alpha)
    v.fill(np.abs(body) - 0.035, rgb('#5b3418'), alpha)
    v.fill(v.ellipse(-0.42, -0.1, 0.08, 0.4), WHITE, 0.3 * alpha, soft=0.05, mask=cov)


def barrel():
    size = int(round(BARREL_RADIUS * 2 * U))
    cv = Canvas.centred(size, size, 1.0)
    barrel_shape(cv.frame(0, 0, 0.98))
    return cv


def hammer():
    w, h = int(round(POKE_W * U)), int(round(POKE_H * U))
    cv = Canvas(w, h, U, (w / 2, h / 2))  # design units are world units, y down
    # handle, head down: the hammer falls head first
    handle = cv.box(0, -0.3, 0.11, 0.62, 0.1)
    cv.fill(handle, mix(rgb('#ffd23c'), rgb('#e09a12'), smoothstep(-0.1, 0.1, cv.X)))
    for y0 in (-0.75, -0.55, -0.35, -0.15):
        cv.fill(cv.box(0, y0, 0.12, 0.03, 0.03), rgb('#ff8aa8'), mask=cv.coverage(handle))
    cv.fill(np.abs(handle) - 0.02, rgb('#9a5a10'))
    cv.fill(cv.circle(0, -0.88, 0.1), rgb('#ff6b8b'))
    cv.fill(np.abs(cv.circle(0, -0.88, 0.1)) - 0.02, rgb('#a8324f'))
    head = cv.box(0, 0.52, 0.5, 0.3, 0.26)
    t = smoothstep(0.22, 0.82, cv.Y)
    cv.fill(head, mix(rgb('#ff7d9c'), rgb('#d9436a'), t))
    for x0 in (-0.5, 0.5):
        cap = cv.ellipse(x0, 0.52, 0.1, 0.3)
        cv.fill(cap, rgb('#55c8f5'))
        cv.fill(np.abs(cap) - 0.02, rgb('#236c96'))
    cv.fill(cv.box(0, 0.52, 0.36, 0.06, 0.05), rgb('#ffd23c'), 0.9)
    cv.fill(np.abs(head) - 0.025, rgb('#8f2444'))
    cv.fill(cv.ellipse(-0.2, 0.36, 0.26, 0.06), WHITE, 0.6, soft=0.04)
    cv.fill(cv.circle(-0.36, 0.4, 0.035), WHITE, 0.8)
    return cv


# -- effects ----------------------------------------------------------------------------------
def burst_barrel():
    size = int(2.4 * U)
    cv = Canvas.centred(size, size, 1.2)
    rng = np.random.default_rng(3)
    for k in range(7):
        a = k / 7 * 2 * math.pi + 0.3
        x, y = 0.55 * math.cos(a), 0.55 * math.sin(a)
        cv.fill(cv.circle(x, y, 0.32), rgb('#f3e6d4'), 0.75, soft=0.1)
    cv.fill(cv.circle(0, 0, 0.45), rgb('#fff6e8'), 0.85, soft=0.15)
    for k in range(10):
        a = k / 10 * 2 * math.pi + rng.uniform(-0.2, 0.2)
        r0 = rng.uniform(0.55, 0.75)
        x, y = r0 * math.cos(a), r0 * math.sin(a)
        splinter(cv.frame(x, y, rng.uniform(0.14, 0.2)), math.degrees(a) + rng.uniform(-30, 30))
    ring = np.abs(cv.circle(0, 0, 0.9)) - 0.025
    cv.fill(ring, WHITE, 0.5)
    return cv


def splinter(v, deg):
    u, w = rotate(v.X, v.Y, 0.0, 0.0, deg)
    d = d_polygon(u, w, [(-1.0, -0.2), (0.2, -0.35), (1.0, 0.0), (0.1, 0.35), (-0.9, 0.25)])
    v.fill(d, WOOD)
    v.fill(np.abs(d) - 0.06, WOOD_DARK)


def particle_splinter():
    s = int(0.3 * U)
    cv = Canvas.centred(s, s, 1.05)
    splinter(cv, 20)
    return cv


def particle_dust():
    s = int(0.5 * U)
    cv = Canvas.centred(s, s, 1.0)
    cv.fill(cv.circle(0, 0, 0.8), rgb('#f3e6d4'), 0.9, soft=0.5)
    return cv


def burst_bubble():
    size = int(2.4 * U)
    cv = Canvas.centred(size, size, 1.2)
    ring = cv.circle(0, 0, 0.75)
    rainbow = mix(rgb('#9fe6ff'), rgb('#ffb3e6'), smoothstep(-1, 1, cv.X + cv.Y))
    cv.fill(np.abs(ring) - 0.035, rainbow, 0.8)
    for k in range(12):
        a = k / 12 * 2 * math.pi
        r0 = 0.95 if k % 2 else 0.85
        x, y = r0 * math.cos(a), r0 * math.sin(a)
        cv.fill(cv.circle(x, y, 0.07 if k % 2 else 0.05), rainbow, 0.85)
        cv.fill(cv.circle(x - 0.02, y - 0.02, 0.02), WHITE, 0.9)
        lx, ly = 0.55 * math.cos(a), 0.55 * math.sin(a)
        cv.fill(cv.segment(lx, ly, lx * 1.25, ly * 1.25) - 0.02, WHITE, 0.8)
    return cv


def particle_droplet():
    s = int(0.25 * U)
    cv = Canvas.centred(s, s, 1.0)
    cv.fill(cv.circle(0, 0, 0.85), rgb('#bfefff'), 0.85)
    cv.fill(np.abs(cv.circle(0, 0, 0.85)) - 0.08, rgb('#5fb7e0'), 0.7)
    cv.fill(cv.circle(-0.3, -0.3, 0.25), WHITE)
    return cv


def burst_merge():
    size = int(2.0 * U)
    cv = Canvas.centred(size, size, 1.1)
    cv.fill(cv.circle(0, 0, 0.55), WHITE, 0.7, soft=0.5)
    cols = ['#ffe45c', '#ff9ac0', '#9fe6ff', '#b9f28c']
    for k in range(8):
        a = k / 8 * 2 * math.pi + 0.2
        r0 = 0.78
        x, y = r0 * math.cos(a), r0 * math.sin(a)
        c = rgb(cols[k % 4])
        if k % 2:
            cv.fill(cv.polygon(star_points(x, y, 0.14, 0.06, deg=math.degrees(a))), c)
            cv.fill(np.abs(cv.polygon(star_points(x, y, 0.14, 0.06, deg=math.degrees(a)))) - 0.012, WHITE, 0.8)
        else:
            cv.fill(cv.polygon(sparkle_points(x, y, 0.16)), WHITE)
    cv.fill(np.abs(cv.circle(0, 0, 0.6)) - 0.02, WHITE, 0.7)
    return cv


def particle_sparkle():
    s = int(0.3 * U)
    cv = Canvas.centred(s, s, 1.0)
    cv.fill(cv.circle(0, 0, 0.5), WHITE, 0.5, soft=0.4)
    cv.fill(cv.polygon(sparkle_points(0, 0, 0.95, 0.22)), WHITE)
    return cv


def particle_star():
    s = int(0.3 * U)
    cv = Canvas.centred(s, s, 1.0)
    d = cv.polygon(star_points(0, 0.05, 0.95, 0.42))
    cv.fill(d, rgb('#ffe45c'))
    cv.fill(np.abs(d) - 0.06, rgb('#e0a51a'))
    cv.fill(cv.circle(-0.2, -0.15, 0.14), WHITE, 0.8)
    return cv


def bounce():
    """Speed lines trailing above a falling jelly; centred on the jelly, one radius = 1."""
    size = int(BOUNCE_SPAN * 1.0 * U)
    cv = Canvas.centred(size, size, BOUNCE_SPAN / 2)
    for x0, length, w in ((-0.62, 0.3, 0.045), (-0.22, 0.5, 0.055), (0.22, 0.42, 0.055), (0.62, 0.26, 0.045)):
        y_end = -math.sqrt(1.0 - x0 * x0) - 0.14  # just above the jelly's outline
        d = cv.segment(x0, y_end - length, x0, y_end) - w
        cv.fill(d, WHITE, 0.9)
        cv.fill(np.abs(d) - 0.012, rgb('#7fb2d9'), 0.7)
    return cv


def bubble(size=int(2 * U)):
    """A soap bubble wrapped around a jelly: clear middle, rainbow rim, two shines."""
    cv = Canvas.centred(size, size, 1.0)
    r = np.hypot(cv.X, cv.Y)
    R = 1.0 - 2 * cv.px
    disc = cv.coverage(r - R)
    ang = np.arctan2(cv.Y, cv.X)
    ring_col = mix(mix(rgb('#9fe6ff'), rgb('#ffb3e6'), 0.5 + 0.5 * np.sin(ang)), rgb('#fff2a8'),
                   np.clip(np.cos(ang - 0.6), 0, 1) * 0.6)
    cv.paint(disc * (0.1 + 0.55 * smoothstep(0.7, 1.0, r)), ring_col)
    cv.fill(np.abs(r - R + 0.02) - 0.02, WHITE, 0.75)
    cv.fill(cv.ellipse(-0.45, -0.52, 0.26, 0.11, -40), WHITE, 0.85, soft=0.05)
    cv.fill(cv.circle(-0.72, -0.2, 0.06), WHITE, 0.9)
    cv.fill(cv.polyline(arc_points(0, 0, 0.86, 0.86, 20, 65, 20)) - 0.03, WHITE, 0.6)
    return cv


def glow_result():
    size = int(3.0 * U)
    cv = Canvas.centred(size, size, 1.0)
    ang = np.arctan2(cv.Y, cv.X)
    r = np.hypot(cv.X, cv.Y)
    rays = smoothstep(0.3, 0.9, np.sin(ang * 8)) * (1 - smoothstep(0.3, 1.0, r))
    cv.paint(rays * 0.6, rgb('#fff4b0'))
    cv.paint((1 - smoothstep(0.0, 0.75, r)) * 0.8, rgb('#fffbe0'))
    for k in range(6):
        a = k / 6 * 2 * math.pi + 0.5
        cv.fill(cv.polygon(sparkle_points(0.7 * math.cos(a), 0.7 * math.sin(a), 0.1)), WHITE)
    return cv


def end_line():
    """The end-line marking across the box: pink and white dashes, 700 reference pixels wide."""
    w, h = 1400, 28
    cv = Canvas(w, h)
    period = 56
    local = cv.X % period
    rounded = np.hypot(np.maximum(np.abs(local - period / 2) - period * 0.3 + 6, 0),
                       np.maximum(np.abs(cv.Y - h / 2) - 1, 0)) - 6
    cv.fill(np.abs(cv.Y - h / 2) - 11, WHITE, 0.55)
    cv.fill(rounded, rgb('#ff5c8a'))
    return cv


def drop_guide():
    """A white vertical beam (tinted by the scene) that fades downwards."""
    w, h = 80, 1800
    cv = Canvas(w, h)
    across = 1 - smoothstep(0.0, 1.0, np.abs(cv.X - w / 2) / (w / 2))
    down = 1 - smoothstep(0.0, 1.0, cv.Y / h) * 0.7
    cv.paint(across * down * 0.8, WHITE)
    cv.fill(np.abs(cv.X - w / 2) - 3, WHITE, 0.9, mask=down)
    return cv


BUILDERS = {
    'bonus': bonus_background, 'barrel': barrel, 'hammer': hammer,
    'burst_barrel': burst_barrel, 'particle_splinter': particle_splinter, 'particle_dust': particle_dust,
    'burst_bubble': burst_bubble, 'particle_droplet': particle_droplet,
    'burst_merge': burst_merge, 'particle_sparkle': particle_sparkle, 'particle_star': particle_star,
    'bounce': bounce, 'bubble': bubble, 'glow_result': glow_result,
    'end_line': end_line, 'drop_guide': drop_guide,
}
TARGETS = {
    'bonus': CATALOGUE['bonusBackground'], 'barrel': CATALOGUE['barrel']['sprite'],
    'hammer': CATALOGUE['poke']['sprite'], 'bounce': CATALOGUE['bounce']['sprite'],
    'bubble': CATALOGUE['bubble']['sprite'], 'glow_result': CATALOGUE['resultGlow']['sprite'],
    'end_line': CATALOGUE['endLine'], 'drop_guide': CATALOGUE['dropGuide'],
}


def jobs():
    yield from (('bg', i) for i in range(len(BACKGROUNDS)))
    yield from ((name, None) for name in BUILDERS)


def run(job):
    name, index = job
    if name == 'bg':
        background(index).save(layout.file_for(CATALOGUE['backgrounds'][index]))
    else:
        BUILDERS[name]().save(layout.file_for(TARGETS.get(name, res('fx', name))))
    return job
