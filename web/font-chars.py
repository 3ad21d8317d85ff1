#!/usr/bin/python3
"""Prints every character the game can show: printable ASCII and every other character written in the
game's sources (its text table, station names, menus), so the page's font subset misses none.
    font-chars.py SOURCE_FOLDER... > chars.txt"""
import os
import sys

chars = {chr(c) for c in range(0x20, 0x7F)}
chars.update("\u3000\u30fb\u2026\u00d7")  # ideographic space, middle dot, ellipsis, times: built at run time
for top in sys.argv[1:]:
    for folder, _, files in os.walk(top):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                chars.update(ch for ch in f.read() if ord(ch) >= 0x80)
sys.stdout.write("".join(sorted(chars)))
