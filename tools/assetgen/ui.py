"""Interface art: buttons, panels, mode cards, lock, medals, logos, dots, titles, combo calls.

One style throughout: rounded candy shapes with a darker lip below, a gloss band on top and
a plum outline; sizes are in reference pixels and drawn at twice that.
"""
import math

import numpy as np
from PIL import Image

from . import field, jellies, layout
from .lettering import plain, text_art
from .raster import Canvas, heart_points, mix, rgb, save_png, smoothstep, sparkle_points, star_points

K = layout.IMAGE_PX_PER_REF_PX
WHITE = np.ones(3)
PLUM = rgb('#5a2d4f')
THEME = {'pink': '#ff6fa5', 'mint': '#2fcfa5', 'sky': '#41a8f5', 'yellow': '#ffc42e', 'purple': '#9a66f0',
         'gray': '#b7b1c2', 'orange': '#ff8f3c'}
CANDY = ['#ff5c8a', '#ff9a3c', '#ffc42e', '#6fcf4a', '#41a8f5', '#9a66f0', '#ff6fb0', '#2fcfae']


def ui(name):
    return f'sprites/ui/{name}'


def save(img, resource):
    save_png(img if isinstance(img, Image.Image) else img.image(), layout.file_for(resource))


# -- shapes -------------------------------------------------------------------------------------
def candy_box(cv, cx, cy, hw, hh, radius, color, lip=None, outline=PLUM, gloss=True):
    """A raised rounded box: lip below, gradient face, gloss band, outline (design units = image px)."""
    c = rgb(color)
    lip = hh * 0.16 if lip is None else lip
    dark = mix(c, c * c * 0.7, 0.7)
    body_y = cy - lip / 2
    d_lip = cv.box(cx, body_y + lip, hw, hh - lip / 2, radius)
    d_face = cv.box(cx, body_y, hw, hh - lip / 2, radius)
    cv.fill(d_lip, dark)
    t = smoothstep(body_y - hh, body_y + hh, cv.Y)
    cv.fill(d_face, mix(mix(c, WHITE, 0.3), c, t))
    if gloss:
        cv.fill(cv.box(cx, body_y - hh * 0.45, hw - radius * 0.6, hh * 0.16, hh * 0.16), WHITE, 0.45,
                soft=2.0)
    outer = np.minimum(d_lip, d_face)
    w = max(3.0, min(hw, hh) * 0.07)
    cv.fill(np.abs(outer + w / 2) - w / 2, outline)
    return d_face


def button(color, w, h):
    cv = Canvas(w * K, h * K)
    candy_box(cv, w * K / 2, h * K / 2, w * K / 2 - 3, h * K / 2 - 3, h * K / 2 - 3, THEME[color])
    return cv


def round_button(color, icon, size=112):
    s = size * K
    cv = Canvas(s, s)
    candy_box(cv, s / 2, s / 2, s / 2 - 3, s / 2 - 3, s / 2 - 3, THEME[color])
    v = cv.frame(s / 2, s / 2 - s * 0.06, s * 0.3)
    draw_icon(v, icon)
    return cv


def _ink_icon(v, d, stroke=0.16):
    """White glyph with a plum outline."""
    v.fill(d - stroke, PLUM)
    v.fill(d, WHITE)


def draw_icon(v, icon):
    if icon == 'close':
        d = np.minimum(v.segment(-0.6, -0.6, 0.6, 0.6), v.segment(-0.6, 0.6, 0.6, -0.6)) - 0.2
    elif icon == 'option':
        ang = np.arctan2(v.Y, v.X)
        r = np.hypot(v.X, v.Y)
        teeth = 0.78 + 0.18 * smoothstep(-0.3, 0.3, np.cos(ang * 8))
        d = np.maximum(r - teeth, -(r - 0.3))
    elif icon == 'ranking':
        cup = v.polygon([(-0.6, -0.8), (0.6, -0.8), (0.45, 0.0), (0.15, 0.25), (0.15, 0.45), (0.45, 0.6),
                         (0.45, 0.85), (-0.45, 0.85), (-0.45, 0.6), (-0.15, 0.45), (-0.15, 0.25), (-0.45, 0.0)])
        handles = np.minimum(np.abs(v.circle(-0.6, -0.4, 0.27)) - 0.09, np.abs(v.circle(0.6, -0.4, 0.27)) - 0.09)
        d = np.minimum(cup, handles)
    elif icon == 'home':
        roof = v.polygon([(-0.9, -0.05), (0.0, -0.85), (0.9, -0.05)])
        house = v.box(0, 0.35, 0.6, 0.5, 0.08)
        d = np.maximum(np.minimum(roof, house), -v.box(0, 0.55, 0.17, 0.3, 0.06))
    elif icon == 'pause':
        d = np.minimum(v.box(-0.3, 0, 0.16, 0.65, 0.1), v.box(0.3, 0, 0.16, 0.65, 0.1))
    elif icon in ('next', 'prev', 'play'):
        s = 1 if icon != 'prev' else -1
        d = v.polygon([(-0.45 * s, -0.7), (0.65 * s, 0.0), (-0.45 * s, 0.7)]) - 0.08
    elif icon == 'retry':
        ring = np.abs(v.circle(0, 0.05, 0.6)) - 0.16
        gap = np.maximum(v.X - 0.0, -v.Y - 0.0)  # opening at the upper right
        head = v.polygon([(0.05, -0.95), (0.6, -0.55), (0.05, -0.2)])
        d = np.minimum(np.maximum(ring, -gap), head)
    elif icon in ('sound_on', 'sound_off'):
        body = np.minimum(v.box(-0.55, 0, 0.2, 0.25, 0.05), v.polygon([(-0.5, -0.25), (0.05, -0.7), (0.05, 0.7),
                                                                        (-0.5, 0.25)]))
        if icon == 'sound_on':
            waves = np.minimum(np.abs(v.circle(0.05, 0, 0.42)) - 0.08, np.abs(v.circle(0.05, 0, 0.72)) - 0.08)
            waves = np.maximum(waves, -(v.X - 0.2))
            d = np.minimum(body, waves)
        else:
            cross = np.minimum(v.segment(0.3, -0.3, 0.8, 0.3), v.segment(0.3, 0.3, 0.8, -0.3)) - 0.11
            d = np.minimum(body, cross)
    elif icon == 'info':
        d = np.minimum(v.circle(0, -0.6, 0.17), v.box(0, 0.25, 0.14, 0.5, 0.07))
    elif icon == 'hammer':
        head = v.box(0, -0.35, 0.75, 0.32, 0.2, deg=-30)
        handle = v.box(0.25, 0.35, 0.12, 0.55, 0.08, deg=-30)
        d = np.minimum(head, handle)
    else:
        raise ValueError(icon)
    _ink_icon(v, d)


# -- panels -------------------------------------------------------------------------------------
def panel(w=240, h=240, border='#ff9cc2', face='#fffaf5'):
    """A 9-slice popup board: white face, candy border, soft shadow."""
    cv = Canvas(w * K, h * K)
    W, H = w * K, h * K
    cv.fill(cv.box(W / 2, H / 2 + 8, W / 2 - 10, H / 2 - 14, 56), PLUM, 0.25, soft=14)
    outer = cv.box(W / 2, H / 2 - 4, W / 2 - 10, H / 2 - 14, 56)
    cv.fill(outer, rgb(border))
    cv.fill(np.abs(outer + 3) - 3, PLUM)
    inner = cv.box(W / 2, H / 2 - 4, W / 2 - 34, H / 2 - 38, 36)
    cv.fill(inner, rgb(face))
    cv.fill(np.abs(inner) - 2, mix(rgb(border), PLUM, 0.3), 0.6)
    return cv


def ribbon(w=560, h=120, color='#ff6fa5'):
    """A title ribbon with folded tails."""
    cv = Canvas(w * K, h * K)
    W, H = w * K, h * K
    c = rgb(color)
    dark = mix(c, c * c * 0.7, 0.7)
    for s in (-1, 1):
        tail = cv.polygon([(W / 2 + s * (W / 2 - 140), H * 0.3), (W / 2 + s * (W / 2 - 6), H * 0.3),
                           (W / 2 + s * (W / 2 - 60), H * 0.62), (W / 2 + s * (W / 2 - 6), H * 0.94),
                           (W / 2 + s * (W / 2 - 140), H * 0.94)])
        cv.fill(tail, dark)
        cv.fill(np.abs(tail) - 3, PLUM)
    candy_box(cv, W / 2, H * 0.46, W / 2 - 90, H * 0.4, 28, color, lip=10)
    return cv


def cell(mine=False, w=640, h=96):
    cv = Canvas(w * K, h * K)
    W, H = w * K, h * K
    col = rgb('#fff1b8') if mine else rgb('#ffffff')
    d = cv.box(W / 2, H / 2, W / 2 - 6, H / 2 - 8, 30)
    cv.fill(cv.box(W / 2, H / 2 + 5, W / 2 - 6, H / 2 - 8, 30), PLUM, 0.18)
    cv.fill(d, col)
    cv.fill(np.abs(d) - 2.5, rgb('#ffb347') if mine else rgb('#f0d6e4'))
    return cv


def badge(w=72):
    s = w * K
    cv = Canvas(s, s)
    d = cv.circle(s / 2, s / 2, s / 2 - 6)
    cv.fill(d, rgb('#c9b8e8'))
    cv.fill(np.abs(d + 3) - 3, PLUM)
    cv.fill(cv.circle(s / 2, s / 2, s / 2 - 18), rgb('#efe8fa'))
    return cv


def toggle(on):
    w, h = 120, 64
    cv = Canvas(w * K, h * K)
    W, H = w * K, h * K
    track = cv.box(W / 2, H / 2, W / 2 - 4, H / 2 - 8, H / 2 - 8)
    cv.fill(track, rgb('#5fd38a') if on else rgb('#cfc8d8'))
    cv.fill(np.abs(track + 3) - 3, PLUM)
    kx = W - H / 2 - 2 if on else H / 2 + 2
    knob = cv.circle(kx, H / 2 - 2, H / 2 - 16)
    cv.fill(cv.circle(kx, H / 2 + 3, H / 2 - 16), PLUM, 0.25)
    cv.fill(knob, WHITE)
    cv.fill(np.abs(knob) - 2.5, PLUM)
    return cv


def radio(on):
    s = 64 * K
    cv = Canvas(s, s)
    d = cv.circle(s / 2, s / 2, s / 2 - 8)
    cv.fill(d, WHITE)
    cv.fill(np.abs(d + 3) - 3, PLUM)
    if on:
        cv.fill(cv.circle(s / 2, s / 2, s / 2 - 26), rgb(THEME['pink']))
    return cv


def check_mark(size=96):
    s = size * K
    cv = Canvas(s, s)
    v = cv.frame(s / 2, s / 2, s * 0.42)
    d = v.polyline([(-0.6, 0.0), (-0.15, 0.45), (0.65, -0.5)]) - 0.17
    v.fill(d - 0.14, PLUM)
    v.fill(d, rgb('#6fdc5a'))
    return cv


def page_dot():
    s = 28 * K
    cv = Canvas(s, s)
    cv.fill(cv.circle(s / 2, s / 2, s / 2 - 4), WHITE)
    return cv


def hud_box(w=200, h=96, color='#ffffff'):
    """A translucent rounded plate behind score, goal and next-jelly read-outs."""
    cv = Canvas(w * K, h * K)
    W, H = w * K, h * K
    d = cv.box(W / 2, H / 2, W / 2 - 6, H / 2 - 6, 34)
    cv.fill(d, rgb(color), 0.78)
    cv.fill(np.abs(d + 2.5) - 2.5, PLUM, 0.85)
    return cv


# -- lock and medals ----------------------------------------------------------------------------
def lock(opened):
    s = 128 * K
    cv = Canvas(s, s)
    v = cv.frame(s / 2, s * 0.56, s * 0.42)
    lift = 0.2 if opened else 0.0
    ring = np.abs(v.box(0, -0.38 - lift, 0.36, 0.42, 0.36)) - 0.1
    # closed: both legs reach into the body; open: the right leg comes free of it
    bottom = np.where(v.X > 0, -0.3 - lift, 0.0) if opened else 0.0
    shackle = np.maximum(ring, v.Y - bottom)
    v.fill(shackle - 0.05, PLUM)
    v.fill(shackle, mix(rgb('#d8dce6'), rgb('#9aa3b8'), smoothstep(-0.5, 0.5, v.X)))
    body = v.box(0, 0.32, 0.6, 0.46, 0.16)
    v.fill(body - 0.05, PLUM)
    v.fill(body, mix(rgb('#ffd84a'), rgb('#f0a020'), smoothstep(-0.1, 0.8, v.Y)))
    v.fill(v.box(0, 0.05, 0.5, 0.08, 0.08), WHITE, 0.45)
    key = np.minimum(v.circle(0, 0.26, 0.12), v.box(0, 0.45, 0.05, 0.14, 0.03))
    v.fill(key, PLUM)
    return cv


MEDALS = {1: ('#ffe066', '#f0a500', '#ff5c8a'), 2: ('#f4f7fb', '#a9b4c2', '#41a8f5'),
          3: ('#f6c08c', '#b86a33', '#6fcf4a')}


def medal(rank):
    s = 112 * K
    cv = Canvas(s, s)
    v = cv.frame(s / 2, s / 2, s / 2)
    light, dark, ribbon_col = (rgb(c) for c in MEDALS[rank])
    for side in (-1, 1):
        strap = v.polygon([(side * 0.08, -0.2), (side * 0.5, -0.98), (side * 0.2, -0.98), (side * -0.2, -0.3)])
        v.fill(strap - 0.04, PLUM)
        v.fill(strap, ribbon_col)
    disc = v.circle(0, 0.22, 0.66)
    v.fill(disc - 0.05, PLUM)
    v.fill(disc, mix(light, dark, smoothstep(-0.5, 0.9, v.X * 0.5 + v.Y)))
    v.fill(np.abs(v.circle(0, 0.22, 0.5)) - 0.035, mix(dark, PLUM, 0.2), 0.8)
    v.fill(v.ellipse(-0.25, -0.05, 0.18, 0.08, -35), WHITE, 0.7, soft=0.04)
    img = cv.image()
    num = plain(str(rank), s * 0.42, '#ffffff', 'Black')
    shadow = plain(str(rank), s * 0.42, '#5a2d4f', 'Black')
    cx, cy = s // 2 - num.width // 2, int(s * 0.61) - num.height // 2
    for dx, dy in ((-3, 0), (3, 0), (0, -3), (0, 4), (-2, 3), (2, 3)):
        img.alpha_composite(shadow, (cx + dx, cy + dy))
    img.alpha_composite(num, (cx, cy))
    return img


# -- mode cards ---------------------------------------------------------------------------------
CARDS = {'classic': ('pink', 'flag', (5, 2, 9)), 'infinite': ('sky', 'infinity', (6, 8, 3)),
         'timeattack': ('yellow', 'clock', (1, 4, 10))}


def card(mode, locked):
    w, h = 620, 260
    W, H = w * K, h * K
    color, emblem, faces = CARDS[mode]
    cv = Canvas(W, H)
    face = candy_box(cv, W / 2, H / 2, W / 2 - 6, H / 2 - 6, 60, THEME[color], lip=22)
    inside = cv.coverage(face + 14)
    gx = (cv.X + (np.floor(cv.Y / 46) % 2) * 23) % 46 - 23
    gy = cv.Y % 46 - 23
    cv.fill(np.hypot(gx, gy) - 5, WHITE, 0.22, mask=inside)
    cv.fill(np.abs(face + 14) - 3, WHITE, 0.55)
    # a window on the left holding the emblem
    win = cv.circle(H * 0.5, H * 0.46, H * 0.36)
    cv.fill(win, WHITE, 0.9)
    cv.fill(np.abs(win) - 3, PLUM, 0.8)
    v = cv.frame(H * 0.5, H * 0.46, H * 0.26)
    emblem_shape(v, emblem, rgb(THEME[color]))
    img = cv.image()
    # three little jellies peeking along the bottom edge
    for k, lv in enumerate(faces):
        size = int(H * (0.3 - 0.03 * k))
        jelly = jellies.skin(lv, 'happy' if k == 0 else 'normal', False, size).image()
        img.alpha_composite(jelly, (int(W - 90 - (k + 1) * H * 0.3), int(H * 0.86 - size)))
    for x, y, r in ((W * 0.45, H * 0.22, 16), (W * 0.92, H * 0.2, 12)):
        sp = Canvas(64, 64)
        sp.fill(sp.polygon(sparkle_points(32, 32, r * 1.6)), WHITE)
        img.alpha_composite(sp.image(), (int(x - 32), int(y - 32)))
    if locked:
        arr = np.asarray(img).astype(float)
        grey = arr[..., :3] @ np.array([0.3, 0.59, 0.11])
        arr[..., :3] = (arr[..., :3] * 0.15 + grey[..., None] * 0.85) * 0.78 + 30
        img = Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), 'RGBA')
    return img


def emblem_shape(v, emblem, color):
    deep = mix(color, PLUM, 0.35)
    if emblem == 'flag':
        pole = v.box(-0.45, 0.05, 0.07, 0.85, 0.05)
        cloth = v.polygon([(-0.4, -0.8), (0.75, -0.5), (-0.4, -0.1)])
        v.fill(pole - 0.06, PLUM)
        v.fill(pole, rgb('#c9b8e8'))
        v.fill(cloth - 0.06, PLUM)
        v.fill(cloth, color)
        v.fill(v.polygon(star_points(-0.05, -0.46, 0.16, 0.07)), WHITE)
        steps = np.minimum(v.box(0.1, 0.8, 0.7, 0.12, 0.05), v.box(0.35, 0.55, 0.45, 0.13, 0.05))
        v.fill(steps - 0.06, PLUM)
        v.fill(steps, rgb('#ffd84a'))
    elif emblem == 'infinity':
        pts = [(0.62 * math.cos(t) / (1 + math.sin(t) ** 2) * 1.4, 0.62 * math.sin(t) * math.cos(t) / (1 + math.sin(t) ** 2) * 1.6)
               for t in np.linspace(0, 2 * math.pi, 120)]
        d = v.polyline(pts) - 0.15
        v.fill(d - 0.07, PLUM)
        v.fill(d, deep)
        v.fill(v.polyline(pts) - 0.05, mix(color, WHITE, 0.45))
    elif emblem == 'clock':
        face = v.circle(0, 0.08, 0.78)
        v.fill(v.box(0, -0.82, 0.16, 0.12, 0.04) - 0.06, PLUM)
        v.fill(v.box(0, -0.82, 0.16, 0.12, 0.04), deep)
        v.fill(face - 0.07, PLUM)
        v.fill(face, WHITE)
        v.fill(np.abs(v.circle(0, 0.08, 0.66)) - 0.06, color)
        for k in range(12):
            a = k / 12 * 2 * math.pi
            v.fill(v.circle(0.52 * math.cos(a), 0.08 + 0.52 * math.sin(a), 0.04), PLUM)
        v.fill(v.segment(0, 0.08, 0, -0.36) - 0.06, PLUM)
        v.fill(v.segment(0, 0.08, 0.3, 0.22) - 0.06, PLUM)
        v.fill(v.circle(0, 0.08, 0.08), rgb(THEME['pink']))


# -- words --------------------------------------------------------------------------------------
def logo(lang):
    text = 'Jellybox' if lang == 'en' else 'ゼリーボックス'
    art = text_art(text, 190 if lang == 'en' else 150, CANDY, bounce=0.07)
    pad = 40
    img = Image.new('RGBA', (art.width + pad * 2, art.height + pad * 2 + 40), (0, 0, 0, 0))
    img.alpha_composite(art, (pad, pad))
    # a little jelly sitting on the last letter
    j = jellies.skin(11 if lang == 'en' else 9, 'happy', False, 150).image()
    img.alpha_composite(j, (img.width - j.width - 4, 0))
    return img


TITLES = {
    'clear': ('Stage Clear!', 'ステージクリア！', ['#ffc42e', '#ff9a3c']),
    'gameover': ('Game Over', 'ゲームオーバー', ['#9a66f0', '#41a8f5']),
    'timesup': ("Time's Up!", 'タイムアップ！', ['#ff5c8a', '#ff9a3c']),
    'newrecord': ('New Record!', '新記録！', ['#ff5c8a', '#ffc42e', '#6fcf4a', '#41a8f5']),
    'bestscore': ('Best Score', 'ベストスコア', ['#ff6fb0']),
}


def title(key, lang):
    en, jp, colors = TITLES[key]
    return text_art(en if lang == 'en' else jp, 120, colors, bounce=0.04)


def combo(index, lang):
    """One announcement per chain level 3..11; grander as it climbs."""
    from .sounds import WORDS_EN, WORDS_JP
    word = (WORDS_EN if lang == 'en' else WORDS_JP)[index]
    size = 100 + index * 6 if lang == 'en' else 96 + index * 6
    colors = CANDY[index % len(CANDY):] + CANDY[:index % len(CANDY)] if index >= 5 else [CANDY[index]]
    art = text_art(word, size, colors, bounce=0.05 + index * 0.005)
    pad = 30 + index * 4
    img = Image.new('RGBA', (art.width + pad * 2, art.height + pad * 2), (0, 0, 0, 0))
    rays = Canvas(img.width, img.height)
    if index >= 2:
        for k in range(min(3 + index, 10)):
            a = k / min(3 + index, 10) * 2 * math.pi + 0.3
            x = img.width / 2 + math.cos(a) * img.width * 0.47
            y = img.height / 2 + math.sin(a) * img.height * 0.44
            rays.fill(rays.polygon(sparkle_points(x, y, 14 + index * 2)), WHITE)
            rays.fill(np.abs(rays.polygon(sparkle_points(x, y, 14 + index * 2))) - 1.5, PLUM, 0.6)
    img.alpha_composite(rays.image())
    img.alpha_composite(art, (pad, pad))
    return img


def combo_extra():
    """The burst behind the highest announcements: rays, hearts and stars in a ring."""
    W, H = 1300, 700
    cv = Canvas(W, H)
    ang = np.arctan2((cv.Y - H / 2) * 1.8, cv.X - W / 2)
    r = np.hypot((cv.X - W / 2) / (W / 2), (cv.Y - H / 2) / (H / 2))
    rays = smoothstep(0.2, 0.6, np.sin(ang * 14)) * smoothstep(1.0, 0.45, r) * smoothstep(0.1, 0.35, r)
    cv.paint(rays * 0.75, rgb('#fff2a8'))
    rng = np.random.default_rng(11)
    for k in range(18):
        a = k / 18 * 2 * math.pi
        x = W / 2 + math.cos(a) * W * 0.44 * rng.uniform(0.85, 1.0)
        y = H / 2 + math.sin(a) * H * 0.42 * rng.uniform(0.85, 1.0)
        c = rgb(CANDY[k % len(CANDY)])
        if k % 3 == 0:
            d = cv.polygon(heart_points(x, y, 26))
        elif k % 3 == 1:
            d = cv.polygon(star_points(x, y, 28, 12, deg=rng.uniform(-100, -80)))
        else:
            d = cv.circle(x, y, 14)
        cv.fill(d - 3, PLUM, 0.8)
        cv.fill(d, c)
    return cv


# -- tutorial pages -----------------------------------------------------------------------------
TUTORIAL_W, TUTORIAL_H = 520, 560


def _page():
    W, H = TUTORIAL_W * K, TUTORIAL_H * K
    cv = Canvas(W, H)
    d = cv.box(W / 2, H / 2, W / 2 - 8, H / 2 - 8, 50)
    cv.fill(d, mix(rgb('#eaf6ff'), WHITE, smoothstep(0, H, cv.Y) * 0.5))
    cv.fill(np.abs(d) - 3, rgb('#b9d9f2'))
    return cv


def _box(cv, x0, y0, x1, y1):
    """A mini play box: glass walls and floor."""
    inner = cv.box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, 24)
    cv.fill(inner, rgb('#ffffff'), 0.6)
    walls = np.maximum(np.abs(inner) - 9, -(cv.Y - y0 - 30))  # sides and floor, open at the top
    cv.fill(walls, rgb('#7fb2d9'))


def _put(img, picture, cx, cy):
    img.alpha_composite(picture, (int(cx - picture.width / 2), int(cy - picture.height / 2)))


def _jelly(level, px, state='normal'):
    return jellies.skin(level, state, False, int(px)).image()


def _arrow(cv, x0, y0, x1, y1, color='#ff6fa5', width=16):
    ang = math.atan2(y1 - y0, x1 - x0)
    hx, hy = x1 - math.cos(ang) * 40, y1 - math.sin(ang) * 40
    shaft = cv.segment(x0, y0, hx, hy) - width / 2
    px, py = -math.sin(ang), math.cos(ang)
    head = cv.polygon([(x1, y1), (hx + px * 34, hy + py * 34), (hx - px * 34, hy - py * 34)])
    d = np.minimum(shaft, head)
    cv.fill(d - 6, PLUM)
    cv.fill(d, rgb(color))


def _finger(cv, x, y, scale=1.0):
    v = cv.frame(x, y, 90 * scale)
    d = np.minimum.reduce([v.box(0, -0.35, 0.17, 0.6, 0.17), v.box(0.15, 0.45, 0.55, 0.45, 0.3),
                           v.box(0.28, 0.0, 0.15, 0.3, 0.15), v.box(0.55, 0.08, 0.15, 0.28, 0.15)])
    v.fill(d - 0.08, PLUM)
    v.fill(d, rgb('#ffe2cc'))
    v.fill(v.box(0, -0.82, 0.1, 0.08, 0.08), WHITE, 0.8)


def _numbers(img, text, cx, cy, size=90, color='#ff6fa5'):
    _put(img, text_art(text, size, color, shadow=0.25), cx, cy)


def tutorial(mode, page):
    cv = _page()
    W, H = cv.w, cv.h
    if mode == 'classic' and page == 1:  # aim and drop
        _box(cv, 150, 380, W - 150, H - 70)
        _arrow(cv, W / 2 - 110, 230, W / 2 - 250, 230)
        _arrow(cv, W / 2 + 110, 230, W / 2 + 250, 230)
        _arrow(cv, W / 2, 330, W / 2, 560, '#41a8f5')
        img = cv.image()
        _put(img, _jelly(4, 150), W / 2, 230)
        for lv, x, y in ((6, 330, H - 200), (3, 540, H - 140), (5, 720, H - 180)):
            _put(img, _jelly(lv, jellies_px(lv)), x, y)
        fc = Canvas(W, H)
        _finger(fc, W / 2 + 150, 420, 1.0)
        img.alpha_composite(fc.image())
    elif mode == 'classic' and page == 2:  # two alike make the next
        img = cv.image()
        _put(img, _jelly(3, 200), 220, 420)
        _put(img, _jelly(3, 200), 520, 420)
        _numbers(img, '+', 370, 420, 110)
        _numbers(img, '=', 370, 760, 110, '#41a8f5')
        _put(img, _jelly(4, 300, 'happy'), 640, 760)
        burst = Image.open(layout.file_for(field.CATALOGUE['bursts']['merge']['sprite']))
        _put(img, burst.resize((380, 380)), 640, 760)
        _put(img, _jelly(4, 260, 'happy'), 640, 760)
    elif mode == 'classic' and page == 3:  # gather the goal jellies
        img = cv.image()
        goal = Image.open(layout.file_for(layout.jelly_resource(6, 'goal')))
        _put(img, goal.resize((300, 300)), W / 2 - 120, 330)
        _numbers(img, '×3', W / 2 + 170, 340, 130)
        for k in range(3):
            _put(img, _jelly(6, 220, 'happy'), 260 + k * 260, 800)
        ck = check_mark(80).image()
        _put(img, ck, W / 2 + 330, 560)
    elif mode == 'classic' and page == 4:  # barrels and bubbles
        img = cv.image()
        bar = Image.open(layout.file_for(field.CATALOGUE['barrel']['sprite']))
        _put(img, bar.resize((210, 210)), 260, 330)
        burst = Image.open(layout.file_for(field.CATALOGUE['bursts']['barrel']['sprite']))
        _put(img, _jelly(2, 150), 470, 300)
        _put(img, _jelly(2, 150), 470, 430)
        _put(img, burst.resize((300, 300)), 780, 360)
        ac = Canvas(W, H)
        _arrow(ac, 560, 360, 660, 360)
        _arrow(ac, 560, 810, 660, 810)
        img.alpha_composite(ac.image())
        bub = Image.open(layout.file_for(field.CATALOGUE['bubble']['sprite']))
        _put(img, _jelly(3, 200), 300, 810)
        _put(img, bub.resize((232, 232)), 300, 810)
        _put(img, _jelly(3, 170), 470, 810)
        _put(img, _jelly(3, 200, 'happy'), 820, 810)
    elif (mode, page) in (('classic', 5), ('timeattack', 2)):  # keep the pile under the line
        _box(cv, 150, 250, W - 150, H - 70)
        img = cv.image()
        line = Image.open(layout.file_for(field.CATALOGUE['endLine']))
        for lv, x, y in ((8, 330, H - 220), (7, 640, H - 200), (6, 420, H - 520), (5, 700, H - 500),
                         (4, 520, H - 760)):
            _put(img, _jelly(lv, jellies_px(lv), 'hard' if y > H - 300 else 'normal'), x, y)
        _put(img, line.crop((0, 0, 740, line.height)), W / 2, 420)
        xc = Canvas(W, H)
        v = xc.frame(W - 170, 300, 70)
        d = np.minimum(v.segment(-0.6, -0.6, 0.6, 0.6), v.segment(-0.6, 0.6, 0.6, -0.6)) - 0.22
        v.fill(d - 0.14, PLUM)
        v.fill(d, rgb('#ff5c6a'))
        img.alpha_composite(xc.image())
    elif mode == 'timeattack' and page == 1:  # merge fast against the clock
        img = cv.image()
        clock = Canvas(400, 400)
        emblem_shape(clock.frame(200, 200, 180), 'clock', rgb(THEME['yellow']))
        _put(img, clock.image(), W / 2, 330)
        _numbers(img, '120', W / 2, 600, 130, '#ff9a3c')
        for k, lv in enumerate((2, 3, 4, 5)):
            _put(img, _jelly(lv, 130 + k * 25, 'happy'), 230 + k * 200, 880)
    elif mode == 'infinite' and page == 1:  # play on, the score keeps adding up
        img = cv.image()
        inf = Canvas(500, 360)
        emblem_shape(inf.frame(250, 180, 200), 'infinity', rgb(THEME['sky']))
        _put(img, inf.image(), W / 2, 320)
        _numbers(img, '12,345', W / 2, 620, 120, '#41a8f5')
        ac = Canvas(W, H)
        _arrow(ac, W / 2 + 260, 700, W / 2 + 260, 540, '#6fcf4a')
        img.alpha_composite(ac.image())
        for k, lv in enumerate((9, 10, 11)):
            _put(img, _jelly(lv, 220, 'happy' if k == 2 else 'normal'), 260 + k * 260, 900)
    elif mode == 'infinite' and page == 2:  # the hammer
        img = cv.image()
        hammer = Image.open(layout.file_for(field.CATALOGUE['poke']['sprite']))
        _put(img, hammer.rotate(-25, expand=True, resample=Image.BICUBIC), W / 2 - 60, 350)
        _put(img, _jelly(8, 330, 'hard'), W / 2, 820)
        burst = Image.open(layout.file_for(field.CATALOGUE['bursts']['merge']['sprite']))
        _put(img, burst.resize((300, 300)), W / 2 + 20, 640)
    else:
        raise ValueError((mode, page))
    return img


def jellies_px(level):
    """Jelly size on a tutorial page: real proportions, shrunk to fit."""
    from .catalogue import radius
    return radius(level) * 2 * 100


TUTORIALS = {'classic': 5, 'timeattack': 2, 'infinite': 2}


def time_warning():
    """A red glow around the screen edges for the last seconds of Time Attack."""
    W, H = field.BG_W * K, field.BG_H * K
    cv = Canvas(W, H, K)
    edge = np.minimum.reduce([cv.X, field.BG_W - cv.X, cv.Y, field.BG_H - cv.Y])
    cv.paint((1 - smoothstep(0, 140, edge)) ** 1.4 * 0.7, rgb('#ff3d5e'))
    return cv


def icon(kind, size=64):
    """Small read-out icons for the play screen: a clock and a star."""
    s = size * K
    cv = Canvas(s, s)
    v = cv.frame(s / 2, s / 2, s * 0.42)
    if kind == 'clock':
        emblem_shape(v.frame(0, -0.05, 1.0), 'clock', rgb(THEME['yellow']))
    else:
        d = v.polygon(star_points(0, 0.08, 0.95, 0.45))
        v.fill(d - 0.1, PLUM)
        v.fill(d, mix(rgb('#ffe45c'), rgb('#f5a623'), smoothstep(-0.6, 0.8, v.Y)))
        v.fill(v.ellipse(-0.2, -0.2, 0.18, 0.09, -30), WHITE, 0.7)
    return cv


ROUND_BUTTONS = {'close': 'pink', 'option': 'sky', 'ranking': 'yellow', 'home': 'mint', 'pause': 'sky',
                 'next': 'pink', 'prev': 'pink', 'play': 'mint', 'retry': 'yellow', 'sound_on': 'mint',
                 'sound_off': 'gray', 'info': 'purple', 'hammer': 'orange'}
BUTTONS = ('pink', 'mint', 'sky', 'yellow', 'gray')
LANGS = ('en', 'jp')


def medal_resource(rank):
    return f'UI/Sprites/rank_{rank}th'


def combo_resource(level, lang):
    return ui(f'combo/combo_{level:02d}_{lang}')


INTERFACE = {
    'buttons': {c: ui(f'btn_{c}') for c in BUTTONS},
    'buttonSlice': 48,  # 9-slice borders, in reference pixels
    'roundButtons': {i: ui(f'btn_round_{i}') for i in ROUND_BUTTONS},
    'panel': ui('panel'), 'panelSlice': 40,
    'ribbon': ui('panel_ribbon'),
    'rankCell': ui('cell'), 'rankCellMine': ui('cell_mine'), 'rankBadge': ui('rank_badge'), 'cellSlice': 24,
    'medals': [medal_resource(r) for r in (1, 2, 3)],
    'toggleOn': ui('toggle_on'), 'toggleOff': ui('toggle_off'),
    'radioOn': ui('radio_on'), 'radioOff': ui('radio_off'), 'check': ui('check'),
    'pageDot': ui('page_dot'), 'hudBox': ui('hud_box'), 'hudSlice': 24,
    'bubbleMark': ui('bubble_mark'), 'goalBarrel': ui('goal_barrel'),
    'timeWarning': ui('time_warning'), 'iconClock': ui('icon_clock'), 'iconStar': ui('icon_star'),
    'lockClosed': ui('lock_closed'), 'lockOpen': ui('lock_open'), 'lobbyPattern': ui('lobby_pattern'),
    'cards': {m: {'open': ui(f'card_{m}_open'), 'locked': ui(f'card_{m}_locked')} for m in CARDS},
    'logo': {lang: ui(f'logo_{lang}') for lang in LANGS},
    'titles': {k: {lang: ui(f'title_{k}_{lang}') for lang in LANGS} for k in TITLES},
    'combo': {lang: [combo_resource(lv, lang) for lv in range(3, 12)] for lang in LANGS},
    'comboExtra': ui('combo/combo_extra'),
    'tutorials': {m: [ui(f'tutorial/{m}_{p}') for p in range(1, n + 1)] for m, n in TUTORIALS.items()},
}


def small_bubble():
    return field.bubble(48 * K)


def goal_barrel():
    cv = Canvas.centred(240, 240, 1.12)
    cv.fill(cv.ellipse(0.0, 0.97, 0.7, 0.12), PLUM, 0.22, soft=0.12)
    field.barrel_shape(cv.frame(0, -0.04, 0.95))
    return cv


def jobs():
    yield from (('button', c) for c in BUTTONS)
    yield from (('round', i) for i in ROUND_BUTTONS)
    yield from (('single', k) for k in SINGLES)
    yield from (('medal', r) for r in (1, 2, 3))
    yield from (('card', (m, locked)) for m in CARDS for locked in (False, True))
    yield from (('logo', lang) for lang in LANGS)
    yield from (('title', (k, lang)) for k in TITLES for lang in LANGS)
    yield from (('combo', (i, lang)) for i in range(9) for lang in LANGS)
    yield from (('tutorial', (m, p)) for m, n in TUTORIALS.items() for p in range(1, n + 1))


def lobby_pattern():
    """A tile that repeats seamlessly (the lobby scrolls it): soft hearts, dots and twinkles."""
    n = 256
    cv = Canvas(n, n)
    marks = [('heart', 48, 48, 22), ('dot', 176, 48, 10), ('twinkle', 112, 112, 16), ('dot', 48, 176, 8),
             ('heart', 176, 176, 18), ('twinkle', 240, 112, 10), ('dot', 112, 240, 6)]
    tint = rgb('#ffc9dc')
    for kind, x, y, size in marks:
        # each mark also at the tile's opposite edges, so the tile's seams never cut one
        for ox in (-n, 0, n):
            for oy in (-n, 0, n):
                cx, cy = x + ox, y + oy
                if kind == 'heart':
                    d = cv.polygon(heart_points(cx, cy, size))
                elif kind == 'dot':
                    d = cv.circle(cx, cy, size)
                else:
                    d = cv.polygon(sparkle_points(cx, cy, size))
                cv.fill(d, tint, 0.55)
    return cv


SINGLES = {
    'panel': panel, 'panel_ribbon': ribbon, 'cell': cell, 'cell_mine': lambda: cell(mine=True),
    'rank_badge': badge, 'toggle_on': lambda: toggle(True), 'toggle_off': lambda: toggle(False),
    'radio_on': lambda: radio(True), 'radio_off': lambda: radio(False), 'check': check_mark,
    'page_dot': page_dot, 'hud_box': hud_box, 'bubble_mark': small_bubble, 'goal_barrel': goal_barrel,
    'lock_closed': lambda: lock(False), 'lock_open': lambda: lock(True), 'combo/combo_extra': combo_extra,
    'time_warning': time_warning, 'icon_clock': lambda: icon('clock'), 'icon_star': lambda: icon('star'),
    'lobby_pattern': lobby_pattern,
}


def run(job):
    kind, arg = job
    if kind == 'button':
        save(button(arg, 240, 96), INTERFACE['buttons'][arg])
    elif kind == 'round':
        save(round_button(ROUND_BUTTONS[arg], arg), INTERFACE['roundButtons'][arg])
    elif kind == 'single':
        save(SINGLES[arg](), ui(arg))
    elif kind == 'medal':
        save(medal(arg), medal_resource(arg))
    elif kind == 'card':
        mode, locked = arg
        save(card(mode, locked), INTERFACE['cards'][mode]['locked' if locked else 'open'])
    elif kind == 'logo':
        save(logo(arg), INTERFACE['logo'][arg])
    elif kind == 'title':
        save(title(*arg), INTERFACE['titles'][arg[0]][arg[1]])
    elif kind == 'combo':
        save(combo(*arg), combo_resource(arg[0] + 3, arg[1]))
    elif kind == 'tutorial':
        save(tutorial(*arg), INTERFACE['tutorials'][arg[0]][arg[1] - 1])
    return job
