"""The program as a user sees it on the screen: its layout (generated at
build time from the main window's own definition), where the photograph and
its circles are on the screen, its popups and their buttons."""
import json
from dataclasses import dataclass

import xsession
from xsession import Rect

INSTRUCTIONS = "Instructions for Settings utility"
MAIN = "Setup"


@dataclass(frozen=True)
class Highlight:
    name: str
    rect: Rect  # on the photograph
    panel: str  # the option panel it opens
    title: str  # its popup's window title


@dataclass(frozen=True)
class Popup:
    client: Rect  # the popup's client area, from its own corner
    panel: Rect  # the option panel inside it
    buttons: dict  # "PreviousButton", "NextButton", "DoneButton" -> Rect


class Layout:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        self.board = Rect(*data["board"]["rect"])
        self.highlights = [Highlight(h["name"], Rect(*h["rect"]), h["link"], h["title"])
                           for h in data["highlights"]]
        self.panels = {p["name"]: Rect(*p["rect"]) for p in data["panels"]}
        self.components = {c["name"]: c for c in data["components"]}
        self.popups = {}
        for panel, p in data["popups"].items():
            buttons = {k: Rect(*v) for k, v in p.items() if k.endswith("Button")}
            self.popups[panel] = Popup(Rect(*p["client"]), Rect(*p["panel"]), buttons)

    def highlight(self, name):
        return next(h for h in self.highlights if h.name == name)

    def first_for(self, title):
        """The first circle (in the photograph's child order) of an option."""
        return next(h for h in self.highlights if h.title == title)

    def component(self, name):
        """Designed bounds of any component, in its parent's coordinates."""
        return Rect(*self.components[name]["rect"])

    @property
    def options(self):
        """The option titles in the Settings menu's order: the order of the
        circles' first paints, which is the photograph's child order."""
        seen = []
        for h in self.highlights:
            if h.title not in seen:
                seen.append(h.title)
        return seen

    def panel_of(self, title):
        return self.first_for(title).panel

    def popup_for(self, title):
        return self.popups[self.panel_of(title)]


def client_top(image, client):
    """The first white row of the main window's client area below its menu
    bar: the top of the area the photograph is centred in."""
    previous = None
    x = client.x + 4
    for y in range(client.y, min(client.y + 80, image.rect.bottom)):
        pixel = image.pixel(x, y)
        if pixel == (255, 255, 255) and previous is not None and previous != pixel:
            return y
        previous = pixel
    return None


class Board:
    """Where the photograph stands on the screen. The picture panel centres
    itself on the main window's outer size, measured from the client area's
    corner below the menu bar."""

    def __init__(self, layout, x, main):
        self.layout, self.x, self.main = layout, x, main
        self.menu_height = None

    def origin(self):
        """The photograph's top-left corner on the screen, or None while the
        window is not yet drawn. The menu bar's height is read from the
        screen once; the window may later stand partly off the screen."""
        client, ext = self.x.client_rect(self.main), self.x.frame_extents(self.main)
        if client is None or ext is None:
            return None
        outer_w = client.width + ext.left + ext.right
        outer_h = client.height + ext.top + ext.bottom
        size = self.layout.board
        if self.menu_height is None:
            visible = Rect(max(client.x, 0), max(client.y, 0), min(client.width, 100), 80)
            top = client_top(self.x.grab(visible), client)
            if top is None:
                return None
            self.menu_height = top - client.y
        return (client.x + (outer_w - size.width) // 2,
                client.y + self.menu_height + (outer_h - size.height) // 2)

    def wait_origin(self):
        return self.x.wait("the photograph on the screen", self.origin)

    def circle_centre(self, highlight):
        ox, oy = self.wait_origin()
        r = highlight.rect
        return (ox + r.x + r.width // 2, oy + r.y + r.height // 2)

    def designed_place(self, panel):
        """The outer corner a popup is designed to get: where its panel
        stood on the main window's client area, moved as the photograph
        moved."""
        ox, oy = self.wait_origin()
        p, b = self.layout.panels[panel], self.layout.board
        return (ox - b.x + p.x, oy - b.y + p.y)


# Colours of a jumper drawing: the dark red cap, the grey base, yellow pins.
def pixel_kind(rgb):
    r, g, b = rgb
    if 100 <= r <= 160 and g <= 40 and b <= 40:
        return "cap"
    if (100 <= r <= 160 and 100 <= g <= 160 and 100 <= b <= 160
            and abs(r - g) <= 12 and abs(b - g) <= 12):
        return "base"
    if r >= 200 and g >= 200 and b <= 60:
        return "pin"
    return "other(%d,%d,%d)" % rgb


def dark_pixels(image, rect):
    """Pixels with every channel below 90 (text, outlines, check marks)."""
    n = 0
    for y in range(rect.y, rect.bottom):
        for x in range(rect.x, rect.right):
            r, g, b = image.pixel(x, y)
            if r < 90 and g < 90 and b < 90:
                n += 1
    return n


# ImageMagick from the system, not whatever else is called convert on PATH.
IM_CONVERT = "/usr/bin/convert"
IM_COMPARE = "/usr/bin/compare"


def convert(*args):
    xsession.run([IM_CONVERT, *map(str, args)], check=True)


def compare_metric(metric, a, b, fuzz=None):
    """ImageMagick's comparison of two images (or crops "file[WxH+X+Y]"):
    the number it prints on stderr."""
    argv = [IM_COMPARE, "-metric", metric]
    if fuzz:
        argv += ["-fuzz", fuzz]
    result = xsession.run(argv + [str(a), str(b), "null:"], capture_output=True, text=True)
    text = result.stderr.strip()
    if metric == "RMSE":
        return float(text.split("(")[1].rstrip(")"))
    return float(text.split()[0])


def block_difference(a, ax, ay, b, bx, by, w, h, fuzz="4%"):
    """Pixels that differ by more than FUZZ between a WxH block of image A
    at (ax, ay) and the same-sized block of image B at (bx, by)."""
    return compare_metric("AE", "%s[%dx%d+%d+%d]" % (a, w, h, ax, ay),
                          "%s[%dx%d+%d+%d]" % (b, w, h, bx, by), fuzz)
