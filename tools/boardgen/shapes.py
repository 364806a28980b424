"""Board outlines: each function returns the set of occupied cells of a shape `d` rows deep.
Most shapes are left-right symmetric, which reads as designed on a hexagonal grid."""

from geometry import COLS, ROWS, hex_distance, mirror, neighbours


def symmetric(cellset):
    out = set(cellset)
    for cell in cellset:
        m = mirror(*cell)
        if m:
            out.add(m)
    return out


def row_span(r, centre2, half2):
    """Columns of row r whose centres lie within half2/2 of centre2/2 (both in half cells)."""
    cols = []
    for c in range(COLS):
        x2 = 2 * c + (r % 2)
        if abs(x2 - centre2) <= half2:
            cols.append(c)
    return cols


def curtain(rng, d):
    """A full-width block with a ragged lower edge."""
    out = set()
    edge = [d - 1] * COLS
    for c in range(COLS):
        edge[c] = max(1, min(ROWS - 3, d - 1 + rng.choice([-1, 0, 0, 0, 1])))
    for c in range(COLS):
        for r in range(edge[c] + 1):
            out.add((r, c))
    return symmetric(out)


def pyramid(rng, d):
    """Apex at the ceiling, widening downward: the whole pile hangs from a few cells."""
    out = set()
    start = rng.choice([0, 1, 2])
    grow = rng.choice([1, 2]) if d <= 5 else 1
    for r in range(d):
        out.update((r, c) for c in row_span(r, 8, start + grow * r))
    return out


def funnel(rng, d):
    """Wide at the ceiling, narrowing to a point."""
    out = set()
    bottom = rng.choice([0, 1, 2])
    step = max(1, (9 - bottom) // max(1, d - 1))
    for r in range(d):
        half2 = max(bottom, 8 - step * r)
        out.update((r, c) for c in row_span(r, 8, half2))
    return out


def columns(rng, d):
    """Pillars hanging from the ceiling with open lanes between them."""
    layouts = [[0, 4, 8], [1, 4, 7], [0, 3, 5, 8], [1, 7], [2, 6], [0, 2, 6, 8]]
    chosen = rng.choice(layouts)
    out = set()
    for i, col in enumerate(chosen):
        height = d - (0 if i % 2 == 0 else rng.choice([1, 2]))
        height = max(2, height)
        wide = rng.random() < 0.5
        for r in range(height):
            out.add((r, col))
            if wide and r % 2 == 0 and col + 1 < COLS and col + 1 not in chosen:
                out.add((r, col + 1))
    return symmetric(out)


def bridge(rng, d):
    """Two piers at the walls carrying a deck across; the space above the deck stays empty."""
    deck = max(2, d - 2)
    out = set()
    pier = rng.choice([1, 2])
    for r in range(deck):
        for c in range(pier):
            out.add((r, c))
    for r in (deck, deck + 1):
        for c in range(COLS):
            out.add((r, c))
    if rng.random() < 0.6 and deck + 2 < ROWS - 2:
        out.update((deck + 2, c) for c in (3, 4))
    return symmetric(out)


def blob(rng, centre, size, forbidden):
    out = {centre}
    frontier = [centre]
    while len(out) < size and frontier:
        cur = rng.choice(frontier)
        options = [n for n in neighbours(*cur) if n not in out and n not in forbidden and 1 <= n[0] < ROWS - 2]
        if not options:
            frontier.remove(cur)
            continue
        nxt = rng.choice(options)
        out.add(nxt)
        frontier.append(nxt)
    return out


def islands(rng, d):
    """Clusters hanging free below a short fringe; a burst drops a whole island."""
    out = set()
    if rng.random() < 0.6:
        out.update((0, c) for c in (0, 1, 7, 8))
    count = rng.choice([2, 3]) + d // 3
    forbidden = set()
    for cell in out:
        forbidden.add(cell)
        forbidden.update(neighbours(*cell))
    for _ in range(count):
        for _attempt in range(30):
            centre = (rng.randint(2, max(2, d - 2)), rng.randint(1, 7))
            if centre in forbidden:
                continue
            part = blob(rng, centre, rng.randint(4, 4 + d), forbidden)
            halo = set(part)
            for cell in part:
                halo.update(neighbours(*cell))
            forbidden |= halo
            out |= part
            break
    return out


def hexagon(rng, d):
    """A solid hexagon, hanging from the ceiling or free below it."""
    top = rng.choice([0, 0, 1])
    radius = max(1, min(4, round((d - top) / 2)))
    centre = (top + radius, 4)
    return {(r, c) for r in range(ROWS - 2) for c in range(COLS) if hex_distance((r, c), centre) <= radius}


def diamond(rng, d):
    """Widest in the middle row, pointed above and below."""
    out = set()
    mid = (d - 1) // 2
    for r in range(d):
        half2 = max(0, 8 - 2 * abs(r - mid) * (8 // max(1, mid + 1)) // 2)
        out.update((r, c) for c in row_span(r, 8, half2))
    if rng.random() < 0.5:
        out.update((0, c) for c in (3, 4, 5))
    return out


def stairs(rng, d):
    """A band stepping down from one wall towards the other."""
    out = set()
    width = rng.choice([3, 4])
    for r in range(d):
        first = min(COLS - width, r * 8 // max(1, d))
        out.update((r, c) for c in range(first, first + width))
    if rng.random() < 0.5:
        out = {(r, 8 - c if r % 2 == 0 else max(0, 7 - c)) for r, c in out}
    return out


def arch(rng, d):
    """A span under the ceiling on two legs, with a keystone hanging in the middle."""
    out = set()
    out.update((r, c) for r in (0, 1) for c in range(COLS))
    for r in range(2, d):
        out.update((r, c) for c in (0, 1))
    if rng.random() < 0.7:
        out.update((r, c) for r in range(2, min(d, 5)) for c in row_span(r, 8, 2))
    return symmetric(out)


def chandelier(rng, d):
    """A stem from the ceiling, arms across and drops at their ends."""
    out = set()
    arm = max(2, min(4, d // 2))
    for r in range(arm):
        out.update((r, c) for c in row_span(r, 8, 1))
    out.update((arm, c) for c in range(1, 8))
    ends = rng.choice([[1, 4, 7], [1, 7], [2, 6]])
    for r in range(arm + 1, d):
        for c in ends:
            out.add((r, c))
    return symmetric(out)


def hourglass(rng, d):
    out = set()
    waist = d // 2
    for r in range(d):
        half2 = 2 + 6 * abs(r - waist) // max(1, waist)
        out.update((r, c) for c in row_span(r, 8, half2))
    return out


def vee(rng, d):
    """Two arms from the upper corners meeting low in the middle."""
    out = set()
    width = 3 if d >= 7 else 2
    for r in range(d):
        x = r * 4 // max(1, d - 1)
        for c in range(x, x + width):
            out.add((r, c))
    return symmetric(out)


def zigzag(rng, d):
    """A band swinging from wall to wall."""
    out = set()
    phase = rng.choice([0, 1])
    for r in range(d):
        seg = (r // 3 + phase) % 2
        pos = r % 3
        first = pos * 2 if seg == 0 else 6 - pos * 2
        out.update((r, c) for c in range(first, first + 3))
    return out


def lattice(rng, d):
    """A block full of small holes."""
    out = set()
    for r in range(d):
        for c in range(COLS):
            if r % 2 == 1 and c % 3 == 1 and r < d - 1:
                continue
            out.add((r, c))
    return symmetric(out)


def ring(rng, d):
    """A hollow hexagon on a stem."""
    radius = max(2, min(3, (d - 2) // 2))
    centre = (radius + 1, 4)
    thick = 1 if d >= 7 else 0
    out = {(r, c) for r in range(ROWS - 2) for c in range(COLS)
           if radius - thick <= hex_distance((r, c), centre) <= radius}
    out.update((0, c) for c in (3, 4, 5))
    out.update((1, c) for c in (3, 4))
    return out


def cross(rng, d):
    out = set()
    mid = max(2, d // 2)
    stem = 3 if d >= 7 else 1
    for r in range(d):
        out.update((r, c) for c in row_span(r, 8, stem))
    for r in range(mid, mid + (3 if d >= 8 else 2)):
        out.update((r, c) for c in range(COLS))
    return out


def waves(rng, d):
    """A block whose lower edge rises and falls."""
    pattern = rng.choice([[0, 1, 2, 1, 0, 1, 2, 1, 0], [2, 1, 0, 1, 2, 1, 0, 1, 2], [1, 2, 1, 0, 0, 0, 1, 2, 1]])
    out = set()
    for c in range(COLS):
        for r in range(max(1, d - 2 + pattern[c] - 1) + 1):
            out.add((r, c))
    return out


def towers(rng, d):
    """Two wide towers joined high up by a walkway."""
    out = set()
    for r in range(d):
        out.update((r, c) for c in (0, 1, 2, 6, 7, 8) if not (r == d - 1 and c in (0, 8)))
    walk = rng.choice([1, 2])
    out.update((walk, c) for c in range(COLS))
    return symmetric(out)


SHAPES = {
    "curtain": curtain,
    "pyramid": pyramid,
    "funnel": funnel,
    "columns": columns,
    "bridge": bridge,
    "islands": islands,
    "hexagon": hexagon,
    "diamond": diamond,
    "stairs": stairs,
    "arch": arch,
    "chandelier": chandelier,
    "hourglass": hourglass,
    "vee": vee,
    "zigzag": zigzag,
    "lattice": lattice,
    "ring": ring,
    "cross": cross,
    "waves": waves,
    "towers": towers,
}
