#!/usr/bin/env python3
"""Writes the test levels of the blockers (blockers_N.xml) from the maps below.

Each map is read top row first. Letters: '.' a chip of any colour, 'I' ice over a chip, 's' stone,
'l' lava, 'K' a two-layer lock over a chip, 'W' a three-layer sandwich, 'U' undead blocker,
'd' a chip over two-layer dirt, 'g' a chip over two-layer glass, 'w' a chip in water, '>' '^' '<' 'v'
a chip on a river flowing that way, 'T' a chip on a teleport (targets below), 'h' a chip on an
ingredient holder, 'i' an ingredient, '_' an empty cell, ' ' no cell. Every top cell refills.
Usage: make_levels.py OUTPUT_FOLDER
"""

import os
import sys

LEVELS = [
    {
        "name": "blockers_1", "moves": 30, "colors": 4,
        "goals": '<goal type="GlassCollectionGoal" />',
        "map": [
            ".........",
            ".........",
            "..IIsII..",
            ".K.....K.",
            "..ggggg..",
            "W.g...g.W",
            "..ggggg..",
            "..s.U.s..",
            ".........",
        ],
    },
    {
        "name": "blockers_2", "moves": 30, "colors": 4,
        "goals": '<goal type="GummyBearGoal" />',
        "big": [("GummyBear", 2, (3, 1))],
        "map": [
            ".........",
            ".........",
            "..v<.....",
            "..>^...w.",
            "...dd....",
            "...dd....",
            "...dd....",
            ".........",
            ".........",
        ],
    },
    {
        "name": "blockers_3", "moves": 30, "colors": 4, "ingredients": True,
        "goals": '<goal type="IngredientsGoal"><param name="target" value="3" color="100" />'
                 '<param name="active" value="2" color="100" /></goal>',
        "teleports": {(1, 2): (7, 6)},
        "map": [
            "..i......",
            ".........",
            ".........",
            ".........",
            ".........",
            "...UU....",
            ".T.UU....",
            ".........",
            "hhhhhhhhh",
        ],
    },
    {
        "name": "blockers_4", "moves": 28, "colors": 4,
        "goals": '<goal type="IceCollectionGoal" />',
        "big": [("Shell", 1, (3, 3))],
        "map": [
            ".........",
            ".I.....I.",
            ".........",
            "..I...I..",
            "...__....",
            "...__....",
            "..I...I..",
            ".........",
            ".I.....I.",
        ],
    },
    {
        "name": "blockers_5", "moves": 30, "colors": 4,
        "goals": '<goal type="IceCollectionGoal" />',
        "map": [
            ".........",
            ".........",
            "...l.....",
            ".........",
            ".II...II.",
            ".I.....I.",
            "....w....",
            "..s...s..",
            ".........",
        ],
    },
]

RIVER = {">": 0, "^": 2, "<": 4, "v": 6}


def chip():
    return '<c name="SimpleChip" type="0"><p name="color" value="0" color="100" /></c>'


def layered(name, kind, layer, color=None):
    colour = "" if color is None else f'<p name="color" value="0" color="{color}" />'
    return f'<c name="{name}" type="{kind}">{colour}<p name="layer" value="{layer}" /></c>'


def pieces(letter, cell, level):
    if letter == ".": return chip()
    if letter == "I": return chip() + '<c name="Ice" type="1" />'
    if letter == "s": return '<c name="StoneChip" type="0" />'
    if letter == "l": return '<c name="LavaChip" type="0" />'
    if letter == "K": return chip() + layered("LockBlock", 1, 2, 1)
    if letter == "W": return layered("Sandwich", 1, 3)
    if letter == "U": return '<c name="UndeadBlocker" type="1" />'
    if letter == "d": return chip() + layered("Dirt", 2, 2)
    if letter == "g": return chip() + layered("Glass", 2, 2)
    if letter == "w": return chip() + '<c name="Water" type="2" />'
    if letter in RIVER:
        return chip() + f'<c name="River" type="2"><p name="direction" value="{RIVER[letter]}" /></c>'
    if letter == "T":
        target = level["teleports"][cell]
        return chip() + f'<c name="Teleport" type="2"><p name="target" value="0" coord="({target[0]}, {target[1]})" /></c>'
    if letter == "h": return chip() + '<c name="IngredientHolder" type="2" />'
    if letter == "i": return '<c name="IngredientChip" type="0" />'
    if letter == "_": return ""
    raise ValueError(f"unknown letter {letter!r}")


def level_text(number, level):
    rows = level["map"]
    h, w = len(rows), max(len(r) for r in rows)
    slots = []
    for y in range(h):
        row = rows[h - 1 - y]
        for x, letter in enumerate(row):
            if letter == " ":
                continue
            content = pieces(letter, (x, y), level)
            if y == h - 1:
                condition = '<p name="condition_IngredientChip" value="1" />' if level.get("ingredients") else ""
                content += f'<c name="SlotGenerator" type="2">{condition}</c>'
            slots.append(f'    <slot position="({x}, {y})">{content}</slot>')
    big = "".join(f'<bigObject position="({c[0]}, {c[1]})"><c name="{n}" type="{t}" /></bigObject>'
                  for n, t, c in level.get("big", []))
    return (f'<Level type="MatchThreeSwapRule" bonus="AutoPlayBonus" number="{number}" deep="0" deepHeight="12" '
            f'color="{level["colors"]}" r_colors="1" size="({w}, {h})" star1="300" star2="600" star3="1000" '
            f'moves="{level["moves"]}" path="" physic="Realistic" mask="">\n'
            f'  <parameters />\n  <goals>{level["goals"]}</goals>\n  <extensions />\n  <slots>\n'
            + "\n".join(slots) + f'\n  </slots>\n  <bigObjects>{big}</bigObjects>\n</Level>\n')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for i, level in enumerate(LEVELS, 1):
        with open(os.path.join(out, level["name"] + ".xml"), "w", encoding="utf-8") as f:
            f.write(level_text(i, level))


if __name__ == "__main__":
    main()
