"""The eighteen levels. Each function returns (children, placeholder spots); the writer
adds the level root, its price and its props camera."""

from pieces import *  # noqa: F401,F403 - the building blocks are this file's vocabulary


def end_wall(x, bottom, top=14.0):
    return block("end wall", x, x + 1.0, top, bottom)


def simple_stairs():
    parts = start_platform(bottom=-16)
    parts += stairs("step", 2.5, 0.0, 18, 1.6, 0.8, -16.0)
    floor_y = -0.8 * 17
    parts.append(block("floor", 31.3, 62.0, floor_y - 0.8, -18.0))
    parts.append(end_wall(62.0, -18.0, floor_y + 10))
    parts.append(sign("sign", (40.0, floor_y - 0.8), "STAIRS!"))
    spots = [(2.5 + 1.6 * 3 + 0.8, -0.8 * 3), (2.5 + 1.6 * 9 + 0.8, -0.8 * 9), (36.0, floor_y - 0.8)]
    return parts, spots


def slide_down():
    parts = start_platform(bottom=-6)
    parts.append(slab("slide top", (2.5, 0.0), (16.0, -7.5), thick=1.2, friction=0.35))
    parts.append(block("landing", 15.9, 20.0, -7.5, -10.0))
    parts.append(slab("slide bottom", (20.0, -7.5), (34.0, -15.0), thick=1.2, friction=0.35))
    parts.append(block("floor", 33.9, 64.0, -15.0, -18.0))
    parts.append(bouncer("bouncer 1", (42.0, -15.0)))
    parts.append(bouncer("bouncer 2", (50.0, -15.0)))
    parts.append(end_wall(64.0, -18.0, -2.0))
    parts.append(block("under slide", 2.5, 34.0, -15.0, -18.0))
    spots = [(18.0, -7.5), (38.0, -15.0), (46.0, -15.0)]
    return parts, spots


def straight_line():
    parts = start_platform()
    parts.append(block("line", 2.5, 96.0, 0.0, -4.0))
    parts.append(speed_boost("boost 1", (7.0, 0.0)))
    parts.append(speed_boost("boost 2", (24.0, 0.0)))
    parts.append(speed_boost("boost 3", (44.0, 0.0)))
    parts.append(end_wall(96.0, -4.0, 8.0))
    parts.append(sign("finish", (92.0, 0.0), "FINISH"))
    spots = [(14.0, 0.0), (34.0, 0.0), (56.0, 0.0), (74.0, 0.0)]
    return parts, spots


def rabbits_hole():
    parts = start_platform(bottom=-3)
    # The meadow dips into the hole; the far bank is a high earth wall.
    parts.append(slab("meadow", (2.5, 0.0), (9.0, -1.5), thick=2.0))
    parts.append(block("near bank", 7.0, 9.0, -1.5, -16.0))
    parts.append(block("far bank", 14.0, 17.0, 7.0, -9.0))
    parts.append(block("far meadow", 17.0, 30.0, 7.0, 3.0))
    # Down the hole, a burrow runs right and down to the den.
    parts.append(bouncer("hole spring", (11.5, -15.0), width=3.6, kick=4.0, rot=-18))
    parts.append(block("hole floor", 9.0, 14.0, -15.0, -17.0))
    parts.append(block("burrow roof", 17.0, 40.0, -9.0, -10.0))
    parts.append(slab("burrow", (14.0, -15.0), (34.0, -21.0), thick=1.5, friction=0.4))
    parts.append(block("den floor", 33.9, 52.0, -21.0, -24.0))
    parts.append(block("den roof", 40.0, 52.0, -9.0, -13.0))
    parts.append(end_wall(52.0, -24.0, -9.0))
    parts += piston("burrow piston", (24.0, -17.8), (2.2, 0.8), (0, 2.5), time=0.55)
    parts.append(block("piston pit", 22.7, 25.3, -18.4, -19.4))
    for i, x in enumerate([38.0, 44.0]):
        parts.append(obj("carrot %d" % i, pos=(x, -20.2), comps=[
            polygon([(-0.18, 0.8), (0.18, 0.8), (0.0, -0.6)], ORANGE, ORANGE_SHADE, order=ORDER_BACK + 4)],
            children=[obj("leaves", pos=(0, 1.0), comps=[polygon([(-0.3, 0.3), (0, -0.15), (0.3, 0.3), (0, 0.1)],
                                                                 GREEN, GREEN_SHADE, order=ORDER_BACK + 4)])]))
    spots = [(20.0, 7.0), (26.0, 7.0), (46.0, -21.0)]
    return parts, spots


def big_stairs():
    parts = start_platform(bottom=-24)
    parts += stairs("big step", 2.5, 0.0, 9, 3.4, 2.4, -24.0)
    floor_y = -2.4 * 9
    parts.append(block("floor", 33.1, 66.0, floor_y, -24.0))
    parts.append(end_wall(66.0, -24.0, floor_y + 10))
    spots = [(2.5 + 3.4 * 1 + 1.7, -2.4), (2.5 + 3.4 * 4 + 1.7, -2.4 * 4), (2.5 + 3.4 * 7 + 1.7, -2.4 * 7),
             (42.0, floor_y)]
    return parts, spots


def big_slide_down():
    parts = start_platform(bottom=-4)
    parts.append(slab("slide 1", (2.5, 0.0), (22.0, -12.0), thick=1.5, friction=0.3))
    parts.append(ground_poly("bump", (22.0, -12.0), [(-0.5, 0.0), (2.2, 0.0), (3.2, -0.5), (1.2, 0.9)]))
    parts.append(slab("slide 2", (24.5, -12.5), (44.0, -24.0), thick=1.5, friction=0.3))
    parts.append(slab("jump", (43.9, -24.0), (48.0, -22.4), thick=1.5, friction=0.3))
    parts.append(block("jump back", 46.5, 48.0, -22.4, -34.0))
    parts.append(block("gap floor", 48.0, 56.0, -34.0, -36.0))
    parts += saw_on_pole("gap saw 1", (50.5, -34.0), 6.0, 1.1)
    parts += saw_on_pole("gap saw 2", (54.0, -34.0), 4.5, 1.1)
    parts.append(block("landing", 56.0, 86.0, -30.0, -36.0))
    parts.append(end_wall(86.0, -36.0, -18.0))
    parts.append(block("under slide", 2.5, 46.5, -24.0, -36.0))
    spots = [(60.0, -30.0), (66.0, -30.0), (72.0, -30.0)]
    return parts, spots


def fun_fans():
    parts = start_platform(bottom=-10)
    parts.append(block("ground 1", 2.5, 8.0, 0.0, -10.0))
    parts.append(block("pit 1 floor", 8.0, 14.0, -7.0, -10.0))
    parts.append(fan("fan 1", (11.0, -7.0), (5.6, 14.0), 420))
    parts.append(block("ground 2", 14.0, 21.0, 0.0, -10.0))
    parts.append(block("pit 2 floor", 21.0, 27.0, -7.0, -10.0))
    parts.append(fan("fan 2", (24.0, -7.0), (5.6, 14.0), 460))
    parts.append(block("ground 3", 27.0, 50.0, 0.0, -10.0))
    parts.append(block("fan tower", 48.0, 50.0, 8.0, 0.0))
    parts.append(fan("fan 3", (48.0, 2.0), (4.0, 12.0), 360, rot=90))
    parts.append(fan("fan 4", (36.0, 0.0), (3.0, 6.0), 300))
    parts.append(end_wall(50.0, -10.0, 14.0))
    spots = [(4.5, 0.0), (17.5, 0.0), (31.0, 0.0), (42.0, 0.0)]
    return parts, spots


def lets_dance():
    parts = start_platform(bottom=-6)
    parts.append(slab("entry", (2.5, 0.0), (8.0, -3.0), thick=1.2))
    parts.append(block("dance pit", 8.0, 34.0, -5.0, -7.0))
    for i in range(8):
        x = 9.5 + i * 3.0
        parts += piston("dance tile %d" % (i + 1), (x, -4.4), (2.9, 1.2), (0, 1.6), time=0.45 + 0.05 * (i % 3),
                        delay=0.08 * i)
        parts.append(obj("light %d" % (i + 1), pos=(x, -3.9),
                         comps=[rect((2.2, 0.18), ["#FF5CA8", "#5CC4FF", "#FFE45C", "#7CFF8A"][i % 4], outline=OUTLINE,
                                     width=0.02, order=ORDER_BACK + 3)]))
    parts.append(block("stage left", 7.0, 8.0, -3.0, -7.0))
    parts.append(block("stage right", 34.0, 35.0, -2.0, -7.0))
    parts.append(block("after floor", 35.0, 60.0, -2.0, -7.0))
    parts.append(obj("ceiling", pos=(21.0, 11.0), comps=[rect((30.0, 0.6), DARK, order=ORDER_HAZARD - 3)]))
    for i, x in enumerate([14.0, 27.0]):
        parts.append(pendulum("disco ball %d" % (i + 1), (x, 11.0), 7.5, angle=35, time=1.6, ball=0.8,
                              color="#C8D4E4"))
    parts.append(bouncer("encore", (44.0, -2.0)))
    parts.append(end_wall(60.0, -7.0, 8.0))
    spots = [(39.0, -2.0), (49.0, -2.0), (54.0, -2.0)]
    return parts, spots


def monsters_jaws():
    parts = start_platform(bottom=-8)
    parts.append(slab("tongue", (2.5, 0.0), (18.0, -6.0), thick=1.5, friction=0.4))
    parts.append(block("lower jaw", 17.9, 36.0, -6.0, -10.0))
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
    jaw = piston("upper jaw", (27.0, 0.5), (12.0, 2.6), (0, -4.2), time=0.42, delay=0.3)
    jaw[0]["components"][2] = rect((12.0, 2.6), "#9A5CC8", "#7A3FA6", order=ORDER_HAZARD)
    jaw[0]["children"] = teeth_up + eyes
    parts += jaw
    for i in range(9):
        parts.append(obj("lower tooth %d" % i, pos=(22.0 + i * 1.25, -5.6), comps=[
            polygon([(-0.5, -0.4), (0.5, -0.4), (0.0, 0.6)], WHITE, "#E4E4E4", order=ORDER_HAZARD + 2)]))
    parts.append(block("throat", 36.0, 37.0, -6.0, -10.0))
    parts += saw_on_pole("molar 1", (34.2, -6.0), 1.2, 0.9)
    parts.append(block("belly", 37.0, 58.0, -12.0, -14.0))
    parts.append(bomb("belly bomb 1", (44.0, -11.6)))
    parts.append(bomb("belly bomb 2", (46.0, -11.6)))
    parts.append(end_wall(58.0, -14.0, 4.0))
    spots = [(8.0, -3.1), (50.0, -12.0), (54.0, -12.0)]
    return parts, spots


def pinball():
    parts = start_platform(bottom=-4)
    parts.append(slab("table", (2.5, 0.0), (34.0, -12.0), thick=1.2, friction=0.25))
    parts.append(block("roof", 6.0, 40.0, 12.0, 11.0))
    for i, (x, y, rad) in enumerate([(10, 1.0, 0.8), (15, 4.5, 0.9), (20, 0.2, 0.8), (24, 5.5, 0.7),
                                     (27, -2.8, 0.8), (12, 7.5, 0.7), (31, 1.5, 0.9)]):
        parts.append(bumper("bumper %d" % (i + 1), (x, y), rad))
    parts.append(flipper("flipper left", (35.5, -12.6), length=3.2, angle=28, time=0.4, facing=1))
    parts.append(flipper("flipper right", (44.5, -12.6), length=3.2, angle=28, time=0.4, delay=0.45, facing=-1))
    parts.append(block("drain floor", 34.0, 46.0, -19.0, -21.0))
    parts.append(block("outlane right", 45.0, 46.0, -12.0, -19.0))
    parts.append(bouncer("kicker", (40.0, -19.0), width=3.0, kick=6.0))
    parts.append(block("side wall", 46.0, 47.0, 12.0, -21.0))
    parts.append(block("bonus floor", 34.0, 36.0, -13.0, -19.0))
    spots = [(5.0, -1.0), (40.0, -19.0)]
    return parts, spots


def meteor_shower():
    parts = start_platform(bottom=-4)
    parts.append(slab("hillside", (2.5, 0.0), (50.0, -10.0), thick=2.0, friction=0.6))
    parts.append(block("valley", 49.9, 72.0, -10.0, -14.0))
    parts.append(end_wall(72.0, -14.0, 6.0))
    rock = rock_template(IDS.take())
    big = rock_template(IDS.take(), radius=0.7, mass=12)
    fire = meteor_bomb_template(IDS.take())
    parts.append(spawner("sky west", (16.0, 26.0), (22.0, 2.0), [rock, big, fire], 12, speeds=(4, 14),
                         delays=(0.15, 0.5)))
    rock2 = rock_template(IDS.take(), meteor=True)
    fire2 = meteor_bomb_template(IDS.take())
    parts.append(spawner("sky east", (38.0, 28.0), (24.0, 2.0), [rock2, fire2], 12, speeds=(6, 16),
                         delays=(0.3, 0.8)))
    for i in range(6):
        x = 8.0 + i * 7.0
        parts.append(obj("crater %d" % i, pos=(x, -x * 10.0 / 47.5 + 10.0 * 2.5 / 47.5 - 0.15),
                         rot=-12, comps=[rect((1.6, 0.3), "#5A5A5A", outline="#5A5A5A", width=0, order=ORDER_BACK + 8)]))
    spots = [(56.0, -10.0), (62.0, -10.0), (67.0, -10.0)]
    return parts, spots


def pendulums_vs_fans():
    parts = start_platform(bottom=-8)
    parts += stairs("terrace", 2.5, 0.0, 3, 4.0, 1.0, -8.0)
    parts.append(block("hall floor", 14.5, 58.0, -3.0, -8.0))
    parts.append(obj("beam", pos=(32.0, 10.0), comps=[rect((44.0, 0.6), DARK, order=ORDER_HAZARD - 3)]))
    parts.append(pendulum("pendulum 1", (9.0, 10.0), 9.0, angle=40, time=2.0, delay=0.4))
    parts.append(fan("fan 1", (18.0, -3.0), (4.0, 10.0), 380))
    parts.append(pendulum("axe 1", (26.0, 10.0), 11.0, angle=45, time=1.7, delay=0.5, axe=True))
    parts.append(fan("fan 2", (34.0, -3.0), (4.0, 10.0), 400))
    parts.append(pendulum("pendulum 2", (42.0, 10.0), 10.0, angle=50, time=2.2, delay=0.6, ball=0.9))
    parts.append(block("fan wall", 56.0, 58.0, 10.0, -3.0))
    parts.append(fan("fan 3", (56.0, -1.0), (4.0, 12.0), 420, rot=90))
    parts.append(end_wall(58.0, -8.0, 12.0))
    spots = [(14.5 - 2.0, -2.0), (22.0, -3.0), (30.0, -3.0), (48.0, -3.0)]
    return parts, spots


def arrows_shower():
    parts = start_platform(bottom=-6)
    parts.append(slab("approach", (2.5, 0.0), (12.0, -4.0), thick=1.5))
    parts.append(block("field", 11.9, 70.0, -4.0, -8.0))
    parts.append(arrows_launcher("arrow cloud 1", (18.0, 12.0), 14, (10.0, 2.0), (12.0, 18.0), (0, -9.0)))
    parts.append(arrows_launcher("arrow cloud 2", (33.0, 12.0), 16, (10.0, 2.0), (12.0, 18.0), (0, -9.0),
                                 delay=0.05))
    parts.append(obj("cloud 1", pos=(18.0, 13.5), comps=[circle(2.2, "#FFFFFFC0", "#E8EEF4C0", outline="#FFFFFF",
                                                                   width=0.03, order=ORDER_BACK + 1)]))
    parts.append(obj("cloud 2", pos=(33.0, 13.5), comps=[circle(2.4, "#FFFFFFC0", "#E8EEF4C0", outline="#FFFFFF",
                                                                   width=0.03, order=ORDER_BACK + 1)]))
    parts.append(block("tower 1", 44.0, 46.0, 2.0, -4.0))
    parts.append(bow_turret("archer 1", (45.0, 2.0), shoots=6, frequency=1.2, radius=18))
    parts.append(block("tower 2", 58.0, 60.0, 4.0, -4.0))
    parts.append(bow_turret("archer 2", (59.0, 4.0), shoots=6, frequency=1.5, radius=22))
    parts.append(end_wall(70.0, -8.0, 10.0))
    spots = [(24.0, -4.0), (38.0, -4.0), (52.0, -4.0)]
    return parts, spots


def saws():
    parts = start_platform(bottom=-16)
    parts += stairs("step", 2.5, 0.0, 10, 2.6, 1.2, -16.0)
    for i in (1, 3, 5, 7, 9):
        x = 2.5 + 2.6 * (i + 1)
        y = -1.2 * i
        parts.append(saw("edge saw %d" % i, (x - 0.1, y + 0.1), radius=0.75, speed=-1500))
    floor_y = -12.0
    parts.append(block("floor", 28.5, 66.0, floor_y, -16.0))
    parts += saw_on_pole("big saw", (40.0, floor_y), 2.8, 1.6, speed=-1000)
    parts.append(saw("floor saw 1", (48.0, floor_y), 1.2, speed=-1400))
    parts.append(saw("floor saw 2", (54.0, floor_y), 1.2, speed=1400))
    parts.append(end_wall(66.0, -16.0, -2.0))
    spots = [(2.5 + 2.6 * 2 + 1.0, -2.4), (2.5 + 2.6 * 6 + 1.0, -7.2), (34.0, floor_y), (60.0, floor_y)]
    return parts, spots


def choose_your_path():
    parts = start_platform(bottom=-3)
    # A gap right after the start: a weak launch drops to the low road, a strong one
    # carries over to the high road.
    parts.append(block("high road", 9.0, 44.0, 0.0, -1.5))
    parts.append(sign("high sign", (10.5, 0.0), "HIGH ROAD", 2.8))
    parts += saw_on_pole("high saw 1", (20.0, 0.0), 1.4, 0.9)
    parts.append(pendulum("high axe", (30.0, 9.0), 7.5, angle=45, time=1.6, axe=True))
    parts.append(obj("high beam", pos=(30.0, 9.25), comps=[rect((3.0, 0.5), DARK, order=ORDER_HAZARD - 3)]))
    parts += saw_on_pole("high saw 2", (38.0, 0.0), 1.4, 0.9, speed=1200)
    parts.append(block("low road", 2.5, 44.0, -9.0, -11.0))
    parts.append(block("gap wall", 1.5, 2.5, -3.0, -9.0))
    parts.append(sign("low sign", (5.5, -9.0), "LOW ROAD", 2.6))
    parts.append(tnt("low tnt 1", (16.0, -8.55)))
    parts.append(tnt("low tnt 2", (16.0, -7.6)))
    parts.append(tnt("low tnt 3", (17.0, -8.55)))
    parts.append(bomb("low bomb 1", (26.0, -8.6)))
    parts.append(bomb("low bomb 2", (31.0, -8.6), timer=4.0))
    parts.append(bouncer("low spring", (37.0, -9.0)))
    parts.append(block("pit floor", 44.0, 64.0, -16.0, -18.0))
    parts.append(end_wall(64.0, -18.0, 6.0))
    spots = [(14.0, 0.0), (24.0, -9.0), (48.0, -16.0), (56.0, -16.0)]
    return parts, spots


def three_holes():
    parts = start_platform(bottom=-8)
    edges = [2.5, 8.0, 12.0, 20.0, 24.0, 32.0, 36.0, 52.0]
    for i in range(0, len(edges), 2):
        parts.append(block("ground %d" % (i // 2 + 1), edges[i], edges[i + 1], 0.0, -8.0))
    for i, (a, b) in enumerate([(8.0, 12.0), (20.0, 24.0), (32.0, 36.0)]):
        parts.append(block("hole %d floor" % (i + 1), a, b, -6.0, -8.0))
    parts.append(saw("hole 1 saw", (10.0, -6.0), 1.5, speed=-1400))
    parts.append(tnt("hole 2 tnt 1", (21.5, -5.55)))
    parts.append(tnt("hole 2 tnt 2", (22.5, -5.55)))
    parts.append(tnt("hole 2 tnt 3", (22.0, -4.6)))
    parts.append(bouncer("hole 3 spring", (34.0, -6.0), width=3.8, kick=8.0))
    for i, x in enumerate([10.0, 22.0, 34.0]):
        parts.append(sign("hole %d sign" % (i + 1), (x + 3.3, 0.0), str(i + 1), 0.8))
    parts.append(end_wall(52.0, -8.0, 8.0))
    spots = [(5.0, 0.0), (16.0, 0.0), (28.0, 0.0), (44.0, 0.0)]
    return parts, spots


def zigzag():
    parts = start_platform(bottom=-1)
    parts.append(block("shaft right", 19.0, 20.0, 6.0, -40.0))
    parts.append(block("shaft left", 1.5, 2.5, -1.0, -40.0))
    parts.append(slab("zig 1", (2.5, -2.5), (16.5, -7.0), thick=0.8, friction=0.3))
    parts.append(slab("zag 1", (19.0, -10.0), (5.0, -14.5), thick=0.8, friction=0.3))
    parts.append(slab("zig 2", (2.5, -17.5), (16.5, -22.0), thick=0.8, friction=0.3))
    parts.append(slab("zag 2", (19.0, -25.0), (5.0, -29.5), thick=0.8, friction=0.3))
    parts.append(saw("turn saw 1", (18.0, -7.8), 0.9))
    parts.append(saw("turn saw 2", (3.6, -15.2), 0.9, speed=1200))
    parts.append(saw("turn saw 3", (18.0, -22.8), 0.9))
    parts.append(bomb("zag bomb", (11.0, -12.2)))
    parts.append(block("bottom", 2.5, 19.0, -36.0, -40.0))
    parts.append(bouncer("bottom spring 1", (7.0, -36.0), width=3.0, kick=5.0, rot=10))
    parts.append(bouncer("bottom spring 2", (14.5, -36.0), width=3.0, kick=5.0, rot=-10))
    spots = [(10.0, -36.0)]
    return parts, spots


def stairs_and_holes():
    parts = start_platform(bottom=-26)
    x, y = 2.5, 0.0
    step = 0
    spots = []
    for i in range(9):
        run = 2.8
        parts.append(block("step %d" % (i + 1), x, x + run, y, -26.0))
        if i in (1, 4):
            spots.append((x + run / 2, y))
        x += run
        y -= 1.6
        if i in (2, 5, 7):
            gap = 2.6
            parts.append(block("hole %d floor" % (i + 1), x, x + gap, y - 5.0, -26.0))
            parts += piston("hole %d plunger" % (i + 1), (x + gap / 2, y - 4.6), (gap - 0.3, 0.8), (0, 4.6),
                            time=0.5, delay=0.6)
            if i == 5:
                parts.append(bomb("hole bomb", (x + gap / 2, y - 3.8)))
            x += gap
        step += 1
    parts.append(block("floor", x, x + 26.0, y, -26.0))
    spots.append((x + 8.0, y))
    parts.append(end_wall(x + 26.0, -26.0, y + 10))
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
