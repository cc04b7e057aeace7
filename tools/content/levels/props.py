"""The thirteen props. Each prop stands on its origin (the placeholder's spot) and faces
the way the doll comes from, the left."""

from pieces import *  # noqa: F401,F403


def brick(name, x, y, width):
    return obj(name, pos=(x, y), comps=[
        comp("BoxCollider", Size=[width, 0.25], Friction=0.8),
        comp("Rigidbody", Mass=4.0 * width, Interpolate=True),
        rect((width, 0.25), "#C4553C", "#9E3F2B", outline="#EAD9C6", width=0.035, order=ORDER_HAZARD),
        replay(),
    ] + hit_sound(BRICK_HITS, 0.35))


def brick_wall():
    """Seven courses in stretcher bond: whole bricks, and half bricks at the ends of every
    second course, so the wall stands square until something hits it."""
    bricks = []
    for row in range(7):
        y = 0.125 + row * 0.25
        if row % 2 == 0:
            for col in range(3):
                bricks.append(brick("brick %d %d" % (row, col), -0.5 + col * 0.5, y, 0.5))
        else:
            bricks.append(brick("brick %d a" % row, -0.625, y, 0.25))
            bricks.append(brick("brick %d b" % row, -0.25, y, 0.5))
            bricks.append(brick("brick %d c" % row, 0.25, y, 0.5))
            bricks.append(brick("brick %d d" % row, 0.625, y, 0.25))
    return bricks


def cinder_wall():
    """Heavy grey blocks stacked straight, two wide and five high."""
    blocks = []
    for row in range(5):
        for col in range(2):
            blocks.append(obj("block %d %d" % (row, col), pos=(-0.4 + col * 0.8, 0.2 + row * 0.4), comps=[
                comp("BoxCollider", Size=[0.8, 0.4], Friction=0.9),
                comp("Rigidbody", Mass=8.0, Interpolate=True),
                rect((0.8, 0.4), "#A9ADB2", "#8A8F95", width=0.04, order=ORDER_HAZARD),
                replay(),
            ] + hit_sound(CINDER_HITS, 0.4), children=[obj("hole %d" % i, pos=(-0.2 + 0.4 * i, 0), comps=[
                rect((0.22, 0.16), "#6D7278", outline="#6D7278", width=0, order=ORDER_HAZARD + 1)]) for i in range(2)]))
    return blocks


def ramp(width, height):
    pts = [(-width / 2, 0.0), (width / 2, 0.0), (width / 2, height), (width * 0.25, height * 0.72)]
    ramp = ground_poly("ramp", (0, 0), pts, friction=0.4, fill=WHITE, shade="#D8D8D8")
    ramp["components"] += hit_sound(WOOD_HITS, 0.5)
    return [ramp]


def steam():
    puffs = [obj("puff %d" % i, pos=(0.15 * (i % 2 * 2 - 1), 1.2 + i * 1.1), comps=[
        circle(0.35 + 0.12 * i, "#FFFFFF70", "#EEF2F570", outline="#FFFFFF90", width=0.02, order=ORDER_BACK + 2)])
        for i in range(4)]
    vent = [obj("vent", pos=(0, 0.2), comps=[rect((1.3, 0.4), DARK, order=ORDER_HAZARD)]),
            obj("vent lip", pos=(0, 0.45), comps=[rect((1.5, 0.12), "#5B6270", order=ORDER_HAZARD + 1)])]
    # Strong enough to toss a falling doll, too weak to hold one up that lies on the vent,
    # so a run never hangs on a doll floating in the steam.
    zone = fan("steam", (0, 0.5), (1.2, 6.0), 100, noise=0.4)
    zone["children"] = []  # steam has no rotor: the puffs show the draught
    return vent + puffs + [zone]


def turret(kind):
    return [bow_turret("turret", (0, 0), shoots=4, frequency=1.5, radius=16, kind=kind)]


def prop_saw():
    return saw_on_pole("saw", (0, 0), 1.3, 0.9)


def prop_boost():
    return [speed_boost("boost", (0, 0), width=2.6, force=1800)]


def tnt_wall():
    crates = []
    for row in range(3):
        for col in range(2 - (row == 2)):
            x = -0.46 + col * 0.92 + (0.46 if row == 2 else 0)
            crates.append(tnt("tnt %d %d" % (row, col), (x, 0.45 + row * 0.9)))
    return crates


PROPS = [
    ("Small Ramp", 100, lambda: ramp(1.6, 0.5)),
    ("Brick Wall", 200, brick_wall),
    ("Medium Ramp", 300, lambda: ramp(2.6, 1.1)),
    ("Cinder Brick Wall", 400, cinder_wall),
    ("Big Ramp", 600, lambda: ramp(4.0, 2.0)),
    ("Speed Boost", 800, prop_boost),
    ("Saw", 1000, prop_saw),
    ("Steam", 1200, steam),
    ("Arrow Turrel", 1500, lambda: turret("arrow")),
    ("TNT Wall", 2000, tnt_wall),
    ("Bomb Turrel", 2500, lambda: turret("bomb")),
    ("Sticky Bomb Turrel", 3000, lambda: turret("sticky")),
    ("Rocket Turrel", 4000, lambda: turret("rocket")),
]
