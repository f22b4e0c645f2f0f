#!/ usr / bin / python3
"""Cuts a Liberation face down to the characters a Western layout shows and
writes it as WOFF2 under a name of its own.

The whole faces would cost the page some 380 KB. Their licence (SIL OFL 1.1)
allows changed copies but keeps the name "Liberation" for the original, so
the cut face is renamed "Caesar ...": usage: fonts.py FROM.ttf TO.woff2
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

#Printable ASCII and Latin - 1 : every text the window shows(Ä, ß) lies inside.
UNICODES = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
#Family, full name, unique id, PostScript name, typographic family.
RENAMED_IDS = {1, 3, 4, 6, 16, 21}


def main(source, target):
    font = TTFont(source)
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False  # Chromium draws these sizes with its own light hinting
    options.desubroutinize = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=UNICODES)
    subsetter.subset(font)
    names = font["name"]
    for record in names.names:
        if record.nameID in RENAMED_IDS:
            text = record.toUnicode().replace("Liberation", "Caesar")
            record.string = text.replace("Caesar ", "Caesar") if record.nameID == 6 else text
    os.makedirs(os.path.dirname(target), exist_ok=True)
    font.flavor = "woff2"
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: fonts.py FROM.ttf TO.woff2")
    main(sys.argv[1], sys.argv[2])
