# Reads the pixels of the X display named by DISPLAY, as a person at that screen sees them, through
# the X library's own image call (no screenshot tool needed).
#   ScreenPixels.py count X Y W H RRGGBB [RRGGBB ...]  the pixels of those colours in the rectangle
#   ScreenPixels.py save X Y W H FILE.png              the rectangle as a picture, for a look
import ctypes
import ctypes.util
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


def grab(x, y, w, h):
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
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


def main():
    command, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
    pixels = grab(x, y, w, h)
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
    else:
        sys.exit("unknown command " + command)


main()
