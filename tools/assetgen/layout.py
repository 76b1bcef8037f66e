"""Where generated files go and the world scale they are drawn at."""
import os

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(os.path.dirname(TOOLS), 'assets')
DIST = os.path.join(os.path.dirname(TOOLS), 'dist')
APP_ID = 'org.jellybox.Jellybox'  # the desktop entry's, the icon's and the metadata's name

REF_PX_PER_UNIT = 75      # the camera fits 750 x 1334 reference pixels, 10 units wide
IMAGE_PX_PER_REF_PX = 2   # sprites are drawn at twice the reference resolution
IMAGE_PX_PER_UNIT = REF_PX_PER_UNIT * IMAGE_PX_PER_REF_PX


def file_for(resource, ext='.png'):
    """assets/<resource><ext> for a resource path such as 'sprites/jelly/jelly_01_normal'."""
    return os.path.join(ASSETS, *resource.split('/')) + ext


def icon_file(size):
    """dist/icons/hicolor/<size>x<size>/apps/<APP_ID>.png, as the icon theme lays them out."""
    return os.path.join(DIST, 'icons', 'hicolor', f'{size}x{size}', 'apps', APP_ID + '.png')


def jelly_resource(level, kind, pastel=False):
    """kind: normal, hard, happy, goal or fail."""
    group = 'pastel' if pastel else 'jelly'
    return f'sprites/{group}/{group}_{level:02d}_{kind}'
