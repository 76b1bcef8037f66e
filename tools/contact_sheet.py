#!/usr/bin/python3
"""Lays the PNGs of some asset folders out on one labelled sheet, for review.

    tools/contact_sheet.py OUT.png assets/sprites/jelly [more folders or files] [--cell 160] [--bg '#d8e4f0']
"""
import argparse
import glob
import os

from PIL import Image, ImageDraw, ImageFont


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('out')
    ap.add_argument('inputs', nargs='+')
    ap.add_argument('--cell', type=int, default=160, help='largest side of a picture on the sheet')
    ap.add_argument('--cols', type=int, default=8)
    ap.add_argument('--bg', default='#d8e4f0')
    ap.add_argument('--native', action='store_true', help='shrink all by one factor so sizes compare')
    args = ap.parse_args()
    files = []
    for item in args.inputs:
        files += sorted(glob.glob(os.path.join(item, '*.png'))) if os.path.isdir(item) else [item]
    images = [Image.open(f).convert('RGBA') for f in files]
    biggest = max(max(im.size) for im in images)
    font = ImageFont.load_default()
    pad, label = 8, 14
    cols = min(args.cols, len(images))
    rows = (len(images) + cols - 1) // cols
    sheet = Image.new('RGBA', (cols * (args.cell + pad) + pad, rows * (args.cell + pad + label) + pad), args.bg)
    draw = ImageDraw.Draw(sheet)
    for i, (f, im) in enumerate(zip(files, images)):
        k = args.cell / (biggest if args.native else max(im.size))
        im = im.resize((max(1, round(im.width * k)), max(1, round(im.height * k))), Image.LANCZOS)
        x = pad + (i % cols) * (args.cell + pad)
        y = pad + (i // cols) * (args.cell + pad + label)
        sheet.alpha_composite(im, (x + (args.cell - im.width) // 2, y + (args.cell - im.height) // 2))
        draw.text((x, y + args.cell + 1), os.path.basename(f)[:26], fill='#203040', font=font)
    sheet.save(args.out)


if __name__ == '__main__':
    main()
