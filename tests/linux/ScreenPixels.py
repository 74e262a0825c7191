# Reads the pixels of the X display named by DISPLAY, as a person at that screen sees them, through
# the X library's own image call (no screenshot tool needed).
#   ScreenPixels.py count X Y W H RRGGBB [RRGGBB ...]  the pixels of those colours in the rectangle
#   ScreenPixels.py save X Y W H FILE.png              the rectangle as a picture, for a look
#   ScreenPixels.py digest X Y W H                     a digest of the rectangle's pixels
# With "--window ID" first, X and Y are taken in that window's own coordinates.
#   ScreenPixels.py window NAME                        the id of a shown top-level window of that
#                                                      name (_NET_WM_NAME or WM_NAME), or nothing
import ctypes
import ctypes.util
import hashlib
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage; the rest are not read.
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
    ]


def open_xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def grab(x, y, w, h):
    xlib = open_xlib()
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    all_planes = 0xFFFFFFFF
    z_pixmap = 2
    image = xlib.XGetImage(display, xlib.XDefaultRootWindow(display), x, y, w, h, all_planes, z_pixmap)
    if not image or image.contents.bits_per_pixel != 32:
        sys.exit("no 32-bit image of the screen")
    stride = image.contents.bytes_per_line
    raw = ctypes.string_at(image.contents.data, stride * h)
    xlib.XCloseDisplay(display)
    # A 24-bit TrueColor screen: blue, green, red, unused, per pixel.
    return [bytes((raw[row * stride + 4 * col + 2], raw[row * stride + 4 * col + 1], raw[row * stride + 4 * col]))
            for row in range(h) for col in range(w)]


def find_window(name):
    xlib = open_xlib()
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                ctypes.POINTER(ctypes.c_uint)]
    xlib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                        ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_void_p)]
    xlib.XFree.argtypes = [ctypes.c_void_p]

    class Attributes(ctypes.Structure):
        # XWindowAttributes up to map_state; the rest is room for the remaining fields.
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                    ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                    ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                    ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                    ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                    ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                    ("map_state", ctypes.c_int), ("rest", ctypes.c_char * 64)]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]

    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    names = [xlib.XInternAtom(display, b"_NET_WM_NAME", 0), xlib.XInternAtom(display, b"WM_NAME", 0)]
    any_type = 0
    is_viewable = 2

    def name_of(window):
        for atom in names:
            kind, fmt, count, after, data = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(),
                                             ctypes.c_void_p())
            if xlib.XGetWindowProperty(display, window, atom, 0, 1024, 0, any_type, ctypes.byref(kind),
                                       ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                                       ctypes.byref(data)) == 0 and data.value:
                text = ctypes.string_at(data.value, count.value) if fmt.value == 8 else b""
                xlib.XFree(data)
                if text:
                    return text.decode("utf-8", "replace")
        return None

    def walk(window, depth):
        # Top-level windows, and their children where a window manager frames them.
        root, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), \
            ctypes.c_uint()
        if not xlib.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                               ctypes.byref(count)):
            return None
        found = None
        ids = [children[i] for i in range(count.value)]
        if children:
            xlib.XFree(children)
        for child in ids:
            attributes = Attributes()
            if not xlib.XGetWindowAttributes(display, child, ctypes.byref(attributes)):
                continue
            if attributes.map_state != is_viewable:
                continue
            if name_of(child) == name:
                found = child
            elif depth < 2:
                found = walk(child, depth + 1)
            if found:
                break
        return found

    found = walk(xlib.XDefaultRootWindow(display), 0)
    xlib.XCloseDisplay(display)
    return found


def window_origin(window):
    xlib = open_xlib()
    xlib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                           ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_ulong)]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    xlib.XTranslateCoordinates(display, window, xlib.XDefaultRootWindow(display), 0, 0, ctypes.byref(x),
                               ctypes.byref(y), ctypes.byref(child))
    xlib.XCloseDisplay(display)
    return x.value, y.value


def main():
    origin = (0, 0)
    if sys.argv[1] == "--window":
        origin = window_origin(int(sys.argv[2], 0))
        del sys.argv[1:3]
    if sys.argv[1] == "window":
        found = find_window(sys.argv[2])
        if found:
            print(found)
        return
    command, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
    pixels = grab(origin[0] + x, origin[1] + y, w, h)
    if command == "count":
        colours = {bytes.fromhex(c) for c in sys.argv[6:]}
        print(sum(1 for p in pixels if p in colours))
    elif command == "save":
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        rows = b"".join(b"\0" + b"".join(pixels[r * w:(r + 1) * w]) for r in range(h))
        with open(sys.argv[6], "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                      chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    elif command == "digest":
        print(hashlib.md5(b"".join(pixels)).hexdigest())
    else:
        sys.exit("unknown command " + command)


main()
