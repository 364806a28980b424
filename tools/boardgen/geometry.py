"""Board geometry shared by the board generator: 12 rows of 9 cells, odd rows shifted right by
half a cell, six neighbours per cell."""

ROWS = 12
COLS = 9

EMPTY = 0
SKULL = 8
ROCK = 9
CHARACTERS = range(1, 8)


def empty_board():
    return [[EMPTY] * COLS for _ in range(ROWS)]


def inside(r, c):
    return 0 <= r < ROWS and 0 <= c < COLS


def neighbours(r, c):
    """The six neighbours of the live board: beside, and in the rows above and below columns
    c-1, c on even rows and c, c+1 on odd rows."""
    off = r % 2
    out = [(r, c - 1), (r, c + 1)]
    for rr in (r - 1, r + 1):
        out.append((rr, c - 1 + off))
        out.append((rr, c + off))
    return [(a, b) for a, b in out if inside(a, b)]


def mirror(r, c):
    """The cell mirrored left-right, or None (odd rows have no mirror for column 8)."""
    m = 8 - c if r % 2 == 0 else 7 - c
    return (r, m) if 0 <= m < COLS else None


def cube(r, c):
    x = c - (r - (r & 1)) // 2
    return x, -x - r, r


def hex_distance(a, b):
    ax, ay, az = cube(*a)
    bx, by, bz = cube(*b)
    return max(abs(ax - bx), abs(ay - by), abs(az - bz))


def cells(board):
    return [(r, c) for r in range(ROWS) for c in range(COLS) if board[r][c] != EMPTY]


def depth(board):
    rows = [r for r, _ in cells(board)]
    return max(rows) + 1 if rows else 0


def components(cellset):
    """Connected parts of a set of cells (six neighbours)."""
    left = set(cellset)
    parts = []
    while left:
        start = left.pop()
        part = {start}
        todo = [start]
        while todo:
            cur = todo.pop()
            for n in neighbours(*cur):
                if n in left:
                    left.remove(n)
                    part.add(n)
                    todo.append(n)
        parts.append(part)
    return parts


def groups(board, blocked=frozenset()):
    """Connected same-type groups of character cells, leaving out `blocked` cells."""
    out = []
    for t in CHARACTERS:
        same = {(r, c) for r, c in cells(board) if board[r][c] == t and (r, c) not in blocked}
        out.extend(components(same))
    return out


def reachable_from_below(board, is_blocker):
    """Cells a shot can eventually reach: the empty or burstable cells connected to the open
    bottom through empty or burstable cells."""
    seen = set()
    todo = []
    for c in range(COLS):
        if not is_blocker(ROWS - 1, c):
            seen.add((ROWS - 1, c))
            todo.append((ROWS - 1, c))
    while todo:
        cur = todo.pop()
        for n in neighbours(*cur):
            if n not in seen and not is_blocker(*n):
                seen.add(n)
                todo.append(n)
    return seen


def ceiling_chain(board, is_fixed):
    """Cells of `is_fixed` that hang from row 0 through other such cells: they can never drop."""
    seen = set()
    todo = [(0, c) for c in range(COLS) if is_fixed(0, c)]
    seen.update(todo)
    while todo:
        cur = todo.pop()
        for n in neighbours(*cur):
            if n not in seen and is_fixed(*n):
                seen.add(n)
                todo.append(n)
    return seen
