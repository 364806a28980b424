"""Colouring an outline with characters, and the skull, magic, sleeping and rock decorations."""

from geometry import ceiling_chain, hex_distance, mirror, neighbours


def clumps(rng, cellset, size):
    """Splits the cells into connected clumps of about `size` cells."""
    left = set(cellset)
    parts = []
    order = sorted(left)
    rng.shuffle(order)
    for start in order:
        if start not in left:
            continue
        left.remove(start)
        part = [start]
        target = max(1, size + rng.choice([-1, 0, 0, 1]))
        frontier = [start]
        while len(part) < target and frontier:
            cur = rng.choice(frontier)
            options = [n for n in neighbours(*cur) if n in left]
            if not options:
                frontier.remove(cur)
                continue
            nxt = rng.choice(options)
            left.remove(nxt)
            part.append(nxt)
            frontier.append(nxt)
        parts.append(part)
    return parts


def colour_parts(rng, parts, palette):
    """Gives each part a colour, avoiding the colours of touching parts where it can."""
    owner = {}
    for i, part in enumerate(parts):
        for cell in part:
            owner[cell] = i
    colour = {}
    for i, part in enumerate(parts):
        near = set()
        for cell in part:
            for n in neighbours(*cell):
                j = owner.get(n)
                if j is not None and j in colour:
                    near.add(colour[j])
        choices = [p for p in palette if p not in near] or list(palette)
        colour[i] = rng.choice(choices)
    return {cell: colour[owner[cell]] for cell in owner}


def fill_clumps(rng, cellset, palette, size, mirrored):
    if mirrored:
        half = {cell for cell in cellset if 2 * cell[1] + cell[0] % 2 <= 8}
        paint = colour_parts(rng, clumps(rng, half, size), palette)
        for cell in list(paint):
            m = mirror(*cell)
            if m and m in cellset and m not in paint:
                paint[m] = paint[cell]
        # Odd rows have no mirror for their last cell: it takes its left neighbour's colour.
        for cell in sorted(cellset):
            if cell not in paint:
                left = (cell[0], cell[1] - 1)
                paint[cell] = paint.get(left) or rng.choice(palette)
        return paint
    return colour_parts(rng, clumps(rng, cellset, size), palette)


def fill_bands(rng, cellset, palette, height):
    order = list(palette)
    rng.shuffle(order)
    return {(r, c): order[(r // height) % len(order)] for r, c in cellset}


def fill_stripes(rng, cellset, palette, width):
    order = list(palette)
    rng.shuffle(order)
    return {(r, c): order[((2 * c + r % 2) // (2 * width)) % len(order)] for r, c in cellset}


def fill_rings(rng, cellset, palette):
    order = list(palette)
    rng.shuffle(order)
    centre = (min(r for r, _ in cellset), 4)
    return {cell: order[(hex_distance(cell, centre) // 2) % len(order)] for cell in cellset}


def fill_diagonal(rng, cellset, palette, width):
    order = list(palette)
    rng.shuffle(order)
    return {(r, c): order[((2 * c + r % 2 + r) // (2 * width)) % len(order)] for r, c in cellset}


def fill(rng, cellset, palette, t):
    """Colours an outline; easy boards get big same-colour clumps, hard ones small mixed ones."""
    size = max(2, round(6 - 4 * t))
    style = rng.random()
    if style < 0.12 and t < 0.3:
        return fill_bands(rng, cellset, palette, 2 if t < 0.15 else 1), "bands"
    if style < 0.24 and t < 0.45:
        return fill_stripes(rng, cellset, palette, 1), "stripes"
    if style < 0.32:
        return fill_rings(rng, cellset, palette), "rings"
    if style < 0.4 and t < 0.5:
        return fill_diagonal(rng, cellset, palette, 1), "diagonal"
    return fill_clumps(rng, cellset, palette, size, rng.random() < 0.6), "clumps"


def lower_edge(cellset):
    """Cells with nothing under them."""
    out = []
    for r, c in cellset:
        below = [n for n in neighbours(r, c) if n[0] == r + 1]
        if not any(n in cellset for n in below):
            out.append((r, c))
    return out


def skull_wall(rng, cellset, row):
    """Turns one row of the outline into skulls, leaving gaps two cells wide to shoot through."""
    span = sorted(c for r, c in cellset if r == row)
    if len(span) < 5:
        return set()
    walls = set(span)
    gaps = 2 if len(span) >= 8 else 1
    choices = [i for i in range(len(span) - 1) if span[i + 1] == span[i] + 1]
    rng.shuffle(choices)
    made = 0
    for i in choices:
        if made == gaps:
            break
        a, b = span[i], span[i + 1]
        if a in walls and b in walls and (a - 1 in walls or a == span[0]) and (b + 1 in walls or b == span[-1]):
            walls.discard(a)
            walls.discard(b)
            made += 1
    return {(row, c) for c in walls}


def pick_spread(rng, candidates, count, keep_apart):
    chosen = []
    pool = list(candidates)
    rng.shuffle(pool)
    for cell in pool:
        if len(chosen) == count:
            break
        if keep_apart and any(n in chosen for n in neighbours(*cell)):
            continue
        chosen.append(cell)
    for cell in pool:
        if len(chosen) == count:
            break
        if cell not in chosen:
            chosen.append(cell)
    return chosen if len(chosen) == count else None


def droppable_cells(board, cellset, fixed):
    """Cells of the outline below row 0 that do not hang from the ceiling through `fixed` cells."""
    chain = ceiling_chain(board, lambda r, c: (r, c) in fixed)
    out = []
    for r, c in cellset:
        if r == 0 or (r, c) in fixed:
            continue
        if any(n in chain for n in neighbours(r, c)) and not any(
            n in cellset and n not in fixed and n[0] < r for n in neighbours(r, c)
        ):
            continue
        out.append((r, c))
    return out
