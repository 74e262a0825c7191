#!/usr/bin/env python3
"""Builds the seed corpus of every fuzz target into OUT/<target>/: the demo content's own files and the
device profiles where a target reads that kind of file, the hand-written seeds of fuzz/seeds/, and small
files made here (texture containers, images, containers, a bitmap font), so that nothing binary is kept
in the repository.  Usage: make_corpus.py OUT SOURCE_ROOT SEEDS"""
import json
import os
import re
import shutil
import struct
import sys
import zlib

out, source, seeds = sys.argv[1], sys.argv[2], sys.argv[3]


def put(target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def copy_content(target, extensions, folder="content"):
    for root, _, files in os.walk(os.path.join(source, folder)):
        for name in sorted(files):
            if os.path.splitext(name)[1] in extensions:
                with open(os.path.join(root, name), "rb") as f:
                    put(target, "content-" + name, f.read())


for target in os.listdir(seeds):
    for name in sorted(os.listdir(os.path.join(seeds, target))):
        with open(os.path.join(seeds, target, name), "rb") as f:
            put(target, name, f.read())

copy_content("object_json", {".zsc", ".json"})
copy_content("lua_chunk", {".lua"})
copy_content("animation_file", {".zan"})
copy_content("config_files", {".json"})
copy_content("device_profile", {".json"}, "platform/linux/devices")

# The protected data container: an odd first byte seals the rest (after the damage byte and its place).
put("secure_content", "sealed.bin", b"\x01\x00\x00" + b'{"Level": 3, "Name": "Tavik"}')
put("secure_content", "damaged.bin", b"\x01\x40\x07" + b"print('saved')" * 4)
put("secure_content", "raw.bin", b"\x00" + struct.pack("<I", 80) + zlib.compress(bytes(80)))

put("config_files", "loc-de.json", '{"Strings": {"Play": "Spielen", "Quit": ""}, "Fonts": {"Main": "Serif"}}')


def glyph(code, w, h, top):
    return "\t".join(str(v) for v in [code, 0, 0, w, h, 0, top, 5, 12, 0, 0, 0.1, 0.2, 0.3, 0.4, 0, 0])


put("bitmap_font", "sample.txt", "page glyphs.png\ninfo face=Sample size 10px\n" + "\n".join(
    [glyph(65, 8, 9, 1), glyph(66, 6, 9, 2), glyph(32, 0, 0, 0)]) + "\n\nkerning pairs:\n65\t66\t-2\n66\t65\t1.5\n")


def obj(kind, **members):
    return dict(Type=kind, **members)


frame = obj("ZSpriteFrameInfo",
            mFrame=obj("ZRectI", Position=obj("vec2i", x=2, y=2), Size=obj("vec2i", x=16, y=8)),
            mOffset=obj("vec2i", x=0, y=0), mRotated=False,
            mSourceColorRect=obj("ZRectI", Position=obj("vec2i", x=0, y=0), Size=obj("vec2i", x=16, y=8)),
            mSourceSize=obj("vec2i", x=16, y=8),
            mTriangles=obj("ZTriangleMesh2D",
                           mVertices=obj("vector<vec2>", Elements=[obj("vec2", x=0, y=0), obj("vec2", x=1, y=0),
                                                                   obj("vec2", x=0, y=1)]),
                           mIndices=obj("vector<uint16_t>", Elements=[0, 1, 2])))
atlas = obj("ZSpriteAtlasData", mAtlasImageSize=obj("vec2i", x=64, y=64),
            mSpriteFrames=obj("map<string, ZSpriteFrameInfo>", Elements=[dict(Key="crate", Value=frame)]))
put("atlas_file", "page.json", json.dumps(atlas, indent=1))

# Texture containers: the first byte picks the reader (0 PKM, 1 ASTC, 2 DDS, 3 KTX / PVR).
blocks = bytes(range(256)) * 2
pkm = b"PKM 20" + struct.pack(">HHHHH", 3, 8, 8, 8, 8) + blocks[:64]
put("texture_containers", "rgba.pkm", b"\x00" + pkm)
put("texture_containers", "rgb.pkm", b"\x04" + b"PKM 20" + struct.pack(">HHHHH", 1, 8, 8, 8, 8) + blocks[:32])
astc = struct.pack("<I", 0x5CA1AB13) + bytes([6, 6, 1]) + (12).to_bytes(3, "little") + (12).to_bytes(3, "little") \
    + (1).to_bytes(3, "little") + blocks[:64]
put("texture_containers", "six.astc", b"\x01" + astc)
dds_header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x1007, 8, 8, 32, 0, 1) + bytes(44) \
    + struct.pack("<II4sIIIII", 32, 4, b"DXT5", 0, 0, 0, 0, 0) + struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
put("texture_containers", "dxt5.dds", b"\x02" + dds_header + blocks[:64])
put("texture_containers", "dxt1.dds", b"\x02" + dds_header.replace(b"DXT5", b"DXT1") + blocks[:32])
ktx = b"\xabKTX 11\xbb\r\n\x1a\n" + struct.pack("<13I", 0x04030201, 0, 1, 0, 0x9278, 0, 8, 8, 0, 0, 1, 1, 0) \
    + struct.pack("<I", 64) + blocks[:64]
put("texture_containers", "rgba.ktx", b"\x03" + ktx)
pvr = struct.pack("<IIQIIIIIIII", 0x03525650, 0, 23, 0, 0, 8, 8, 1, 1, 1, 1) + struct.pack("<I", 0) + blocks[:64]
put("texture_containers", "rgba.pvr", b"\x03" + pvr)


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + row for row in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


put("image_data", "two.png", png(2, 2, [bytes([255, 0, 0, 255, 0, 255, 0, 128])] * 2))
put("image_data", "one.png", png(1, 1, [bytes([1, 2, 3, 4])]))
tga = bytes([0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8]) + bytes(range(16))
put("image_data", "small.tga", tga)
bmp_pixels = bytes(range(16))
bmp = b"BM" + struct.pack("<IHHI", 54 + 16, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 32, 0, 16, 0, 0, 0, 0) \
    + bmp_pixels
put("image_data", "small.bmp", bmp)

# Binary inputs that once found a fault, kept here as bytes (text ones are in fuzz/regressions/).
# A TGA header one byte short of 18 that the decoder took for an 11021x3586 image of nothing.
put("image_data", "regression-tga-header-one-byte-short.tga", bytes.fromhex("00000200005d0000ff00ff290d2b020e0f"))
# A PNM header whose width overflowed the decoder's int.
put("image_data", "regression-pnm-width-beyond-int.pnm", bytes.fromhex(
    "503636363636363636363636363649454e4436363636363636363602080600000072b60d240000001249444154789c63"
    "f8c04bff081b18600c0000405706fbac0e175a00000000363636363636363636363636363636363636363636363636363636363636363b0d7a"))
# A PNM of 16-bit samples, which the decoder converted past the end of its buffer.
put("image_data", "regression-pnm-16-bit.pnm", bytes.fromhex("503631203120363136cfce313d81ff6155000037"))
# A BMP of 13312x3645 pixels in 49 bytes, its compression field negative.
put("image_data", "regression-bmp-negative-compression.bmp", bytes.fromhex(
    "424d5d00e68f910b00010a00000028000000003400003d0e00000100080000fffffffb08ffd1d1d1d1d1d1d1d1d1d1d1d1"))
# A BMP cut off inside its header, whose missing bytes the decoder read as 0.
put("image_data", "regression-bmp-header-cut-short.bmp", bytes.fromhex("424d460000000000000031000000280000000031000000280000010004"))
# A JPEG whose Huffman table of 1140 codes the decoder wrote past its arrays.
put("image_data", "regression-jpeg-huffman-table-too-large.jpg", bytes.fromhex(
    "ffd8ffffc4ff00000aff2def0cffff0200000500260018000200353d0c33493afdff3aff0affffff"))
# The same behind fill bytes before the start of the image.
put("image_data", "regression-jpeg-fill-before-start.jpg", bytes.fromhex(
    "ffffffd8ffffc4ff00000aff2def0cffff02000005ff00260018ff000200353d0c33493afdff3affff0affffff"))
# The same behind bytes between segments, which the decoder skips.
put("image_data", "regression-jpeg-bytes-between-segments.jpg", bytes.fromhex(
    "ffd8ffffc400020a384250ffffc4bc00020a384250530ad50100d8ffffc400020a384250ffffc400020a384250530ad501000010ff380010ff380000"))
# A PNG whose first image data chunk is empty, which the decoder copied into no buffer.
put("image_data", "regression-png-empty-first-idat.png", bytes.fromhex(
    "89504e470d0a1a0a0000000d49484452000000010000000108060000001f5a46a40000000049444154ae426082"))

# A dictionary for the Lua chunks: the names scripts reach (classes, methods, fields, properties and
# globals of the bindings and of reflection) and the words of the language, so mutations call them.

names = set()
pattern = re.compile(r'(?:\.(?:Method|Static|Field|Property|AddMethod|AddStaticMethod|AddProperty|AddField)\(|'
                     r'ZLuaClass<[^>]*>\(L, |RegisterType<[^>]*>\(|setglobal\(L, )"([A-Za-z_][A-Za-z0-9_]*)"')
for folder in ("ZEngine/src", "Tavik/game"):
    for root, _, files in os.walk(os.path.join(source, folder)):
        for name in sorted(files):
            if name.endswith(".cpp"):
                with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                    names.update(pattern.findall(f.read()))
words = sorted(names) + ["local ", "function ", " end", "nil", "return ", "pcall(", "collectgarbage()",
                         "setmetatable(", "for i = 1, 100 do ", "while true do ", ":", "()", "(nil)", "{}", "..."]
with open(os.path.join(out, "lua_chunk.dict"), "w") as f:
    for word in words:
        f.write('"' + word.replace("\\", "\\\\").replace('"', '\\"') + '"\n')
