#!/usr/bin/env python3
"""Writes data/puzzles/boards.txt, the game's built-in boards and puzzle names.

Run once after changing the level plan below; the output is committed and embedded at build.
The result depends only on this script (fixed seeds), so running it again gives the same file.

    python3 tools/boardgen/boardgen.py [output]
"""

import os
import random
import sys

from design import ALL_SHAPES, MAX_ROW, as_rows, best, design, difficulty, from_rows, problems
from geometry import depth
from names import assign

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "data", "puzzles", "boards.txt")

ALL = [1, 2, 3, 4, 5, 6, 7]

# Boards the game has always had; never change these.
TUTORIAL = [
    ["111111111", "000003333", "111111111", "333000000", "111111111", "333000000", "030000000"],
    ["275566331"] * 6 + ["111111111"],
    ["000333000"] * 3 + ["000888888"] * 2 + ["333333000"] * 2 + ["888888000"] * 2,
    ["666555444", "888888888", "444555666", "888888888", "333222111", "888888888", "111222333", "888888888"],
    ["666855444", "888836888", "444855666", "888836888", "333822111", "888836548", "111222333", "445566777"],
    ["123456781", "234567812", "234567812", "345678123", "345678123", "456781234", "456781234", "567812348"],
]
FILLER = ["100000002"] + ["000000000"] * 10 + ["300000004"]
PUZZLE_8 = ["183888682", "183886828", "000080000", "000880000", "113386622", "505005050"]


def padded(rows):
    return list(rows) + ["000000000"] * (12 - len(rows))


TUTORIAL = [padded(b) for b in TUTORIAL]
PUZZLE_8 = padded(PUZZLE_8)

# Hand-made boards of the story quest.
# Wumo held under a skull bar among Tobbs; row 5 has always carried a stray tenth character.
SQ_66 = padded(["661000166", "610000160", "110000011", "180000810", "788888887", "3333553333", "220000022",
                "020000020"])
# A skull crossbar in row 1 (with its stray tenth character) carrying a hanging pile.
SQ_119 = padded(["012373210", "0088800000", "006776000", "061166100", "016622610", "001122100", "000330000"])


# Sleeping chambers in a cage hanging from the ceiling (made by hand, see redesign()).
SQ_88 = ["088888880", "082222800", "083355380", "083665800", "087667780", "087117800", "002112200"]
SQ_157 = ["088888880", "084477800", "084667180", "082661800", "082251180", "083553800", "003303300"]


# Tobb hearts Wumo: four hearts, Tobb (3) on the left and Wumo (5) on the right.
SQ_HEARTS = {
    56: ("heart", ["003305500", "033355500", "033355550", "003355000", "000325000", "000220000", "000020000"]),
    57: ("locket", ["077000770", "733355570", "733315557", "073115700", "007315700", "000770000", "000070000"]),
    58: ("brokenheart held by Dullbones",
         ["033000550", "323005650", "322305665", "037007500", "007707700", "000880000"]),
    59: ("twinhearts", ["030305050", "377352250", "037305250", "033005500", "003000500", "044006600",
                        "004000600"]),
}


class Board:
    def __init__(self, rows, label, t=None, source=None):
        self.rows = rows
        self.label = label
        self.t = t
        self.source = source  # ("list", number) for copies

    @property
    def shape(self):
        return self.label.split()[0]

    def key(self):
        return tuple(row[:9] for row in self.rows)


def shape_plan(rng, count, shapes, previous=(), fixed=None, upcoming=()):
    """Shapes for consecutive boards: no shape twice within four boards. `fixed` pins shapes by
    position; `previous` and `upcoming` are the shapes just before and after the run."""
    fixed = fixed or {}
    plan = list(previous)
    pool = []
    for i in range(count):
        if i in fixed:
            plan.append(fixed[i])
            continue
        ahead = [fixed[j] for j in range(i + 1, i + 4) if j in fixed]
        if count - i <= 3:
            ahead += list(upcoming)[: 4 - (count - i)]
        avoid = set(plan[-3:]) | set(ahead)
        for _ in range(2):
            pick = next((s for s in pool if s not in avoid), None)
            if pick:
                pool.remove(pick)
                break
            pool = list(shapes)
            rng.shuffle(pool)
        else:
            pick = rng.choice([s for s in shapes if s not in avoid])
        plan.append(pick)
    return plan[len(previous):]


class Catalogue:
    def __init__(self):
        self.seen = {}
        self.fit = (2.0, 40.0)  # difficulty ~ a + b * t, refined by calibrate()

    def target(self, t):
        return self.fit[0] + self.fit[1] * t

    def calibrate(self):
        xs, ys = [], []
        rng = random.Random(7)
        for i in range(400):
            t = rng.random()
            req = {"t": t, "shape": rng.choice(ALL_SHAPES), "palette": ALL, "skulls": round(8 * t) - 1}
            board = design(req, 10_000 + i)
            if board:
                xs.append(t)
                ys.append(difficulty(board))
        n = len(xs)
        mx, my = sum(xs) / n, sum(ys) / n
        b = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
        self.fit = (my - b * mx, b)

    def make(self, req, label, seed_base):
        """A new board, different from every board made so far."""
        seeds = range(seed_base, seed_base + req.get("tries", 60))
        while True:
            found = best(req, seeds, self.target(req["t"]))
            if found is None:
                seeds = range(seeds.stop, seeds.stop + 200)
                if seeds.start > seed_base + 5000:
                    raise SystemExit("no board for %s %r" % (label, req))
                continue
            _gap, board, seed = found
            rows = as_rows(board)
            key = tuple(rows)
            if key in self.seen:
                seeds = range(seeds.stop, seeds.stop + 60)
                continue
            self.seen[key] = label
            return Board(rows, "%s%s" % (req["shape"], (" " + req["note"]) if req.get("note") else ""), req["t"])

    def keep(self, rows, label, check=True):
        found = problems(from_rows(rows)) if check else []
        if found:
            raise SystemExit("hand-made board %s: %s" % (label, found))
        self.seen[tuple(r[:9] for r in rows)] = label
        return Board(rows, label)


def ramp(lo, hi, n):
    return [lo + (hi - lo) * i / max(1, n - 1) for i in range(n)]


def build():
    rng = random.Random(2026)
    cat = Catalogue()
    cat.calibrate()
    for b in TUTORIAL:
        cat.keep(b, "lesson", check=False)
    cat.keep(FILLER, "filler", check=False)
    general = [s for s in ALL_SHAPES if s != "cage"]

    # The magic boards are played one after another in the story quest (Story 123..125, then
    # puzzle boards 8, 16, .., 80), so their shapes are planned together.
    magic_order = [123, 124, 125, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80]
    magic_plan = shape_plan(rng, len(magic_order), general, fixed={3: "wildcards"})
    magic_shape = dict(zip(magic_order, magic_plan))

    # Puzzle mode: 18 boards per difficulty, Child first; every eighth board holds magic cells.
    puzzles = {}
    magic_count = {16: 3, 24: 3, 32: 4, 40: 3, 48: 4, 56: 3, 64: 4, 72: 4, 80: 2}
    bands = [(0.0, 0.24), (0.14, 0.4), (0.3, 0.58), (0.46, 0.76), (0.62, 0.98)]
    for diff, (lo, hi) in enumerate(bands):
        first = diff * 18 + 1
        pinned = {n - first: magic_shape[n] for n in magic_shape if first <= n < first + 18}
        if diff == 4:
            pinned[17] = magic_shape[80]
        shapes = shape_plan(rng, 18, general, fixed=pinned)
        for i, t in enumerate(ramp(lo, hi, 18)):
            n = first + i
            if n == 8:
                puzzles[8] = cat.keep(PUZZLE_8, "wildcards", check=False)
                continue
            if n == 90:
                continue
            req = {"t": t, "shape": shapes[i], "palette": ALL}
            if i % 6 == 5:
                req["t"] = max(lo, t - 0.05)  # a breather before the next climb
            if diff == 0:
                req.update(skulls=0 if i < 10 else 1, max_depth=6)
            else:
                req.update(skulls=max(0, round(9 * t) - 2), skull_mode=rng.choice(["scatter", "guards", "crown"]))
            if n in magic_count:
                req.update(magic=magic_count[n], note="magic")
            puzzles[n] = cat.make(req, "puzzles %d" % n, n * 1000)
    puzzles[90] = copy_of(puzzles, "puzzles", 80)

    # Story mode: eight phases of three boards, 102..125.
    story_t = ramp(0.08, 0.62, 24)
    story_shapes = shape_plan(rng, 24, general, fixed={21: magic_shape[123], 22: magic_shape[124],
                                                        23: magic_shape[125]})
    for i, n in enumerate(range(102, 126)):
        req = {"t": story_t[i], "shape": story_shapes[i], "palette": ALL,
               "skulls": 0 if n < 108 else max(0, round(8 * story_t[i]) - 1)}
        if 117 <= n <= 119:
            req.update(sleeper=6, forbidden=[4], palette=[1, 2, 3, 5, 7], note="sleeping 6")
        elif n in (120, 121, 122):
            kind = {120: 4, 121: 2, 122: 5}[n]
            req.update(sleeper=kind, note="sleeping %d" % kind)
        elif n == 123:
            req.update(magic=4, note="magic")
        elif n in (124, 125):
            req.update(magic=3, note="magic")
        puzzles[n] = cat.make(req, "puzzles %d" % n, 500_000 + n * 1000)
    for n in list(range(91, 102)) + [126, 127, 128]:
        puzzles[n] = Board(FILLER, "filler")

    sq = {}
    for n in (1, 2, 3):
        sq[n] = Board(TUTORIAL[n - 1], "lesson = tutorial %d" % n, source=("tutorial", n))
    for n in (60, 61, 62):
        sq[n] = Board(TUTORIAL[n - 57], "lesson = tutorial %d" % (n - 56), source=("tutorial", n - 56))
    for n in list(range(23, 26)) + [37, 38] + list(range(181, 185)):
        sq[n] = Board(FILLER, "filler")
    for n, story in [(39, 117), (40, 118), (41, 119), (79, 117), (80, 118), (81, 119), (149, 120), (150, 121),
                     (151, 122), (168, 123), (169, 124), (170, 125), (215, 117), (216, 118), (217, 119)]:
        sq[n] = copy_of(puzzles, "puzzles", story)
    for n, p in zip(range(171, 181), range(8, 81, 8)):
        sq[n] = copy_of(puzzles, "puzzles", p)

    # What each generated story-quest board was made from, for the boards redesigned below.
    requests = {}

    def chapter(numbers, t_lo, t_hi, base, shapes_from, shapes=None, **extra):
        numbers = list(numbers)
        before = [sq[numbers[0] - 1].shape] if numbers[0] - 1 in sq else []
        after = [sq[numbers[-1] + 1].shape] if numbers[-1] + 1 in sq else []
        shapes = shapes or shape_plan(rng, len(numbers), shapes_from, before, upcoming=after)
        for i, (n, t) in enumerate(zip(numbers, ramp(t_lo, t_hi, len(numbers)))):
            req = {"t": t, "shape": shapes[i]}
            req.update(extra)
            if callable(extra.get("per_board")):
                req.update(extra["per_board"](n, i))
            req.pop("per_board", None)
            requests[n] = (dict(req), base + n * 1000)
            sq[n] = cat.make(req, "storyquest %d" % n, base + n * 1000)

    small = ["pyramid", "columns", "curtain", "islands", "funnel", "bridge", "waves", "hexagon"]
    chapter(range(4, 8), 0.0, 0.06, 2_000_000, small, palette=[1, 3], colours=2, max_depth=4, min_pieces=6)
    chapter(range(8, 14), 0.02, 0.14, 2_000_000, small + ["stairs", "arch"], palette=[1, 2, 3], colours=3,
            max_depth=5, featured=[1, 2])
    chapter(range(14, 23), 0.08, 0.26, 2_000_000, general, palette=[1, 2, 3, 4, 6], featured=[4, 6], max_depth=6,
            per_board=lambda n, i: {"skulls": 1 if i >= 6 else 0})
    chapter(range(26, 37), 0.14, 0.34, 2_000_000, general, palette=ALL, featured=[5, 7], max_depth=7,
            per_board=lambda n, i: {"skulls": 1 if i >= 5 else 0})
    for n, (label, rows) in SQ_HEARTS.items():
        sq[n] = cat.keep(padded(rows), label)
    for n, t, s in [(63, 0.34, "cage"), (70, 0.42, "cage"), (75, 0.48, "cage")]:
        sq[n] = cat.make({"t": t, "shape": s, "palette": ALL, "featured": [5], "note": "wumo caged"},
                         "storyquest %d" % n, 2_000_000 + n * 1000)
    sq[66] = cat.keep(SQ_66, "skullwall wumo held")
    sq[119] = cat.keep(SQ_119, "chandelier skull crossbar")
    chapter(range(82, 96), 0.34, 0.52, 2_000_000, general + ["cage"], palette=[1, 2, 3, 5, 7], sleeper=6,
            forbidden=[4], note="sleeping 6",
            per_board=lambda n, i: {"skulls": 2 + i // 3, "skull_mode": ["scatter", "guards", "crown"][i % 3]})
    sleepers = [4, 2, 5, 4, 1, 4, 1, 4, 6, 1, 6, 1, 2, 2, 6, 5, 2, 2, 6]
    chapter(range(152, 168), 0.5, 0.78, 2_000_000, general + ["cage"], palette=ALL,
            per_board=lambda n, i: {"sleeper": sleepers[n - 149], "note": "sleeping %d" % sleepers[n - 149],
                                    "skulls": 3 + i // 4, "skull_mode": ["guards", "scatter", "crown"][i % 3]})

    # Puzzle-mode boards played again in the story quest, easiest first within each chapter:
    # Easy boards meet all the Zibbos, Medium ones follow Wumo's kidnapping, and the guarded
    # chamber climbs from the Story boards to Evil.
    def by_difficulty(numbers):
        return sorted(numbers, key=lambda n: difficulty(from_rows(puzzles[n].rows)))

    groups = []
    easy = by_difficulty([n for n in range(19, 37) if n not in magic_count])
    medium = by_difficulty([n for n in range(37, 55) if n not in magic_count])
    slots = list(range(42, 56))
    reuse(sq, puzzles, slots, easy[2:])
    groups.append(slots)
    slots = [n for n in range(63, 79) if n not in (63, 66, 70, 75)]
    reuse(sq, puzzles, slots, medium[:12])
    groups.append(slots)
    guarded = by_difficulty(easy[:2] + medium[12:] + list(range(102, 117)) +
                            [n for n in range(55, 90) if n not in magic_count])
    slots = [n for n in range(96, 149) if n != 119]
    reuse(sq, puzzles, slots, guarded)
    groups.append(slots)
    repair(sq, groups)

    # The last chapter: mixed art sets over earlier boards, and sixteen new ones, eleven of them
    # with rocks.
    rocks = {236: 2, 246: 1, 251: 2, 252: 2, 264: 2, 272: 2, 277: 1, 285: 2, 289: 2, 291: 2, 302: 2}
    new_last = sorted(set(rocks) | {185, 199, 226, 297, 303})
    sq[255] = Board(sq[119].rows, sq[119].label.split()[0] + " = storyquest 119", source=("storyquest", 119))
    pool = [n for n in sq if 4 <= n <= 167 and sq[n].shape not in ("filler", "lesson")
            and n not in (39, 40, 41, 79, 80, 81, 119)]
    pool.sort(key=lambda n: difficulty(from_rows(sq[n].rows)))
    start = len(pool) - 99 - 12
    picks = pool[start:start + 99]
    repeat_slots = [n for n in range(185, 304) if n not in new_last and n not in (215, 216, 217, 255)]
    assert len(repeat_slots) == 99, len(repeat_slots)
    for slot, src in zip(repeat_slots, picks):
        sq[slot] = Board(sq[src].rows, "%s = storyquest %d" % (sq[src].shape, src), source=("storyquest", src))
    last_shapes = general + ["cage"]
    for i, n in enumerate(new_last):
        t = 0.6 + 0.38 * i / (len(new_last) - 1)
        near = {sq[m].shape for m in (n - 1, n + 1) if m in sq}
        shape = [s for s in shape_plan(rng, 8, last_shapes) if s not in near][0]
        req = {"t": t, "shape": shape, "palette": ALL, "skulls": 3 + i // 3,
               "skull_mode": ["guards", "scatter", "crown"][i % 3]}
        if n in rocks:
            req.update(rocks=rocks[n], note="rocks")
        requests[n] = (dict(req), 3_000_000 + n * 1000)
        sq[n] = cat.make(req, "storyquest %d" % n, 3_000_000 + n * 1000)
    repair(sq, [repeat_slots])
    redesign(cat, sq, requests, pool)
    return puzzles, sq


def redesign(cat, sq, requests, pool):
    """Boards changed after the board bot (tests/gameplay/slow/BoardBotTest.cpp) could not win them.
    Done last, so that every other board stays as it was."""
    # A wide cage hung from two posts: no shot reaches the posts past the cage, so it never
    # drops. These cages hang from the ceiling, with the sleepers inside away from the bars;
    # their replays follow.
    for n, rows in ((88, SQ_88), (157, SQ_157)):
        new = cat.keep(padded(rows), "cage sleeping 6")
        sq[n] = new
        for slot, b in sq.items():
            if b.source == ("storyquest", n):
                sq[slot] = Board(new.rows, "%s = storyquest %d" % (new.shape, n), source=("storyquest", n))
    # Nine rows of mixed sets leave no room to play: the last board is a row shallower with its
    # Dullbones on the ceiling rather than across the bottom. The replays of the deepest lattice
    # and of a cage (whose inside only opens from below) become replays of other boards.
    req, seed = requests[303]
    sq[303] = cat.make(dict(req, max_depth=MAX_ROW, skull_mode="crown"), "storyquest 303", seed)
    for slot in (280, 283):
        near = {sq[slot - 1].shape, sq[slot + 1].shape}
        for src in reversed(pool):
            b = sq[src]
            if b.shape in near or b.shape in ("lattice", "cage") or depth(from_rows(b.rows)) > MAX_ROW:
                continue
            if any(len(row) > 9 for row in b.rows):  # the stray tenth characters stay where they are
                continue
            if any(differ(b.rows, sq[m].rows) < 15 for m in (slot - 1, slot + 1)):
                continue
            if any(o.source == ("storyquest", src) for n, o in sq.items() if n >= 185):
                continue  # each earlier board is replayed once
            sq[slot] = Board(b.rows, "%s = storyquest %d" % (b.shape, src), source=("storyquest", src))
            break


def differ(a, b):
    return sum(1 for ra, rb in zip(a, b) for ca, cb in zip(ra[:9], rb[:9]) if ca != cb)


PLAYED_RUNS = [(1, 22), (26, 36), (39, 62), (63, 180), (185, 303)]


def played_pairs():
    for lo, hi in PLAYED_RUNS:
        for n in range(lo, hi):
            yield n, n + 1


def clashes(sq):
    return [(a, b) for a, b in played_pairs()
            if a in sq and b in sq and sq[a].shape == sq[b].shape and sq[a].shape != "lesson"]


def repair(sq, groups):
    """Swaps replayed boards within their run until no two neighbours share a shape."""
    for _ in range(20):
        found = clashes(sq)
        if not found:
            return
        for a, b in found:
            group = next((g for g in groups if b in g), None) or next((g for g in groups if a in g), None)
            if not group:
                continue
            victim = b if b in group else a
            best_swap = None
            for other in group:
                if other == victim or abs(other - victim) > 8:
                    continue
                sq[victim], sq[other] = sq[other], sq[victim]
                count = len(clashes(sq))
                sq[victim], sq[other] = sq[other], sq[victim]
                if best_swap is None or count < best_swap[0]:
                    best_swap = (count, other)
            if best_swap:
                other = best_swap[1]
                sq[victim], sq[other] = sq[other], sq[victim]
    left = clashes(sq)
    if left:
        raise SystemExit("neighbouring boards share a shape: %r" % left)


def copy_of(lists, name, n):
    src = lists[n]
    return Board(src.rows, "%s = %s %d" % (src.shape, name, n), source=(name, n))


def reuse(sq, puzzles, slots, sources):
    assert len(slots) == len(sources), (len(slots), len(sources))
    for slot, src in zip(slots, sources):
        sq[slot] = copy_of(puzzles, "puzzles", src)


def write(path, puzzles, sq):
    out = []
    w = out.append
    w("# Zibbo's built-in boards and puzzle names, read once when the catalogue is first used.")
    w("# Written by tools/boardgen/boardgen.py; the tutorial boards, the filler board and puzzle board 8")
    w("# are the game's own and stay as they are.")
    w("#")
    w("# Sections: [tutorial energy] and [storyquest energy] (starting danger-bar energy of the first")
    w("# three boards), [names] (\"N name\" for the 90 puzzle-mode boards), [tutorial], [puzzles] and")
    w("# [storyquest]. A board is a line \"board N <shape> [= <list> <M>] [notes]\" followed by twelve")
    w("# rows, row 0 (the ceiling) first. A row holds one digit per column, left to right: 0 empty,")
    w("# 1 to 7 the characters, 8 a Dullbone, 9 a rock. Only the first nine characters of a row count.")
    w("# On magic boards a 5 marks a cell that becomes a magic piece; on sleeping boards the named type")
    w("# becomes sleeping pieces. \"= list M\" says the board is the same as that one.")
    w("")
    w("[tutorial energy]")
    w("0\n0.8\n0")
    w("")
    w("[storyquest energy]")
    w("0\n0.8\n0")
    w("")
    w("[names]")
    for i, name in enumerate(assign([puzzles[n].shape for n in range(1, 91)]), 1):
        w("%d %s" % (i, name))
    w("")
    w("[tutorial]")
    for i, rows in enumerate(TUTORIAL, 1):
        w("board %d lesson" % i)
        out.extend(rows)
    w("")
    w("[puzzles]")
    sections = {1: "Child", 19: "Easy", 37: "Medium", 55: "Hard", 73: "Evil", 91: "not played",
                102: "Story mode, phases 1 to 8", 126: "not played"}
    for n in range(1, 129):
        if n in sections:
            w("")
            w("# %s" % sections[n])
        b = puzzles[n]
        w("board %d %s" % (n, b.label))
        out.extend(b.rows)
    w("")
    w("[storyquest]")
    chapters = {1: "Tutorial", 4: "Tobb wants you", 8: "Meet Solvi and Orwenna", 14: "Meet Prikk and Krel",
                23: "Introduce boosters (random boards)", 26: "Meet Verdalie and Wumo",
                37: "Empty danger and push vice (random boards)", 39: "Meet all the Zibbos",
                56: "Tobb hearts Wumo", 60: "Classic magic Zibbos (tutorial boards)", 63: "Wumo gets kidnapped",
                79: "Dullbones' sleeping chamber", 96: "Dullbones' guarded sleeping chamber",
                149: "Dullbones' guarded sleeping chamber, sleeping pieces", 168: "Magic Zibbos",
                181: "Mixed Zibbos (random boards)", 185: "Mixed Zibbos"}
    for n in range(1, 304):
        if n in chapters:
            w("")
            w("# %s" % chapters[n])
        b = sq[n]
        w("board %d %s" % (n, b.label))
        out.extend(b.rows)
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    puzzles, sq = build()
    for n, b in list(puzzles.items()) + [(1000 + k, v) for k, v in sq.items()]:
        assert len(b.rows) == 12, n
    write(sys.argv[1] if len(sys.argv) > 1 else OUT, puzzles, sq)
    distinct = {b.key() for b in list(puzzles.values()) + list(sq.values())} | {tuple(b) for b in TUTORIAL}
    print("distinct boards:", len(distinct))


if __name__ == "__main__":
    main()
