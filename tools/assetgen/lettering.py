"""Candy lettering for logos, titles and combo calls (Latin and Japanese).

Glyphs come from M+ 1 (fonts-mplus) found through fontconfig, or any Japanese font. Each
word is drawn as layers shared by all its letters - drop shadow, dark outline, white rim,
coloured fill, gloss - so neighbouring letters merge into one sticker.
"""
import functools
import subprocess

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont


@functools.lru_cache(maxsize=None)
def font_file(style='Black'):
    for pattern in (f'M PLUS 1:style={style}', ':lang=ja'):
        out = subprocess.run(['fc-match', pattern, 'file'], capture_output=True, text=True).stdout.strip()
        path = out.split('=', 1)[-1]
        if path and ('M PLUS 1' not in pattern or 'Mplus1' in path):
            return path
    raise RuntimeError('no Japanese font: install fonts-mplus')


def font(size, style='Black'):
    return ImageFont.truetype(font_file(style), int(size))


def _hex(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _lighter(c, t):
    return tuple(int(round(v + (255 - v) * t)) for v in c)


def _darker(c, t):
    return tuple(int(round(v * (1 - t))) for v in c)


def text_art(text, size, colors, outline='#5a2d4f', bounce=0.0, rim='#ffffff', spacing=0.0, style='Black',
             shadow=0.35):
    """A sticker of text: colors is one colour for all letters or a list cycled per letter."""
    fnt = font(size, style)
    colors = [colors] if isinstance(colors, str) else list(colors)
    s_out = max(2, int(size * 0.16))
    s_rim = max(1, int(size * 0.075))
    chars = list(text)
    xs, x = [], s_out * 2
    for i, ch in enumerate(chars):
        xs.append(x)
        x += fnt.getlength(ch) + size * spacing
    ascent, descent = fnt.getmetrics()
    W = int(x + s_out * 2)
    lift = int(abs(bounce) * size) + 1
    H = int(ascent + descent + s_out * 4 + lift * 2)
    ys = [s_out * 2 + lift + int(round(bounce * size * (1 if i % 2 else -1) * 0.5)) for i in range(len(chars))]

    def layer(stroke, fill=255):
        m = Image.new('L', (W, H), 0)
        d = ImageDraw.Draw(m)
        for ch, cx, cy in zip(chars, xs, ys):
            d.text((cx, cy), ch, font=fnt, fill=fill, stroke_width=stroke, stroke_fill=fill)
        return m

    out = Image.new('RGBA', (W, H), (0, 0, 0, 0))
    outer = layer(s_out)
    if shadow:
        sh = Image.new('RGBA', (W, H), _darker(_hex(outline), 0.3) + (0,))
        sh.putalpha(outer.point(lambda v: int(v * shadow)).filter(ImageFilter.GaussianBlur(size * 0.03)))
        out.alpha_composite(sh, (0, int(size * 0.07)))
    solid = Image.new('RGBA', (W, H), _hex(outline) + (0,))
    solid.putalpha(outer)
    out.alpha_composite(solid)
    white = Image.new('RGBA', (W, H), _hex(rim) + (0,))
    white.putalpha(layer(s_rim))
    out.alpha_composite(white)
    # fill: each letter its own colour, lighter at the top
    for i, (ch, cx, cy) in enumerate(zip(chars, xs, ys)):
        m = Image.new('L', (W, H), 0)
        ImageDraw.Draw(m).text((cx, cy), ch, font=fnt, fill=255)
        base = _hex(colors[i % len(colors)])
        top, bottom = _lighter(base, 0.35), _darker(base, 0.12)
        grad = np.zeros((H, W, 4), dtype=np.uint8)
        y0, y1 = cy + size * 0.2, cy + ascent
        t = np.clip((np.arange(H) - y0) / max(y1 - y0, 1), 0, 1)[:, None]
        for k in range(3):
            grad[..., k] = (top[k] + (bottom[k] - top[k]) * t).astype(np.uint8)
        grad[..., 3] = 255
        g = Image.fromarray(grad, 'RGBA')
        g.putalpha(m)
        out.alpha_composite(g)
        # gloss on the upper part of each letter
        gloss = m.filter(ImageFilter.MinFilter(_odd(size * 0.09)))
        cut = Image.new('L', (W, H), 0)
        ImageDraw.Draw(cut).rectangle([0, 0, W, int(cy + (size * 0.2 + ascent) * 0.5)], fill=150)
        gl = Image.new('RGBA', (W, H), (255, 255, 255, 0))
        gl.putalpha(ImageChops.multiply(gloss, cut))
        out.alpha_composite(gl)
    return out.crop(out.getbbox())


def _odd(v):
    v = max(3, int(v))
    return v if v % 2 else v + 1


def plain(text, size, color, style='Bold'):
    """Single-colour text (numbers on medals, badges)."""
    fnt = font(size, style)
    l, t, r, b = fnt.getbbox(text)
    img = Image.new('RGBA', (r - l + 4, b - t + 4), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((2 - l, 2 - t), text, font=fnt, fill=_hex(color) + (255,))
    return img
