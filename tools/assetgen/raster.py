"""Anti-aliased vector drawing on numpy arrays.

Shapes are signed distance fields in design units (negative inside). A Canvas maps design
units to pixels, turns distances into coverage one pixel wide, and composites colours over
its premultiplied RGBA buffer, so the same drawing code renders crisply at any size.
"""
import math
import os

import numpy as np
from PIL import Image


def rgb(hex_or_tuple):
    """'#rrggbb' or a 0..255 tuple -> float RGB triple in 0..1."""
    if isinstance(hex_or_tuple, str):
        h = hex_or_tuple.lstrip('#')
        return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])
    t = np.asarray(hex_or_tuple, dtype=float)
    return t / 255.0 if t.max() > 1.0 else t


def mix(a, b, t):
    a = np.asarray(a, dtype=float)
    b = np.asarray(b, dtype=float)
    t = np.asarray(t, dtype=float)
    if t.ndim == 2:
        t = t[..., None]  # a per-pixel weight over colours
    return a + (b - a) * t


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


class View:
    """Design coordinates over a canvas; a view made by Canvas.frame stretches them."""

    def __init__(self, target, X, Y, px):
        self.target, self.X, self.Y, self.px = target, X, Y, px

    # -- coverage and compositing ---------------------------------------------------------
    def coverage(self, d, soft=0.0):
        """Distance field -> coverage; soft widens the edge by that many design units."""
        width = self.px + soft
        if soft == 0:
            return np.clip(0.5 - d / width, 0.0, 1.0)
        return smoothstep(width * 0.5, -width * 0.5, d)

    def paint(self, cov, color, opacity=1.0):
        """Composites colour (RGB triple or HxWx3 array) with coverage cov (scalar or HxW) over."""
        t = self.target
        a = np.clip(np.asarray(cov, dtype=float) * opacity, 0.0, 1.0)
        if a.ndim == 0:
            a = np.full((t.h, t.w), float(a))
        c = np.asarray(color, dtype=float)
        if c.ndim == 1:
            c = np.broadcast_to(c, (t.h, t.w, 3))
        t.color = c * a[..., None] + t.color * (1.0 - a[..., None])
        t.alpha = a + t.alpha * (1.0 - a)

    def fill(self, d, color, opacity=1.0, soft=0.0, mask=None):
        cov = self.coverage(d, soft)
        if mask is not None:
            cov = cov * mask
        self.paint(cov, color, opacity)

    # distance fields in this view's coordinates
    def circle(self, cx, cy, r):
        return d_circle(self.X, self.Y, cx, cy, r)

    def ellipse(self, cx, cy, rx, ry, deg=0.0):
        return d_ellipse(self.X, self.Y, cx, cy, rx, ry, deg)

    def box(self, cx, cy, hw, hh, radius=0.0, deg=0.0):
        return d_box(self.X, self.Y, cx, cy, hw, hh, radius, deg)

    def segment(self, ax, ay, bx, by):
        return d_segment(self.X, self.Y, ax, ay, bx, by)

    def polyline(self, pts):
        return d_polyline(self.X, self.Y, pts)

    def polygon(self, pts):
        return d_polygon(self.X, self.Y, pts)

    def frame(self, cx, cy, sx, sy=None):
        """A view whose unit square is centred at (cx, cy) and spans sx by sy of this view."""
        sy = sx if sy is None else sy
        return View(self.target, (self.X - cx) / sx, (self.Y - cy) / sy, self.px / min(sx, sy))


class Canvas(View):
    """A w x h pixel image; design point (x, y) maps to pixel (ox + x*scale, oy + y*scale)."""

    def __init__(self, w, h, scale=1.0, origin=(0.0, 0.0)):
        self.w, self.h = int(w), int(h)
        self.scale = float(scale)
        px = (np.arange(self.w) + 0.5 - origin[0]) / self.scale
        py = (np.arange(self.h) + 0.5 - origin[1]) / self.scale
        X, Y = np.meshgrid(px, py)
        super().__init__(self, X, Y, 1.0 / self.scale)
        self.color = np.zeros((self.h, self.w, 3))  # premultiplied
        self.alpha = np.zeros((self.h, self.w))

    @classmethod
    def centred(cls, w, h, half_extent):
        """Origin at the image centre; half_extent design units reach the nearer edge."""
        return cls(w, h, min(w, h) / 2.0 / half_extent, (w / 2.0, h / 2.0))

    def image(self):
        a = self.alpha
        safe = np.where(a > 1e-6, a, 1.0)
        c = np.clip(self.color / safe[..., None], 0.0, 1.0)
        out = np.dstack([c, a[..., None]])
        return Image.fromarray(np.round(out * 255.0).astype(np.uint8), 'RGBA')

    def save(self, path):
        save_png(self.image(), path)


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


# -- distance fields ----------------------------------------------------------------------
def d_circle(X, Y, cx, cy, r):
    return np.hypot(X - cx, Y - cy) - r


def rotate(X, Y, cx, cy, deg):
    """Coordinates of (X, Y) in a frame rotated by deg about (cx, cy)."""
    a = math.radians(deg)
    dx, dy = X - cx, Y - cy
    return dx * math.cos(a) + dy * math.sin(a), -dx * math.sin(a) + dy * math.cos(a)


def d_ellipse(X, Y, cx, cy, rx, ry, deg=0.0):
    """Approximate signed distance to an ellipse (exact on the axes, good enough for AA)."""
    u, v = rotate(X, Y, cx, cy, deg)
    k0 = np.hypot(u / rx, v / ry)
    k1 = np.hypot(u / (rx * rx), v / (ry * ry))
    return k0 * (k0 - 1.0) / np.maximum(k1, 1e-9)


def d_box(X, Y, cx, cy, hw, hh, radius=0.0, deg=0.0):
    u, v = rotate(X, Y, cx, cy, deg)
    qx = np.abs(u) - (hw - radius)
    qy = np.abs(v) - (hh - radius)
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    inside = np.minimum(np.maximum(qx, qy), 0)
    return outside + inside - radius


def d_segment(X, Y, ax, ay, bx, by):
    px, py = X - ax, Y - ay
    ex, ey = bx - ax, by - ay
    L = ex * ex + ey * ey
    t = np.clip((px * ex + py * ey) / L, 0, 1) if L > 0 else 0.0
    return np.hypot(px - ex * t, py - ey * t)


def d_polyline(X, Y, pts):
    """Unsigned distance to an open polyline."""
    d = np.full(X.shape, np.inf)
    for (ax, ay), (bx, by) in zip(pts[:-1], pts[1:]):
        d = np.minimum(d, d_segment(X, Y, ax, ay, bx, by))
    return d


def d_polygon(X, Y, pts):
    """Signed distance to a closed polygon (even-odd inside)."""
    n = len(pts)
    d = np.full(X.shape, np.inf)
    inside = np.zeros(X.shape, dtype=bool)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = np.minimum(d, d_segment(X, Y, ax, ay, bx, by))
        cond = (ay > Y) != (by > Y)
        with np.errstate(divide='ignore', invalid='ignore'):
            xint = (bx - ax) * (Y - ay) / (by - ay + 1e-12) + ax
        inside ^= cond & (X < xint)
    return np.where(inside, -d, d)


def bezier(p0, p1, p2, p3=None, n=24):
    """Points along a quadratic (or cubic when p3 is given) Bezier curve."""
    t = np.linspace(0, 1, n)[:, None]
    p0, p1, p2 = (np.asarray(p, dtype=float) for p in (p0, p1, p2))
    if p3 is None:
        pts = (1 - t) ** 2 * p0 + 2 * (1 - t) * t * p1 + t ** 2 * p2
    else:
        p3 = np.asarray(p3, dtype=float)
        pts = (1 - t) ** 3 * p0 + 3 * (1 - t) ** 2 * t * p1 + 3 * (1 - t) * t ** 2 * p2 + t ** 3 * p3
    return [tuple(p) for p in pts]


def arc_points(cx, cy, rx, ry, a0, a1, n=32):
    """Points on an elliptical arc, angles in degrees (0 = +x, 90 = +y i.e. down)."""
    a = np.radians(np.linspace(a0, a1, n))
    return list(zip(cx + rx * np.cos(a), cy + ry * np.sin(a)))


def star_points(cx, cy, r_out, r_in, n=5, deg=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(deg + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, size, n=64):
    t = np.linspace(0, 2 * math.pi, n, endpoint=False)
    x = 16 * np.sin(t) ** 3
    y = -(13 * np.cos(t) - 5 * np.cos(2 * t) - 2 * np.cos(3 * t) - np.cos(4 * t))
    s = size / 17.0
    return list(zip(cx + x * s, cy + (y + 2.0) * s))


def sparkle_points(cx, cy, r, thin=0.28, deg=0.0):
    """A four-pointed twinkle."""
    return star_points(cx, cy, r, r * thin, n=4, deg=deg - 90.0)
