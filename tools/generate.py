#!/usr/bin/python3
"""Regenerates the committed art and sound under assets/.

    tools/generate.py                 everything
    tools/generate.py jellies field   only those parts (jellies, field, sounds, music, ui, icons)
"""
import argparse
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import catalogue, field, icons, jelly_files, music, sounds, ui  # noqa: E402

PARTS = {
    'jellies': jelly_files,
    'field': field,
    'sounds': sounds,
    'music': music,
    'ui': ui,
    'icons': icons,
}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('parts', nargs='*', help=f'parts to build: {", ".join(PARTS)} (default: all)')
    ap.add_argument('-j', '--jobs', type=int, default=os.cpu_count(), help='parallel workers')
    args = ap.parse_args()
    parts = args.parts or list(PARTS)
    unknown = [p for p in parts if p not in PARTS]
    if unknown:
        ap.error(f'unknown part(s): {" ".join(unknown)}')
    with multiprocessing.Pool(args.jobs) as pool:
        for name in parts:
            module = PARTS[name]
            count = sum(1 for _ in pool.imap_unordered(module.run, list(module.jobs())))
            print(f'{name}: {count} files')
    print('catalogue:', catalogue.write())
    rows = (sounds.report() if 'sounds' in parts else []) + ([music.report()] if 'music' in parts else [])
    if rows:
        print(f'{"sound":32} {"RMS dB":>7} {"peak dB":>8} {"length s":>9} {"loudest 0.3 s RMS dB":>21}')
        for name, rms, peak, length, loud in rows:
            print(f'{name:32} {rms:7.1f} {peak:8.1f} {length:9.2f} {loud:21.1f}')


if __name__ == '__main__':
    main()
