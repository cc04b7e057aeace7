"""The eighteen levels. Each function returns (children, placeholder spots); the writer
adds the level root, its price and its props camera."""

import math

from pieces import *  # noqa: F401,F403 - the building blocks are this file's vocabulary


# The run scene's own floor has its top at y = -10 and reaches from x = -50 to 350: nothing
# of a level lies lower, and the bottoms of its blocks hide under it.
FLOOR = -10.0
UNDER = -12.0


def end_wall(x, top=14.0):
    return block("end wall", x, x + 1.0, top, UNDER)


def floor(x0, x1, name="lowland"):
    return block(name, x0, x1, FLOOR, UNDER)


def simple_stairs():
    parts = start_platform(bottom=UNDER)
    parts += stairs("step", 2.5, -0.8, 12, 1.6, 0.8, UNDER)
    parts.append(floor(21.7, 62.0))
    parts.append(end_wall(62.0, 0.0))
    spots = [(2.5 + 1.6 * 2 + 0.8, -0.8 * 3), (2.5 + 1.6 * 7 + 0.8, -0.8 * 8), (32.0, FLOOR)]
    return parts, spots


def slide_down():
    parts = start_platform(bottom=UNDER)
    parts.append(slab("slide top", (2.5, 0.0), (14.0, -5.0), thick=1.2, friction=0.35))
    parts.append(block("landing", 13.9, 17.0, -5.0, UNDER))
    parts.append(slab("slide bottom", (17.0, -5.0), (28.0, FLOOR), thick=1.2, friction=0.35))
    parts.append(block("under slide", 2.5, 17.0, -6.0, UNDER))
    parts.append(floor(27.9, 66.0))
    parts.append(bouncer("bouncer 1", (38.0, FLOOR), rot=-20))
    parts.append(bouncer("bouncer 2", (46.0, FLOOR), rot=-20))
    parts.append(end_wall(66.0, 2.0))
    spots = [(15.5, -5.0), (33.0, FLOOR), (55.0, FLOOR)]
    return parts, spots


def straight_line():
    parts = start_platform(bottom=UNDER)
    parts.append(block("line", 2.5, 96.0, 0.0, UNDER))
    # One boost, late: a full launch arrives fast and leaves it faster still, while a soft
    # launch that rolls this far at a walking pace is not thrown into the end wall at full
    # speed (three boosts did that to every driven vehicle).
    parts.append(speed_boost("boost", (44.0, 0.0)))
    # Low kickers throw whatever passes into the air.
    parts.append(ground_poly("kicker 1", (30.0, 0.0), [(-1.6, 0.0), (1.2, 0.0), (1.2, 0.7)]))
    parts.append(ground_poly("kicker 2", (50.0, 0.0), [(-2.2, 0.0), (1.6, 0.0), (1.6, 1.1)]))
    parts.append(end_wall(96.0, 8.0))
    parts.append(finish_flag("finish", (92.0, 0.0)))
    spots = [(14.0, 0.0), (34.0, 0.0), (56.0, 0.0), (74.0, 0.0)]
    return parts, spots


def rabbits_hole():
    parts = start_platform(bottom=UNDER)
    # The meadow dips into the hole; the far bank is a high earth wall.
    parts.append(slab("meadow", (2.5, 0.0), (9.0, -1.5), thick=2.0))
    parts.append(block("near bank", 7.0, 9.0, -1.5, UNDER))
    # The bottom of the hole slopes down into the burrow.
    parts.append(slab("hole bottom", (9.0, -7.5), (17.0, FLOOR), thick=1.0, friction=0.3))
    parts.append(block("under hole", 9.0, 16.0, -8.6, UNDER))
    parts.append(floor(16.5, 48.0, "burrow floor"))
    parts.append(block("far bank", 14.0, 17.0, 7.0, -5.5))
    parts.append(block("far meadow", 17.0, 30.0, 7.0, 4.0))
    # Down the hole a burrow runs right under a low roof to the den; a root stamps down
    # from the roof, never low enough to pin a doll lying on the floor.
    parts.append(block("burrow roof", 17.0, 40.0, -5.5, -6.3))
    parts += piston("burrow piston", (27.0, -6.7), (2.4, 0.8), (0, -1.4), time=0.5)
    parts.append(block("den roof", 40.0, 48.0, -4.0, -6.3))
    parts.append(end_wall(48.0, 7.0))
    for i, x in enumerate([42.0, 45.0]):
        parts.append(obj("carrot %d" % i, pos=(x, FLOOR + 0.6), comps=[
            polygon([(-0.18, 0.6), (0.18, 0.6), (0.0, -0.6)], ORANGE, ORANGE_SHADE, order=ORDER_BACK + 4)],
            children=[obj("leaves", pos=(0, 0.8), comps=[polygon([(-0.3, 0.3), (0, -0.15), (0.3, 0.3), (0, 0.1)],
                                                                 GREEN, GREEN_SHADE, order=ORDER_BACK + 4)])]))
    spots = [(20.0, 7.0), (26.0, 7.0), (36.0, FLOOR)]
    return parts, spots


def big_stairs():
    parts = start_platform(bottom=UNDER)
    parts += stairs("big step", 2.5, -2.0, 4, 3.6, 2.0, UNDER)
    parts.append(floor(16.9, 66.0))
    parts.append(end_wall(66.0, 0.0))
    spots = [(2.5 + 1.8, -2.0), (2.5 + 3.6 * 2 + 1.8, -6.0), (22.0, FLOOR), (34.0, FLOOR)]
    return parts, spots


def big_slide_down():
    parts = start_platform(bottom=UNDER)
    parts.append(slab("slide 1", (2.5, 0.0), (20.0, -5.0), thick=1.5, friction=0.3))
    parts.append(ground_poly("bump", (20.0, -5.0), [(-0.5, 0.0), (2.2, 0.0), (3.2, -0.3), (1.2, 0.7)]))
    parts.append(slab("slide 2", (22.5, -5.6), (34.0, -8.6), thick=1.5, friction=0.3))
    parts.append(slab("jump", (33.9, -8.6), (38.0, -6.8), thick=1.5, friction=0.3))
    parts.append(block("under slide", 2.5, 37.0, -7.0, UNDER))
    parts.append(block("jump back", 37.0, 38.0, -6.8, UNDER))
    parts.append(floor(38.0, 47.0, "gap floor"))
    parts += saw_on_pole("gap saw 1", (40.5, FLOOR), 3.2, 1.1)
    parts += saw_on_pole("gap saw 2", (44.0, FLOOR), 2.2, 1.1)
    parts.append(block("landing", 47.0, 86.0, -7.0, UNDER))
    parts.append(end_wall(86.0, 2.0))
    spots = [(52.0, -7.0), (60.0, -7.0), (70.0, -7.0)]
    return parts, spots


def fun_fans():
    parts = start_platform(bottom=UNDER)
    parts.append(block("ground 1", 2.5, 8.0, 0.0, UNDER))
    parts.append(block("pit 1 floor", 8.0, 14.0, -7.0, UNDER))
    parts.append(fan("fan 1", (11.0, -7.0), (5.6, 14.0), 420))
    parts.append(block("ground 2", 14.0, 21.0, 0.0, UNDER))
    parts.append(block("pit 2 floor", 21.0, 27.0, -7.0, UNDER))
    parts.append(fan("fan 2", (24.0, -7.0), (5.6, 14.0), 460))
    parts.append(block("ground 3", 27.0, 50.0, 0.0, UNDER))
    parts.append(block("fan tower", 48.0, 50.0, 8.0, 0.0))
    parts.append(fan("fan 3", (48.0, 2.0), (4.0, 12.0), 360, rot=90))
    parts.append(end_wall(50.0))
    spots = [(4.5, 0.0), (17.5, 0.0), (31.0, 0.0), (42.0, 0.0)]
    return parts, spots


def lets_dance():
    parts = start_platform(bottom=UNDER)
    parts.append(slab("entry", (2.5, 0.0), (8.0, -3.0), thick=1.2))
    parts.append(block("under entry", 2.5, 7.0, -3.5, UNDER))
    # The tiles sit sunk in the dance floor at rest: no wedge under a tile's raised end for
    # a dancer to lie in and be tapped for good.
    parts.append(block("dance pit", 8.0, 31.0, -5.6, UNDER))
    colours = ["#FF5CA8", "#5CC4FF", "#FFE45C", "#7CFF8A"]
    for i in range(8):
        x = 9.5 + i * 3.0
        # The tiles kick up and forward, so a dancer is passed along to the bar.
        # The tiles lean toward the bar and kick up: a dancer is passed along to it.
        parts += piston("dance tile %d" % (i + 1), (x, -5.4 - 0.12 * i), (2.9, 1.2), (0, 1.6),
                        time=0.32 + 0.04 * (i % 3), delay=0.1 * i, rot=-12)
        parts.append(obj("light %d" % (i + 1), pos=(x, -5.6 + 0.09),
                         comps=[rect((2.6, 0.18), colours[i % 4], outline=OUTLINE, width=0.02,
                                     order=ORDER_HAZARD - 2)]))
    parts.append(block("stage left", 7.0, 8.0, -3.0, UNDER))
    # Past the last tile the floor runs down to the bar, so a wreck half on that tile
    # rolls off it instead of being kicked in place.
    parts.append(slab("stage right", (31.0, -5.6), (36.0, -7.0), thick=1.0, friction=0.4))
    parts.append(block("under stage right", 31.0, 36.0, -7.5, UNDER))
    parts.append(block("bar floor", 36.0, 62.0, -7.0, UNDER))
    parts.append(obj("ceiling", pos=(21.0, 11.0), comps=[rect((30.0, 0.6), DARK, order=ORDER_HAZARD - 3)]))
    for i, x in enumerate([14.0, 27.0]):
        parts.append(pendulum("disco ball %d" % (i + 1), (x, 11.0), 8.5, angle=35, time=1.6, ball=0.8,
                              color="#C8D4E4"))
    parts.append(end_wall(62.0, 8.0))
    spots = [(40.0, -7.0), (48.0, -7.0), (56.0, -7.0)]
    return parts, spots


THROAT_ANGLE = math.degrees(math.atan2(FLOOR + 6.0, 19.0))


def throat(x):
    """The top of the Monster's lower jaw at `x`."""
    return -6.0 + (FLOOR + 6.0) * (x - 17.0) / 19.0


def monsters_jaws():
    parts = start_platform(bottom=UNDER)
    parts.append(slab("tongue", (2.5, 0.0), (18.0, -6.0), thick=1.5, friction=0.4))
    parts.append(block("under tongue", 2.5, 17.0, -6.5, UNDER))
    # The lower jaw is a throat sloping down into the belly, and the upper jaw bites along
    # it: whatever the monster bites is worked down its throat instead of chewed for good.
    parts.append(slab("lower jaw", (17.0, -6.0), (36.0, FLOOR), thick=3.0, friction=0.15))
    parts.append(block("under lower jaw", 17.0, 36.0, FLOOR - 0.5, UNDER))
    # The head: a purple dome behind, the upper jaw a heavy piston that bites down.
    head = [(-3, -1), (-1, 8), (6, 12), (14, 12), (19, 8), (21, -1)]
    parts.append(obj("head", pos=(19.0, -6.0), comps=[polygon(head, "#8A4FB8", "#6A3490", order=ORDER_BACK)]))
    teeth_up = [obj("tooth %d" % i, pos=(-5.0 + i * 1.25, -1.4), comps=[
        polygon([(-0.5, 0.2), (0.5, 0.2), (0.0, -0.9)], WHITE, "#E4E4E4", order=ORDER_HAZARD + 2)]) for i in range(9)]
    eyes = []
    for i, x in enumerate([-2.5, 2.5]):
        eyes.append(obj("eye %d" % i, pos=(x, 3.6), comps=[circle(1.1, WHITE, "#EDEDED", order=ORDER_HAZARD + 1)],
                        children=[obj("pupil", pos=(-0.35, -0.2), comps=[circle(0.45, "#1A1A1A",
                                                                                 order=ORDER_HAZARD + 2)])]))
    # Shut, the jaws still leave room for a doll lying in the throat: a bite catches a doll
    # flying through, not one at rest, which would be bitten for as long as the level runs.
    jaw = piston("upper jaw", (27.0, 0.5 + throat(27.0) + 6.0), (12.0, 2.6), (0, -3.4), time=0.42, delay=0.3,
                 rot=THROAT_ANGLE)
    jaw[0]["components"][2] = rect((12.0, 2.6), "#9A5CC8", "#7A3FA6", order=ORDER_HAZARD)
    jaw[0]["children"] = teeth_up + eyes
    parts += jaw
    for i in range(9):
        parts.append(obj("lower tooth %d" % i, pos=(22.0 + i * 1.25, throat(22.0 + i * 1.25) + 0.4),
                         rot=THROAT_ANGLE, comps=[
            polygon([(-0.5, -0.4), (0.5, -0.4), (0.0, 0.6)], WHITE, "#E4E4E4", order=ORDER_HAZARD + 2)]))
    # The molar hangs high enough over the throat for a wreck to slide on under it.
    parts += saw_on_pole("molar", (35.0, throat(35.0)), 2.5, 0.9)
    parts.append(floor(36.0, 58.0, "belly"))
    parts.append(bomb("belly bomb 1", (44.0, FLOOR + 0.38)))
    parts.append(bomb("belly bomb 2", (46.0, FLOOR + 0.38)))
    parts.append(end_wall(58.0, 4.0))
    spots = [(8.0, -3.1), (50.0, FLOOR), (54.0, FLOOR)]
    return parts, spots


def pinball():
    parts = start_platform(bottom=UNDER)
    # Rough enough that a doll lying on the table stops rather than creeps down it for good.
    parts.append(slab("table", (2.5, 0.0), (30.0, -5.4), thick=1.2, friction=0.4))
    parts.append(block("under table", 2.5, 29.0, -6.0, UNDER))
    parts.append(block("roof", 6.0, 46.0, 13.0, 12.0))
    for i, (x, y, rad) in enumerate([(10, 2.0, 0.8), (15, 5.5, 0.9), (20, 1.6, 0.8), (24, 6.5, 0.7),
                                     (27, -1.8, 0.8), (12, 8.5, 0.7), (31, 3.5, 0.9), (36, 7.5, 0.8)]):
        parts.append(bumper("bumper %d" % (i + 1), (x, y), rad))
    parts.append(flipper("flipper left", (31.0, -5.9), length=3.0, angle=28, time=0.4, facing=1))
    parts.append(flipper("flipper right", (39.5, -5.9), length=3.0, angle=28, time=0.4, delay=0.45, facing=-1))
    # A low outlane: a wreck caught on the right flipper by its pivot falls over it to the
    # bonus floor instead of being flicked against a wall for good.
    parts.append(block("outlane", 40.0, 41.0, -8.5, UNDER))
    parts.append(floor(29.0, 40.0, "drain"))
    parts.append(bouncer("kicker", (34.5, FLOOR), width=3.0, kick=5.0, rot=-30))
    parts.append(floor(41.0, 70.0, "bonus floor"))
    parts.append(end_wall(70.0, 13.0))
    spots = [(5.0, -1.0), (50.0, FLOOR), (60.0, FLOOR)]
    return parts, spots


def meteor_shower():
    parts = start_platform(bottom=UNDER)
    parts.append(slab("hillside", (2.5, 0.0), (50.0, FLOOR), thick=2.0, friction=0.6))
    parts.append(block("under hill", 2.5, 40.0, -10.0 + 8.0 * 0.2, UNDER))
    parts.append(floor(49.9, 72.0, "valley"))
    parts.append(end_wall(72.0, 6.0))
    rock = rock_template(IDS.take())
    big = rock_template(IDS.take(), radius=0.7, mass=12)
    fire = meteor_bomb_template(IDS.take())
    parts.append(spawner("sky west", (16.0, 26.0), (22.0, 2.0), [rock, big, fire], 12, speeds=(4, 14),
                         delays=(0.15, 0.5)))
    rock2 = rock_template(IDS.take(), meteor=True)
    fire2 = meteor_bomb_template(IDS.take())
    parts.append(spawner("sky east", (38.0, 28.0), (24.0, 2.0), [rock2, fire2], 12, speeds=(6, 16),
                         delays=(0.3, 0.8)))
    # Far-off meteors streak across the sky behind the level.
    for i, (x, y) in enumerate([(8.0, 18.0), (20.0, 22.0), (31.0, 17.0), (44.0, 21.0)]):
        parts.append(obj("falling star %d" % i, pos=(x, y), rot=-35, comps=[
            polygon([(0.0, 0.25), (3.2, 0.05), (3.2, -0.05), (0.0, -0.25)], "#FFD27A80", "#FF8A3A40",
                    outline="#FFD27A80", width=0.0, order=ORDER_BACK + 1)],
            children=[obj("head", comps=[circle(0.32, "#FFB04A", "#E06A2A", width=0.03, order=ORDER_BACK + 2)])]))
    spots = [(56.0, FLOOR), (62.0, FLOOR), (67.0, FLOOR)]
    return parts, spots


def pendulums_vs_fans():
    parts = start_platform(bottom=UNDER)
    parts += stairs("terrace", 2.5, -1.0, 3, 4.0, 1.0, UNDER)
    parts.append(block("hall floor", 14.5, 58.0, -3.0, UNDER))
    parts.append(obj("beam", pos=(32.0, 10.0), comps=[rect((44.0, 0.6), DARK, order=ORDER_HAZARD - 3)]))
    parts.append(pendulum("pendulum 1", (9.0, 10.0), 9.0, angle=40, time=2.0, delay=0.4))
    parts.append(fan("fan 1", (18.0, -3.0), (4.0, 10.0), 380))
    parts.append(pendulum("axe 1", (26.0, 10.0), 11.0, angle=45, time=1.7, delay=0.5, axe=True))
    parts.append(fan("fan 2", (34.0, -3.0), (4.0, 10.0), 400))
    parts.append(pendulum("pendulum 2", (42.0, 10.0), 10.0, angle=50, time=2.2, delay=0.6, ball=0.9))
    parts.append(block("fan wall", 56.0, 58.0, 10.0, -3.0))
    parts.append(fan("fan 3", (56.0, -1.0), (4.0, 12.0), 420, rot=90))
    parts.append(end_wall(58.0, 12.0))
    spots = [(12.5, -3.0), (22.0, -3.0), (30.0, -3.0), (48.0, -3.0)]
    return parts, spots


def arrows_shower():
    parts = start_platform(bottom=UNDER)
    parts.append(slab("approach", (2.5, 0.0), (12.0, -4.0), thick=1.5))
    parts.append(block("under approach", 2.5, 11.0, -4.5, UNDER))
    parts.append(block("field", 11.9, 70.0, -4.0, UNDER))
    parts.append(arrows_launcher("arrow cloud 1", (18.0, 12.0), 14, (10.0, 2.0), (12.0, 18.0), (0, -9.0)))
    parts.append(arrows_launcher("arrow cloud 2", (33.0, 12.0), 16, (10.0, 2.0), (12.0, 18.0), (0, -9.0),
                                 delay=0.05))
    for i, x in enumerate([18.0, 33.0]):
        parts.append(obj("cloud %d" % (i + 1), pos=(x, 13.2), comps=[
            circle(2.3, "#FFFFFFC0", "#E8EEF4C0", outline="#FFFFFF", width=0.03, order=ORDER_BACK + 1)],
            children=[obj("puff %d" % j, pos=(dx, dy), comps=[circle(1.5, "#FFFFFFC0", "#E8EEF4C0", outline="#FFFFFF",
                                                                       width=0.03, order=ORDER_BACK + 1)])
                      for j, (dx, dy) in enumerate([(-2.6, -0.6), (2.6, -0.5)])]))
    parts.append(block("tower 1", 44.0, 46.0, 2.0, -4.0))
    parts.append(bow_turret("archer 1", (45.0, 2.0), shoots=6, frequency=1.2, radius=18))
    parts.append(block("tower 2", 58.0, 60.0, 4.0, -4.0))
    parts.append(bow_turret("archer 2", (59.0, 4.0), shoots=6, frequency=1.5, radius=22))
    parts.append(end_wall(70.0, 10.0))
    spots = [(24.0, -4.0), (38.0, -4.0), (52.0, -4.0)]
    return parts, spots


def saws():
    parts = start_platform(bottom=UNDER)
    parts += stairs("step", 2.5, -1.2, 7, 2.6, 1.2, UNDER)
    for i in (1, 3, 5, 6):
        x = 2.5 + 2.6 * (i + 1)
        y = -1.2 * (i + 1)
        parts.append(saw("edge saw %d" % i, (x - 0.1, y + 0.1), radius=0.75, speed=-1500))
    parts.append(floor(20.7, 66.0))
    parts += saw_on_pole("big saw", (32.0, FLOOR), 2.8, 1.6, speed=-1000)
    parts.append(saw("floor saw 1", (40.0, FLOOR), 1.2, speed=-1400))
    parts.append(saw("floor saw 2", (46.0, FLOOR), 1.2, speed=1400))
    parts.append(end_wall(66.0, 2.0))
    spots = [(2.5 + 2.6 * 2 + 1.0, -3.6), (2.5 + 2.6 * 4 + 1.0, -6.0), (26.0, FLOOR), (56.0, FLOOR)]
    return parts, spots


def choose_your_path():
    parts = start_platform(bottom=-2.0)
    # A gap right after the start: a weak launch drops to the low road, a strong one
    # carries over to the high road.
    parts.append(block("high road", 9.0, 44.0, 0.0, -1.2))
    parts.append(sign("high sign", (10.5, 0.0), "up"))
    parts += saw_on_pole("high saw 1", (20.0, 0.0), 1.4, 0.9)
    parts.append(pendulum("high axe", (30.0, 9.0), 7.5, angle=45, time=1.6, axe=True))
    parts.append(obj("high beam", pos=(30.0, 9.25), comps=[rect((3.0, 0.5), DARK, order=ORDER_HAZARD - 3)]))
    parts += saw_on_pole("high saw 2", (38.0, 0.0), 1.4, 0.9, speed=1200)
    parts.append(block("low road", 1.5, 44.0, -7.0, -8.0))
    parts.append(block("gap wall", 1.5, 2.5, -2.0, -7.0))
    parts.append(sign("low sign", (5.5, -7.0), "down"))
    parts.append(tnt("low tnt 1", (16.0, -6.55)))
    parts.append(tnt("low tnt 2", (16.0, -5.6)))
    parts.append(tnt("low tnt 3", (17.0, -6.55)))
    parts.append(bomb("low bomb 1", (26.0, -6.6)))
    parts.append(bomb("low bomb 2", (31.0, -6.6), timer=4.0))
    parts.append(bouncer("low spring", (37.0, -7.0), rot=-25))
    parts.append(floor(44.0, 64.0, "pit floor"))
    parts.append(block("pit wall", 44.0, 44.6, -8.0, UNDER))
    parts.append(end_wall(64.0, 6.0))
    spots = [(14.0, 0.0), (22.0, -7.0), (50.0, FLOOR), (57.0, FLOOR)]
    return parts, spots


def three_holes():
    parts = start_platform(bottom=UNDER)
    edges = [2.5, 8.0, 14.0, 20.0, 24.0, 32.0, 36.0, 52.0]
    for i in range(0, len(edges), 2):
        parts.append(block("ground %d" % (i // 2 + 1), edges[i], edges[i + 1], 0.0, UNDER))
    for i, (a, b) in enumerate([(8.0, 14.0), (20.0, 24.0), (32.0, 36.0)]):
        parts.append(block("hole %d floor" % (i + 1), a, b, -6.0, UNDER))
    # The saw turns its top toward the far side of the hole, throwing what falls on it there.
    parts.append(saw("hole 1 saw", (9.3, -6.0), 1.3, speed=-1400))
    parts.append(tnt("hole 2 tnt 1", (21.5, -5.55)))
    parts.append(tnt("hole 2 tnt 2", (22.5, -5.55)))
    parts.append(tnt("hole 2 tnt 3", (22.0, -4.6)))
    parts.append(bomb("hole 3 bomb 1", (33.2, -5.62)))
    parts.append(bomb("hole 3 bomb 2", (34.0, -5.62)))
    parts.append(bomb("hole 3 bomb 3", (34.8, -5.62)))
    parts.append(bomb("hole 3 bomb 4", (33.6, -4.86)))
    parts.append(bomb("hole 3 bomb 5", (34.4, -4.86)))
    for i, x in enumerate([11.0, 22.0, 34.0]):
        parts.append(sign("hole %d sign" % (i + 1), (x + 3.5 + (1.0 if i == 0 else 0.0), 0.0), str(i + 1), 0.8))
    parts.append(end_wall(52.0, 8.0))
    spots = [(5.0, 0.0), (17.0, 0.0), (28.0, 0.0), (44.0, 0.0)]
    return parts, spots


def zigzag():
    parts = start_platform(bottom=-1.0)
    parts.append(block("shaft right", 19.0, 20.0, 8.0, UNDER))
    parts.append(block("shaft left", 1.5, 2.5, -1.0, UNDER))
    parts.append(slab("zig", (2.5, -1.5), (16.5, -4.0), thick=0.7, friction=0.3))
    parts.append(slab("zag", (19.0, -5.2), (5.0, -7.7), thick=0.7, friction=0.3))
    parts.append(saw("turn saw 1", (18.0, -4.4), 0.8))
    parts.append(saw("turn saw 2", (3.6, -8.6), 0.8, speed=1200))
    parts.append(bomb("zag bomb", (11.0, -6.0)))
    parts.append(floor(2.5, 19.0, "bottom"))
    parts.append(bouncer("bottom spring", (14.0, FLOOR), width=2.6, kick=4.0, rot=20))
    parts.append(block("exit", 20.0, 44.0, -5.0, UNDER))
    parts.append(end_wall(44.0, 4.0))
    spots = [(8.0, FLOOR), (28.0, -5.0), (36.0, -5.0)]
    return parts, spots


def stairs_and_holes():
    parts = start_platform(bottom=UNDER)
    x, y = 2.5, -1.2
    spots = []
    for i in range(6):
        run = 3.0
        parts.append(block("step %d" % (i + 1), x, x + run, y, UNDER))
        if i in (0, 3):
            spots.append((x + run / 2, y))
        x += run
        if i in (1, 3, 4):
            gap = 2.6
            depth = min(5.0, y - FLOOR)
            parts.append(block("hole %d floor" % (i + 1), x, x + gap, y - depth, UNDER))
            parts += piston("hole %d plunger" % (i + 1), (x + gap / 2, y - depth + 0.4), (gap - 0.3, 0.8),
                            (0, depth - 0.2), time=0.45, delay=0.6)
            if i == 3:
                parts.append(bomb("hole bomb", (x + gap / 2, y - depth + 1.2)))
            x += gap
        y -= 1.4
    parts.append(floor(x, x + 24.0))
    spots.append((x + 8.0, FLOOR))
    parts.append(end_wall(x + 24.0, y + 10))
    return parts, spots


LEVELS = [
    ("Simple Stairs", 0, simple_stairs),
    ("Slide Down", 500, slide_down),
    ("Straight Line", 1000, straight_line),
    ("Rabbit's Hole", 1500, rabbits_hole),
    ("Big Stairs", 2500, big_stairs),
    ("Big Slide Down", 3500, big_slide_down),
    ("Fun Fans", 5000, fun_fans),
    ("Let's Dance", 6500, lets_dance),
    ("Monster's Jaws", 8000, monsters_jaws),
    ("Pinball", 10000, pinball),
    ("Meteor Shower", 12000, meteor_shower),
    ("Pendulums vs Fans", 14000, pendulums_vs_fans),
    ("Arrows Shower", 17000, arrows_shower),
    ("Saws", 20000, saws),
    ("Choose your Path", 24000, choose_your_path),
    ("3 Holes", 28000, three_holes),
    ("ZigZag", 33000, zigzag),
    ("Stairs and Holes", 40000, stairs_and_holes),
]

# What each level's shop icon shows: centre and half-size of a square view.
ICON_VIEWS = {
    "Simple Stairs": (12.0, -5.0, 8.0),
    "Slide Down": (20.0, -4.0, 9.0),
    "Straight Line": (14.0, 1.5, 7.0),
    "Rabbit's Hole": (16.0, -2.0, 9.0),
    "Big Stairs": (10.0, -5.0, 8.0),
    "Big Slide Down": (36.0, -4.5, 8.0),
    "Fun Fans": (17.0, -1.0, 9.0),
    "Let's Dance": (21.0, 2.0, 10.5),
    "Monster's Jaws": (27.0, -1.0, 8.5),
    "Pinball": (22.0, 3.0, 10.5),
    "Meteor Shower": (22.0, 4.0, 13.0),
    "Pendulums vs Fans": (26.0, 3.0, 11.0),
    "Arrows Shower": (26.0, 5.0, 12.0),
    "Saws": (14.0, -4.5, 7.0),
    "Choose your Path": (20.0, -2.0, 11.0),
    "3 Holes": (22.0, -2.0, 9.0),
    "ZigZag": (11.0, -3.0, 9.0),
    "Stairs and Holes": (12.0, -4.5, 9.0),
}
