#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_rtf: small RTF files, one construct each,
into the folder given (created if missing).

    python3 fuzz/make_rtf_corpus.py corpus-rtf/
    build-fuzz/fuzz/fuzz_rtf -dict=fuzz/rtf.dict corpus-rtf/
"""
import binascii
import os
import struct
import sys
import zlib


def png(width, height):
    """A small grey PNG, written by hand so that the script needs no imaging library."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", binascii.crc32(kind + data))
    rows = b"".join(b"\0" + bytes([128]) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


HEADER = (rb"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman\fprq2 Times;}{\f1\fswiss\fcharset204 Arial Cyr;}"
          rb"{\f2\fcharset128 Mincho{\*\falt MS Mincho};}}{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}")

BODIES = {
    "plain": rb"Hello world\par second paragraph",
    "formats": rb"plain {\b bold} {\i italic} {\ul under\ulnone} {\strike s} {\fs36 big} {\cf1 red}{\cb2 blue}",
    "scripts": rb"E = mc{\super 2} H{\sub 2}O {\super\nosupersub x}\plain y",
    "highlight": rb"{\highlight2 marked}\v hidden\v0 shown",
    "paragraphs": rb"\pard\qc centred\par\pard\qr\li720\ri360\fi-360\sb120\sa240 right\par\pard\qj justified",
    "breaks": rb"a\line b\tab c\page d\sect e\column f",
    "specials": rb"\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\-\_\\\{\}",
    "code page 1251": rb"{\f1 \'cf\'f0\'e8\'e2\'e5\'f2}",
    "ansicpg 1253": rb"\ansicpg1253 \'e1\'e2\'e3",
    "code page 932": rb"{\f2 \'82\'a0\'83A\'b1}",
    "ansicpg 936": rb"\ansicpg936 \'c4\'e3\'ba\'c3",
    "ansicpg 949": rb"\ansicpg949 \'b0\'a1",
    "ansicpg 950": rb"\ansicpg950 \'a4\'40",
    "utf-8": rb"\ansicpg65001 \'c3\'a9",
    "mac": rb"\mac \'8e\pc \'82\pca \'d5",
    "unicode": rb"caf\u233?s \uc2\u26085\'93\'fa \uc0\u8364  \u-10179?\u-8704?",
    "unicode fallback word": rb"\uc1\u8212\emdash{\uc3\u233?}z",
    "bin": rb"a\bin5 {}\{}b{\bin3 xyz}c",
    "destinations": rb"{\*\unknown skip}{\header H}{\footer F}{\info{\title T}}{\stylesheet{\s1 S;}}text",
    "field": rb"{\field{\*\fldinst HYPERLINK \"x\"}{\fldrslt link}} {\field{\fldinst PAGE}{\fldrslt 7}}",
    "lists": rb"{\listtext 1.\tab}one\par{\pntext 2.\tab}two{\*\pn\pnlvlbody{\pntxta .}}",
    "table": rb"\trowd\cellx1000\cellx2000\intbl A1\cell B1\cell\row\trowd\cellx1000\cellx2000\intbl A2\cell B2\cell\row"
             rb"\pard after",
    "table late row": rb"\pard\intbl A\cell B\cell\pard\intbl{\trowd\cellx1000\cellx2000\row}\pard x",
    "table wide": rb"\trowd\cellx1\intbl " + b"c\\cell " * 70 + rb"\row",
    "table nested": rb"\trowd\cellx1\intbl A\nestcell B\nestcell{\*\nesttableprops\trowd}\nestrow\cell\row",
    "picture png": rb"{\pict\pngblip\picw2\pich2\picwgoal300\pichgoal300 " + png(2, 2).hex().encode() + b"}",
    "picture bin": rb"{\*\shppict{\pict\pngblip\bin" + str(len(png(3, 1))).encode() + b" " + png(3, 1) + b"}}"
                   rb"{\nonshppict{\pict\wmetafile8 0102}}",
    "picture jpeg kind": rb"{\pict\jpegblip\picscalex50\picscaley200 ffd8ffe000104a464946}",
    "nesting": b"{" * 40 + b"deep" + b"}" * 40,
    "huge numbers": rb"\fs99999999999 a\li-99999999999 b\u99999999999?\uc99999999999\u65?x",
    "colours": rb"{\colortbl;" + rb"\red1\green2\blue3;" * 20 + rb"}\cf19 x",
}

TRUNCATED = {
    "truncated": rb"{\rtf1 a{\b b\'e",
    "unbalanced": rb"{\rtf1 a}}}b{",
    "lying bin": rb"{\rtf1 a\bin4294967296 b}",
    "not rtf": b"plain text } { \\",
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {name: HEADER + body + b"}" for name, body in BODIES.items()}
    files.update(TRUNCATED)
    for name, content in files.items():
        with open(os.path.join(folder, name.replace(" ", "-") + ".rtf"), "wb") as out:
            out.write(content)
    print(f"{len(files)} files in {folder}")


if __name__ == "__main__":
    main()
