#!/bin/sh
# Writes the seed corpus of the fuzz targets into the folders beside this script: small fonts,
# button pictures, palettes (two selection bytes, then the file), menu files and editor scripts.
# The files are committed; run this again after changing it.
set -eu
cd "$(dirname "$0")"
rm -rf font picture palette formats menu editor quantise
mkdir font picture palette formats menu editor quantise

# N bytes of the byte with octal code C.
bytes() {
    head -c "$1" /dev/zero | tr '\0' "\\$2"
}

# Fonts: the two sizes, 32 x width x height bytes of glyph bits, the closing zero.
{ printf '\001\001'; bytes 32 252; printf '\000'; } >font/1x1.blf
{ printf '\006\006'; bytes 1152 132; printf '\000'; } >font/6x6.blf
{ printf '\007\015'; bytes 2912 74; printf '\000'; } >font/7x13.blf
{ printf '\006\006'; bytes 100 360; } >font/6x6-ends-early.blf
{ printf '\010\010'; bytes 40 377; } >font/8x8-too-wide.blf
{ printf '\000\006'; bytes 40 377; } >font/0x6-no-width.blf
printf '\006' >font/one-size-byte.blf

# Button pictures: width, height, the pixels row by row.
{ printf '\007\012'; bytes 70 7; } >picture/7x10.pic
{ printf '\014\006'; bytes 72 17; } >picture/12x6.pic
{ printf '\012\012'; bytes 100 24; } >picture/10x10-too-big.pic
{ printf '\111\001'; bytes 73 3; } >picture/73x1-too-big.pic
printf '\000\000' >picture/0x0.pic
printf '\003\003\001\002\003\004' >picture/3x3-ends-early.pic
printf '\007' >picture/one-size-byte.pic

# Palettes: the active colour, the range marker, then the palette file.
{ printf '\012\024'; bytes 768 77; } >palette/full.pal
{ printf '\000\377'; bytes 300 40; } >palette/short.pal
{ printf '\200\201'; bytes 1000 377; } >palette/long.pal
printf '\377\000' >palette/empty.pal
{ printf '\007\007'; bytes 768 1; } >palette/same-ends.pal

# Palette files the disk translates: the byte that picks the name (0 .gpl, 1 .pal, 2 .hex,
# 3 .act, 4 .txt, 5 .png, 6 raw), then the file.
fixtures=../../palconv/fixtures
{ printf '\000'; cat $fixtures/dusk.gpl; } >formats/dusk.gpl
{ printf '\001'; cat $fixtures/crlf.pal; } >formats/crlf.pal
{ printf '\001'; bytes 768 7; } >formats/raw.pal
{ printf '\002'; cat $fixtures/list.hex; } >formats/list.hex
{ printf '\003'; cat $fixtures/trailer.act; } >formats/trailer.act
{ printf '\004'; cat $fixtures/brights.txt; } >formats/brights.txt
printf '\005\211PNG\r\n\032\n' >formats/signature.png
# An 8-colour swatch as palconv writes it (palconv --fill none dusk.gpl), 154 bytes.
{ printf '\005'; echo iVBORw0KGgoAAAANSUhEUgAAAQAAAAAQCAMAAADODVF7AAAAGFBMVEUAAAAgEEBgMHDIYFD/oED/8MgMyLT///+Pzcj2AAAAPUlEQVRYhe3QwQ2AIADAQEDE/Tf23wVMzHWBJjdGmmmlK+10p5Oe1P/nAQAAAAAAAAAAAAAAAAAAAP8HeAFdexwBuhxYqgAAAABJRU5ErkJggg== | base64 -d; } >formats/swatch.png

# Menu files.
printf '2\nFile\n3\nLoad\nSave as...\nExit\nColour\n1\nDither\n' >menu/editor.mnu
printf '2\r\nFile\r\n3\r\nLoad\r\nSave as...\r\nExit\r\nColour\r\n1\r\nDither\r\n' >menu/dos-lines.mnu
printf '0\n' >menu/none.mnu
printf '1\nA title that is far too long\n2\nAn item that is far too long\nExit' >menu/long-lines.mnu
printf '  12\nFile\n-3\nEdit\n2\nLoad\n' >menu/odd-counts.mnu
printf '9\nA\n1\nExit\nB\n1\nDither\nC\n1\nLoad\nD\n1\nSave as...\n' >menu/four-menus.mnu
{
    printf '3\n'
    for m in 1 2 3; do
        printf 'Menu %s with a long\n25\n' "$m"
        i=0
        while [ $i -lt 25 ]; do
            printf 'Item of eighteen %s\n' "$i"
            i=$((i + 1))
        done
    done
} >menu/most-items.mnu

# Editor scripts, for the start-up files of data/: File (Load, Save as..., Exit) at x 10 and
# Colour (Dither) at x 40 on the bar; the items at y 11, 17 and 23; the grid from (20, 20), the
# colour buttons at x 160, 170 and 180 from y 20.
printf 'click 10 3\nclick 10 23\n' >editor/exit.txt
printf 'click 30 30\nclick 140 140 right\nclick 40 3\nclick 40 11\nclick 10 3\nclick 10 23\n' \
    >editor/dither.txt
printf 'click 10 3\nclick 10 17\ntype a.pal\nkey enter\nclick 10 3\nclick 10 11\ntype a.pal\nkey enter\nclick 10 3\nclick 10 23\n' \
    >editor/save-and-load.txt
printf 'click 10 3\nclick 10 11\ntype nothere\nkey enter\nstate\nkey enter\nclick 10 3\nclick 10 23\n' \
    >editor/load-missing.txt
printf 'click 60 60\nmove 163 25\npress left\nmickeys 0 40\nmickeys 5 -100\nrelease left\nmove 173 22\npress middle\nmickeys 0 30\nrelease middle\nquit\n' \
    >editor/drag.txt
printf 'click 10 3\nclick 10 17\ntype abcdef\nkey left left home del ins end backspace\ntype xyz\nkey 0 75 0 83\nkey esc\nquit\n' \
    >editor/edit-a-name.txt
printf 'click 10 3\nclick 40 3\nclick 200 150\nclick 40 3\nclick 40 3\nclick 35 11\npress right\nmove 100 100\nrelease right\ndump x\nshot y\n' \
    >editor/menus.txt

# Pictures to quantise: small PNGs of each colour type (the first byte picks the options).
{ printf '\000'; echo iVBORw0KGgoAAAANSUhEUgAAAAgAAAAGCAIAAABxZ0isAAAAGElEQVQI12P8z4AdsJxlMKa1BCMDA3brAQmYBhFFIUB0AAAAAElFTkSuQmCC | base64 -d; } >quantise/rgb-8x6.png
{ printf '\045'; echo iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAMAAADz0U65AAAAGFBMVEUAAAAkJCRISEhtbW2RkZG2trba2tr///9fqyogAAAAIElEQVQI1zXBtwEAMAjAMBPa/x+zOBJ8IZ5IUaLFiNUBE/gA4bQHtnkAAAAASUVORK5CYII= | base64 -d; } >quantise/indexed-8x8.png
{ printf '\112'; echo iVBORw0KGgoAAAANSUhEUgAAAAYAAAAGCAYAAADgzO9IAAAAB3RJTUUH6gwZDwQE+7chcAAAACRJREFUCNdjZGhgYGBgYNBiYGDQRqZZjCUZsAIWYylcElTTAQAt/ALoyS+S8AAAAABJRU5ErkJggg== | base64 -d; } >quantise/rgba-6x6.png
{ printf '\157'; echo iVBORw0KGgoAAAANSUhEUgAAAAUAAAAFEAAAAAD4lKV6AAAAGUlEQVQI12NggANGBziTBYlp/x+u4D+cCQBADgPHdOpAXgAAAABJRU5ErkJggg== | base64 -d; } >quantise/grey16-5x5.png
