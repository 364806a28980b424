"""Builds one board from a design request: outline, colours, then skulls, sleepers, magic cells
and rocks, and keeps only boards that pass the playability checks."""

import random

from fill import droppable_cells, fill, lower_edge, pick_spread, skull_wall
from geometry import (
    COLS,
    ROCK,
    SKULL,
    ceiling_chain,
    cells,
    components,
    depth,
    empty_board,
    groups,
    neighbours,
    reachable_from_below,
)
from shapes import SHAPES

MAX_ROW = 8  # the lowest row a built-in board uses; the rest is room to play
WUMO = 5


def difficulty(board):
    """A rough measure of how hard a board plays: the same formula as the content test."""
    gs = groups(board)
    colours = {board[r][c] for r, c in cells(board) if 1 <= board[r][c] <= 7}
    blockers = sum(1 for r, c in cells(board) if board[r][c] in (SKULL, ROCK))
    return len(gs) + 2 * len(colours) + 0.7 * depth(board) + 0.6 * blockers + 0.05 * len(cells(board))


def problems(board, magic=False, sleeper=None, required=(), forbidden=()):
    """What makes a board unfit to play, or an empty list."""
    out = []
    used = cells(board)
    if not used:
        return ["empty"]
    if depth(board) - 1 > MAX_ROW:
        out.append("too deep")

    def blocker(r, c):
        v = board[r][c]
        return v in (SKULL, ROCK) or (magic and v == WUMO)

    reach = reachable_from_below(board, blocker)
    for r, c in used:
        if not blocker(r, c) and (r, c) not in reach:
            out.append("unreachable %d,%d" % (r, c))
            break
    fixed_or_asleep = ceiling_chain(board, lambda r, c: blocker(r, c) or (sleeper and board[r][c] == sleeper))
    for r, c in used:
        v = board[r][c]
        if (sleeper and v == sleeper) or (magic and v == WUMO) or v == ROCK:
            if (r, c) in fixed_or_asleep:
                out.append("stuck %d at %d,%d" % (v, r, c))
                break
    if sleeper:
        for part in components(set(used)):
            if any(board[r][c] == sleeper for r, c in part) and not any(
                1 <= board[r][c] <= 7 and board[r][c] != sleeper for r, c in part
            ):
                out.append("sleepers alone")
                break
    present = {board[r][c] for r, c in used}
    for t in required:
        if t not in present:
            out.append("missing %d" % t)
    for t in forbidden:
        if t in present:
            out.append("holds %d" % t)
    return out


def skull_outline(name, rng, d):
    """Outlines whose skulls are part of the shape: returns (cells, skull cells)."""
    if name == "skullwall":
        base = SHAPES[rng.choice(["curtain", "waves", "funnel", "lattice"])](rng, max(d, 5))
        rows = sorted({r for r, _ in base})
        wall_row = rows[len(rows) // 2] if len(rows) > 3 else rows[-1]
        if rng.random() < 0.5 and len(rows) > 4:
            wall_row = rows[-2]
        return base, skull_wall(rng, base, wall_row)
    if name == "cage":
        out = set()
        skulls = set()
        top = rng.choice([0, 1, 2])
        height = max(3, min(5, d - top))
        for left, right in rng.choice([[(0, 4), (4, 8)], [(1, 7)], [(0, 3), (5, 8)]]):
            for r in range(top, top + height):
                for c in range(left, right + 1):
                    if r % 2 == 1 and c == right:
                        continue
                    out.add((r, c))
                    if r == top or c == left or c == right or (r % 2 == 1 and c == right - 1):
                        skulls.add((r, c))
            if top > 0:
                out.update((r, c) for r in range(top) for c in (left, right))
        return out, skulls
    if name == "fortress":
        out = SHAPES["towers"](rng, max(d, 5))
        skulls = set()
        for cell in lower_edge(out):
            if cell[1] in (0, 1, 7, 8) or rng.random() < 0.3:
                skulls.add(cell)
        return out, skulls
    raise KeyError(name)


SKULL_SHAPES = ("skullwall", "cage", "fortress")
ALL_SHAPES = tuple(SHAPES) + SKULL_SHAPES


def design(req, seed):
    """One attempt at the board `req` asks for; None when the attempt fails the checks."""
    rng = random.Random(seed)
    t = req["t"]
    d = req.get("depth") or max(3, min(MAX_ROW + 1, round(4 + 5 * t) + rng.choice([-1, 0, 0, 1])))
    d = max(req.get("min_depth", 3), min(req.get("max_depth", MAX_ROW + 1), d))
    shape = req["shape"]
    skulls = set()
    if shape in SKULL_SHAPES:
        outline, skulls = skull_outline(shape, rng, d)
    else:
        outline = SHAPES[shape](rng, d)
    outline = {(r, c) for r, c in outline if 0 <= r <= MAX_ROW and 0 <= c < COLS}
    if len(outline) < req.get("min_pieces", round(8 + 20 * t)):
        return None

    palette = list(req["palette"])
    sleeper = req.get("sleeper")
    magic = req.get("magic", 0)
    if sleeper in palette:
        palette.remove(sleeper)
    if magic and WUMO in palette:
        palette.remove(WUMO)
    want = max(2, min(len(palette), req.get("colours") or round(2.6 + 4.4 * t)))
    featured = [f for f in req.get("featured", []) if f in palette]
    chosen = featured[:want]
    others = [p for p in palette if p not in chosen]
    rng.shuffle(others)
    chosen += others[: want - len(chosen)]

    paint, _style = fill(rng, outline, chosen, t)
    board = empty_board()
    for (r, c), v in paint.items():
        board[r][c] = v
    for r, c in skulls:
        board[r][c] = SKULL

    extra = req.get("skulls", 0)
    mode = req.get("skull_mode", "scatter")
    if extra and shape not in SKULL_SHAPES:
        free = [cell for cell in outline if board[cell[0]][cell[1]] != SKULL]
        if mode == "guards":
            spots = [cell for cell in lower_edge(outline) if cell[0] > 0]
        elif mode == "crown":
            spots = [cell for cell in free if cell[0] == 0]
        elif mode == "wall":
            rows = sorted({r for r, _ in outline})
            wall = skull_wall(rng, outline, rows[len(rows) // 2]) if len(rows) > 2 else set()
            spots = list(wall)
            extra = len(wall)
        else:
            spots = [cell for cell in free if cell[0] > 0]
        picked = pick_spread(rng, spots, min(extra, len(spots)), keep_apart=(mode == "scatter"))
        for r, c in picked or []:
            board[r][c] = SKULL
            if req.get("symmetric_skulls", True):
                m = (r, 8 - c) if r % 2 == 0 else (r, 7 - c)
                if (m[0], m[1]) in outline and 0 <= m[1] < COLS:
                    board[m[0]][m[1]] = SKULL

    fixed = {cell for cell in outline if board[cell[0]][cell[1]] == SKULL}
    if sleeper:
        size = req.get("sleepers", rng.randint(4, 8))
        candidates = [cell for cell in outline if cell not in fixed and cell[0] >= 1]
        rng.shuffle(candidates)
        placed = 0
        # A chamber: a few sleeping clumps hanging among awake pieces.
        for start in candidates:
            if placed >= size:
                break
            if board[start[0]][start[1]] == sleeper:
                continue
            run = [start] + [n for n in neighbours(*start) if n in outline and n not in fixed and n[0] >= 1][:2]
            for r, c in run:
                if placed < size and board[r][c] != sleeper:
                    board[r][c] = sleeper
                    placed += 1
    if magic:
        spots = droppable_cells(board, outline, fixed)
        spots = [cell for cell in spots if board[cell[0]][cell[1]] != sleeper]
        low = [cell for cell in spots if cell in set(lower_edge(outline))]
        picked = pick_spread(rng, low, magic, True) or pick_spread(rng, spots, magic, True)
        if not picked:
            return None
        for r, c in picked:
            board[r][c] = WUMO
    rocks = req.get("rocks", 0)
    if rocks:
        spots = [cell for cell in droppable_cells(board, outline, fixed) if board[cell[0]][cell[1]] != sleeper]
        picked = pick_spread(rng, spots, rocks, True)
        if not picked:
            return None
        for r, c in picked:
            board[r][c] = ROCK

    required = list(req.get("required", []))
    if sleeper:
        required.append(sleeper)
    found = problems(board, magic=bool(magic), sleeper=sleeper, required=required, forbidden=req.get("forbidden", ()))
    if found:
        return None
    if magic and sum(1 for r, c in cells(board) if board[r][c] == WUMO) != magic:
        return None
    if sleeper and sum(1 for r, c in cells(board) if board[r][c] == sleeper) < 3:
        return None
    # Mostly groups of two or more: a board of lone pieces is luck, not skill.
    skip = {sleeper, WUMO if magic else None}
    gs = [g for g in groups(board) if board[next(iter(g))[0]][next(iter(g))[1]] not in skip]
    if gs:
        singles = sum(1 for g in gs if len(g) == 1)
        mean = sum(len(g) for g in gs) / len(gs)
        if singles > (0.2 + 0.3 * t) * len(gs) or mean < 2.8 - 1.0 * t:
            return None
    # Every colour should come in a group of at least two somewhere, or the board needs luck.
    for colour in {board[r][c] for r, c in cells(board) if 1 <= board[r][c] <= 7 and board[r][c] != sleeper}:
        if colour == WUMO and magic:
            continue
        if max(len(g) for g in groups(board) if board[next(iter(g))[0]][next(iter(g))[1]] == colour) < 2:
            return None
    return board


def best(req, seeds, target):
    """Of many attempts, the board whose difficulty is nearest the target."""
    chosen = None
    for seed in seeds:
        board = design(req, seed)
        if board is None:
            continue
        gap = abs(difficulty(board) - target)
        if chosen is None or gap < chosen[0]:
            chosen = (gap, board, seed)
    return chosen


def as_rows(board):
    return ["".join(str(v) for v in row) for row in board]


def from_rows(rows):
    return [[int(ch) for ch in row[:COLS]] for row in rows]
