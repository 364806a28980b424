"""Display names of the 90 puzzle-mode boards, picked by each board's shape."""

BY_SHAPE = {
    "curtain": ["Curtain Call", "Heavy Drapes", "Velvet Rope", "Stage Fright", "Final Curtain", "Backdrop"],
    "pyramid": ["Little Pyramid", "Tip Top", "Pharaoh's Hat", "Sand Castle", "Pointy End", "Step Pyramid"],
    "funnel": ["Funnel Cake", "Down the Drain", "Whirlpool", "Sandglass Half", "Tornado", "Wedge"],
    "columns": ["Pillars", "Colonnade", "Organ Pipes", "Stalactites", "Temple Gate", "Icicles"],
    "bridge": ["Rope Bridge", "Drawbridge", "Old Viaduct", "Troll Toll", "Suspension", "Crossing"],
    "islands": ["Floating Isles", "Archipelago", "Sky Rafts", "Cloud Hop", "Lily Pads", "Stepping Stones"],
    "hexagon": ["Honeycomb", "Hex Nut", "Beehive", "Six Sides", "Snowflake Core", "Hex Appeal"],
    "diamond": ["Diamond Mine", "Kite", "Rough Cut", "Jewel Box", "Gem Drop", "Sparkler"],
    "stairs": ["Staircase", "Escalator", "Landslide", "Slippery Slope", "Downhill", "Ski Jump"],
    "arch": ["Archway", "Horseshoe", "Rainbow Gate", "Keystone", "Cathedral", "Moon Gate"],
    "chandelier": ["Chandelier", "Mobile", "Wind Chimes", "Candelabra", "Grand Hall", "Ballroom"],
    "hourglass": ["Hourglass", "Egg Timer", "Wasp Waist", "Bottleneck", "Sand Trap", "Time Out"],
    "vee": ["Victory", "Flying Geese", "Valley", "Swallowtail", "Chevron", "Arrowhead"],
    "zigzag": ["Zigzag", "Lightning", "Switchback", "Serpent", "Mountain Road", "Ribbon"],
    "lattice": ["Lattice", "Swiss Cheese", "Net Curtain", "Lace", "Trellis", "Sieve"],
    "ring": ["Ring Toss", "Donut", "Porthole", "Wreath", "Halo", "Lifebuoy"],
    "cross": ["Crossroads", "Plus One", "Signpost", "Compass", "Junction", "Windmill"],
    "waves": ["Ocean Waves", "Ripples", "High Tide", "Surf's Up", "Undertow", "Choppy Waters"],
    "towers": ["Twin Towers", "Castle Keep", "Two Peaks", "Goalposts", "Lighthouse", "Bookends"],
    "skullwall": ["Bone Wall", "Skull Fence", "Rattle Row", "Ossuary", "Dry Bones", "Boneyard"],
    "fortress": ["Fortress", "Bone Castle", "Battlements", "Watchtowers", "Ramparts", "Citadel"],
    "cage": ["Bone Cage", "Locked Up", "Jailbreak", "Birdcage", "Dungeon", "Prison Yard"],
    "wildcards": ["Wild Bunch"],
}

SPARE = ["Bubble Trouble", "Mix and Match", "Tight Squeeze", "Rainbow Road", "Jelly Beans", "Busy Bees",
         "Party Mix", "Colour Clash", "Jumble", "Mosaic", "Confetti", "Sweet Shop"]

# Board 90 is board 80 played once more at the end of Evil.
LAST = "Encore"


def assign(shapes):
    """Names for puzzle boards 1..90, given the shape word of each."""
    used = set()
    out = []
    for n, shape in enumerate(shapes, 1):
        if n == 90:
            out.append(LAST)
            continue
        pool = [name for name in BY_SHAPE.get(shape, []) + SPARE if name not in used]
        name = pool[0]
        used.add(name)
        out.append(name)
    return out
