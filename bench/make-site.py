#!/usr/bin/env python3
"""A site for the site-search benchmark: 10,000 files and about 100 MB in 100 folders.

usage: make-site.py CORPUS_SCRIPT OUTDIR

Runs the corpus script for its 1 MB page, cuts the page at line ends into 100 pieces of about
10 KB, and writes each piece 100 times, once into each folder, under the names of a site's files
(.html, .htm, .css, .php, .js). The site is a git work tree (`git init`) with a .gitignore that
names one folder, so both searches read ignore files.
"""
import os
import subprocess
import sys

script, out = sys.argv[1], sys.argv[2]
corpus = os.path.join(out, "corpus")
os.makedirs(corpus, exist_ok=True)
subprocess.run([sys.executable, script, corpus, "--small"], check=True)
with open(os.path.join(corpus, "page-1mb.html"), "rb") as f:
    lines = f.read().splitlines(keepends=True)
pieces, piece = [], []
size = 0
for line in lines:
    piece.append(line)
    size += len(line)
    if size >= 10500 and len(pieces) < 99:
        pieces.append(b"".join(piece))
        piece, size = [], 0
pieces.append(b"".join(piece))
site = os.path.join(out, "site")
extensions = ["html", "html", "htm", "css", "php", "js"]
for d in range(100):
    folder = os.path.join(site, "section-%02d" % d)
    os.makedirs(folder, exist_ok=True)
    for i, text in enumerate(pieces):
        name = "page-%02d.%s" % (i, extensions[(i + d) % len(extensions)])
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text)
os.makedirs(os.path.join(site, "build"), exist_ok=True)
with open(os.path.join(site, ".gitignore"), "w") as f:
    f.write("build/\n")
subprocess.run(["git", "init", "-q", site], check=True)
print(site)
