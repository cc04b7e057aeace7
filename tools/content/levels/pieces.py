"""Building blocks of level and prop templates: grounds, hazards, placeholders.

Every function returns a template object entry (a dict in the scene file format of
engine/core/template.h). Lengths are metres; the doll stands 1.8 m tall with its feet at
y = 0 on the start platform, and is launched to the right.
"""

import math

from kit import palette
from kit.scene_file import Ids, component, ref

# Colours of the flat outlined style.
GROUND = palette.LEVEL_GROUND  # repainted by the level colouring
GROUND_SHADE = palette.LEVEL_GROUND_SHADE
OUTLINE = palette.LEVEL_OUTLINE
STEEL = palette.STEEL
STEEL_SHADE = palette.STEEL_SHADE
DARK = palette.STEEL_DARK
WOOD = palette.WOOD
WOOD_SHADE = palette.WOOD_SHADE
RED = palette.HAZARD_RED
RED_SHADE = palette.HAZARD_RED_SHADE
ORANGE = palette.HAZARD_ORANGE
ORANGE_SHADE = palette.HAZARD_ORANGE_SHADE
YELLOW = palette.HAZARD_YELLOW
GREEN = palette.HAZARD_GREEN
GREEN_SHADE = palette.HAZARD_GREEN_SHADE
BLUE = palette.HAZARD_BLUE
BLUE_SHADE = palette.HAZARD_BLUE_SHADE
CYAN = palette.HAZARD_CYAN
WHITE = palette.WHITE

# Sorting orders: behind the doll (which draws from 0 up) and in front of the scenery.
ORDER_BACK = -30
ORDER_GROUND = -10
ORDER_HAZARD = -6
ORDER_FRONT = 70

# Physics layer of arrows (Arrow::ArrowsLayer).
ARROWS_LAYER = 12


IDS = Ids()


def reset_ids():
    IDS.next = 1


def r(v):
    """Rounds for tidy files."""
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    if isinstance(v, int) and not isinstance(v, bool):
        return v
    f = round(float(v), 4)
    return int(f) if f == int(f) and abs(f) < 1e6 else f


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, layer=None, oid=None):
    o = {"name": name}
    if oid is not None:
        o["id"] = oid
    if not active:
        o["active"] = False
    if layer is not None:
        o["layer"] = layer
    if pos is not None:
        p = list(pos) + [0] * (3 - len(pos))
        o["position"] = r(p)
    if rot:
        o["rotation"] = [0, 0, r(rot)]
    if scale is not None:
        o["scale"] = r(list(scale) + [1] * (3 - len(scale)))
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(kind, cid=None, **fields):
    """A component whose numbers are rounded for tidy files (no fields: none written)."""
    rounded = {k: (r(v) if isinstance(v, (int, float)) and not isinstance(v, bool) else v)
               for k, v in fields.items()}
    return component(kind, rounded or None, cid)


# Drawing -------------------------------------------------------------------------------

def rect(size, fill, shade=None, outline=OUTLINE, width=0.05, order=ORDER_GROUND):
    return comp("ShapeRenderer", Kind=0, Size=r(size), FillColor=fill, ShadeColor=shade or fill,
                OutlineColor=outline, OutlineWidth=width, SortingOrder=order)


def circle(radius, fill, shade=None, outline=OUTLINE, width=0.05, order=ORDER_HAZARD):
    return comp("ShapeRenderer", Kind=1, Radius=radius, FillColor=fill, ShadeColor=shade or fill,
                OutlineColor=outline, OutlineWidth=width, SortingOrder=order)


def polygon(points, fill, shade=None, outline=OUTLINE, width=0.05, order=ORDER_GROUND):
    return comp("ShapeRenderer", Kind=2, Points=[r(p) for p in points], FillColor=fill,
                ShadeColor=shade or fill, OutlineColor=outline, OutlineWidth=width, SortingOrder=order)


def text(value, size, color=WHITE, order=ORDER_HAZARD + 2):
    return comp("TextRenderer", Text=value, Font="Bold", FontSize=size, Color=color, SortingOrder=order)


def replay():
    return comp("ReplayElement2D")


# Ground --------------------------------------------------------------------------------

# Tint sources of BackdropTint: the player's sky colour and ground colour.
TINT_SKY = 0
TINT_GROUND = 1
# The backdrop and set dressing, behind the level's own scenery: one sorting order for
# all of them, so the still backdrop merges into a single drawing; at one order pieces draw
# in the order they are made, which the backdrop's layers follow from far to near.
ORDER_BACKDROP = -60
EDGE = 0.14  # thickness of the light lip along the top of a ground


def tint(source, shade=1.0, light=0.0):
    """Paints the object's shape from the player's chosen colour (BackdropTint)."""
    return comp("BackdropTint", _source=source, _shade=shade, _light=light)


def edge_highlight(width, height):
    """A light lip along the top face of a ground of this size, so its edge reads; every
    lip shares one sorting order, so they merge into one drawing over the grounds."""
    thick = min(EDGE, height * 0.4)
    return obj("edge", pos=(0, height / 2 - thick / 2), comps=[
        rect((width, thick), "#FFFFFF", "#FFFFFF", width=0.0, order=ORDER_GROUND + 1),
        tint(TINT_GROUND, 1.0, 0.38),
    ])


# Clips of the props' hit sounds.
WOOD_HITS = ["Sounds/Prop/wood_1", "Sounds/Prop/wood_2"]
METAL_HITS = ["Sounds/Prop/metal_1", "Sounds/Prop/metal_2"]
RUBBER_HITS = ["Sounds/Prop/rubber_1", "Sounds/Prop/rubber_2"]
BRICK_HITS = ["Sounds/Prop/brick_1", "Sounds/Prop/brick_2"]
CINDER_HITS = ["Sounds/Prop/cinder_1", "Sounds/Prop/cinder_2"]


def hit_sound(clips, volume=0.5, quiet=14.0, loud=30.0):
    """The components that sound when something other than the doll hits this object:
    silent below `quiet`, at the source's volume at `loud` and louder still above it, both
    in the rules' speed unit (as the doll's hits count: its lightest hit is 13.4, a bone
    breaks above 66.7). A brick toppling off a wall lands at about 18, one falling from
    its top at about 23, and a vehicle ploughs through at 50 to 80: the toppling bricks
    are heard at over half the volume, the smash at about twice it."""
    return [comp("AudioSource", Volume=volume),
            comp("HitAudio", Clips=clips, _minForceToSound=quiet, _maxForceToSound=loud)]


def ground_box(name, center, size, rot=0, friction=0.7, fill=GROUND, shade=GROUND_SHADE):
    return obj(name, pos=center, rot=rot, comps=[
        comp("BoxCollider", Size=r(size), Friction=friction),
        rect(size, fill, shade),
        comp("Ground"),
    ], children=[edge_highlight(size[0], size[1])])


def ground_poly(name, pos, points, friction=0.7, fill=GROUND, shade=GROUND_SHADE):
    """A convex polygon of at most eight corners, in local space."""
    assert len(points) <= 8, name
    return obj(name, pos=pos, comps=[
        comp("PolygonCollider", Points=[r(p) for p in points], Friction=friction),
        polygon(points, fill, shade),
        comp("Ground"),
    ])


def slab(name, a, b, thick=1.0, friction=0.6):
    """A slab whose top face runs from point a to point b."""
    (x0, y0), (x1, y1) = a, b
    length = math.hypot(x1 - x0, y1 - y0)
    angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
    nx, ny = -(y1 - y0) / length, (x1 - x0) / length  # up normal
    cx, cy = (x0 + x1) / 2 - nx * thick / 2, (y0 + y1) / 2 - ny * thick / 2
    return ground_box(name, (cx, cy), (length + 0.02, thick), rot=angle, friction=friction)


def block(name, left, right, top, bottom, friction=0.7):
    """An axis-aligned block between x left..right and y bottom..top."""
    return ground_box(name, ((left + right) / 2, (top + bottom) / 2), (right - left, top - bottom),
                      friction=friction)


def stairs(prefix, x, y, count, run, rise, bottom):
    """Steps going down to the right from (x, y), each reaching down to `bottom`."""
    steps = []
    for i in range(count):
        top = y - rise * i
        steps.append(block("%s %d" % (prefix, i + 1), x + run * i, x + run * (i + 1), top, bottom))
    return steps


def start_platform(right=2.5, top=0.0, bottom=-4.0, left=-7.0):
    """Where the doll (and its vehicle) stands at the launch, with a back wall."""
    return [
        block("start", left, right, top, bottom),
        block("back wall", left - 1.0, left, top + 16.0, bottom),
    ]


# Placeholders --------------------------------------------------------------------------

def placeholder(index, pos):
    """A spot for a prop: the marker (its first child) and the collider a tap hits."""
    marker = obj("marker", pos=(0, 0.8), children=[
        obj("ring", comps=[circle(0.72, "#FFFFFF90", "#FFFFFF60", outline=WHITE, width=0.07, order=ORDER_FRONT)]),
        obj("plus v", comps=[rect((0.14, 0.7), WHITE, outline=WHITE, width=0.0, order=ORDER_FRONT + 1)]),
        obj("plus h", comps=[rect((0.7, 0.14), WHITE, outline=WHITE, width=0.0, order=ORDER_FRONT + 1)]),
    ])
    return obj("prop place %d" % index, pos=pos, comps=[
        comp("PropPlaceholder"),
        comp("BoxCollider", Size=[1.6, 1.6], Offset=[0, 0.8], IsTrigger=True),
    ], children=[marker])


# Hazards -------------------------------------------------------------------------------

def saw_blade_points(radius, teeth=14):
    pts = []
    for i in range(teeth * 2):
        a = math.pi * 2 * i / (teeth * 2)
        rr = radius if i % 2 == 0 else radius * 0.82
        # Lean each tooth forward so the blade reads as turning clockwise.
        a += (0.09 if i % 2 == 0 else 0.0)
        pts.append((math.cos(a) * rr, math.sin(a) * rr))
    return pts


def saw(name, center, radius=0.9, speed=-1200, force=100, damage=1.0):
    """A spinning blade: a static circle that pushes, turns and cuts."""
    blade_id, audio_id = IDS.take(), IDS.take()
    blade = obj("blade", oid=blade_id, children=[
        obj("teeth", comps=[polygon(saw_blade_points(radius), STEEL, STEEL_SHADE, width=0.05, order=ORDER_HAZARD)]),
        obj("disc", comps=[circle(radius * 0.62, "#C4CBD3", "#A7B0BA", width=0.03, order=ORDER_HAZARD + 1)]),
        obj("slot", comps=[rect((radius * 0.9, radius * 0.12), "#8C949E", outline="#8C949E", width=0,
                                 order=ORDER_HAZARD + 2)]),
        obj("hub", comps=[circle(radius * 0.18, DARK, DARK, width=0.03, order=ORDER_HAZARD + 3)]),
    ])
    sound = obj("saw sound", comps=[
        comp("AudioSource", audio_id, Clip="Sounds/Saw/saw_idle", Volume=0.35, Loop=True),
        comp("TimeScaleDependedAudio"),
    ])
    return obj(name, pos=center, comps=[
        comp("CircleCollider", Radius=radius * 0.95, Friction=0.3),
        comp("Saw", _rotate=ref(blade_id), _rotateSpeed=speed, _force=force, _damageMultiplier=damage,
             _idleSound="Sounds/Saw/saw_idle", _activeSound="Sounds/Saw/saw_cut",
             # A body bouncing on the blade touches it every few tenths of a second: the
             # cut carries on over such gaps instead of dropping to the hum between them.
             _activeSoundMinTime=0.3),
    ], children=[blade, sound])


def saw_on_pole(name, base, height, radius=0.9, speed=-1200):
    """A saw held up by a pole standing on the ground at `base`."""
    x, y = base
    pole = obj(name + " pole", pos=(x, y + height / 2), comps=[rect((0.22, height), DARK, order=ORDER_HAZARD - 2)])
    return [pole, saw(name, (x, y + height), radius, speed)]


def pendulum(name, pivot, length, angle=45, time=2.4, delay=0.6, ball=0.7, axe=False, color="#545B66"):
    """A weight swinging from a pivot: a kinematic body moved in physics steps."""
    weight_shapes = []
    if axe:
        blade = [(0, 0.45), (0.95, 0.9), (1.2, 0), (0.95, -0.9), (0, -0.45)]
        weight_shapes = [
            obj("axe blade", comps=[polygon(blade, STEEL, STEEL_SHADE, order=ORDER_HAZARD)]),
            obj("axe blade back", comps=[polygon([(-x, y) for x, y in blade], STEEL, STEEL_SHADE,
                                                  order=ORDER_HAZARD)]),
            obj("axe eye", comps=[circle(0.28, DARK, order=ORDER_HAZARD + 1)]),
        ]
        collider = comp("PolygonCollider", Points=[r(p) for p in [(-1.2, 0), (-0.95, 0.9), (0.95, 0.9), (1.2, 0),
                                                                     (0.95, -0.9), (-0.95, -0.9)]])
    else:
        spikes = []
        for i in range(16):
            a = math.pi * 2 * i / 16
            rr = ball * (1.3 if i % 2 == 0 else 0.95)
            spikes.append((math.cos(a) * rr, math.sin(a) * rr))
        weight_shapes = [
            obj("spikes", comps=[polygon(spikes, "#6B7380", "#4D535C", order=ORDER_HAZARD)]),
            obj("ball", comps=[circle(ball, color, "#3C4149", order=ORDER_HAZARD + 1)]),
            obj("shine", pos=(-ball * 0.35, ball * 0.35), comps=[circle(ball * 0.22, "#8A93A0", outline="#8A93A0",
                                                                       width=0, order=ORDER_HAZARD + 2)]),
        ]
        collider = comp("CircleCollider", Radius=ball * 1.05)
    weight = obj("weight", pos=(0, -length), comps=[collider], children=weight_shapes)
    rod = obj("rod", pos=(0, -length / 2), comps=[rect((0.12, length), DARK, order=ORDER_HAZARD - 1)])
    cap = obj("pivot", comps=[circle(0.25, DARK, order=ORDER_HAZARD + 2)])
    return obj(name, pos=pivot, comps=[
        comp("Rigidbody", IsKinematic=True, Interpolate=True, Mass=40),
        comp("Pendulum", _angle=angle, _time=time, _randomDelay=delay),
        replay(),
    ], children=[rod, weight, cap])


def pendulum_mount(name, pivot, span=1.6):
    x, y = pivot
    return obj(name, pos=(x, y + 0.25), comps=[rect((span, 0.5), DARK, order=ORDER_HAZARD - 3)])


def piston(name, pos, size, movement, time=0.6, delay=0.5, split=False, rot=0, housing=True):
    """A block sliding back and forth along `movement`; ground itself."""
    w, h = size
    stripes = []
    n = max(1, int(w / 0.5))
    for i in range(n):
        x0 = -w / 2 + i * (w / n)
        stripes.append(obj("stripe %d" % i, pos=(x0 + w / n / 2, 0),
                           comps=[polygon([(-0.12, -h / 2 + 0.05), (0.02, -h / 2 + 0.05), (0.12, h / 2 - 0.05),
                                           (-0.02, h / 2 - 0.05)], DARK, outline=DARK, width=0,
                                          order=ORDER_HAZARD + 1)]))
    parts = [obj(name, pos=pos, rot=rot, comps=[
        comp("BoxCollider", Size=r(size), Friction=0.8),
        comp("Rigidbody", IsKinematic=True, Interpolate=True, Mass=100),
        rect(size, ORANGE, ORANGE_SHADE, order=ORDER_HAZARD),
        comp("Piston", _movement=r(list(movement) + [0]), _time=time, _randomDelay=delay, _splitMovement=split),
        replay(),
    ], children=stripes)]
    return parts


def bomb(name, center, radius=0.38, timer=0.0, delay=0.0, blow_radius=4.0, force=100, trigger=10, tnt=False):
    """A round black bomb with a fuse: explodes when hit hard, struck or chained."""
    particles_id, sound_id = IDS.take(), IDS.take()
    children = [
        obj("fuse", pos=(radius * 0.45, radius * 0.95), rot=-30, comps=[rect((0.08, 0.28), "#C9B38A", order=ORDER_HAZARD + 1)]),
        obj("spark", pos=(radius * 0.55, radius * 1.15), comps=[circle(0.09, YELLOW, ORANGE, outline=ORANGE, width=0.02,
                                                                         order=ORDER_HAZARD + 2)]),
        obj("shine", pos=(-radius * 0.35, radius * 0.35), comps=[circle(radius * 0.2, "#6A6F78", outline="#6A6F78",
                                                                          width=0, order=ORDER_HAZARD + 1)]),
        explosion(particles_id, blow_radius),
        obj("blast sound", comps=[comp("AudioSource", sound_id, Clip="Sounds/Explosion/explosion_1", Volume=0.8)]),
    ]
    return obj(name, pos=center, comps=[
        comp("CircleCollider", Radius=radius),
        comp("Rigidbody", Mass=3),
        circle(radius, "#2B2E34", "#1C1E22", order=ORDER_HAZARD),
        comp("Bomb", _blowParticles=ref(particles_id), _sound=ref(sound_id), _triggerForce=trigger,
             _blowForce=force, _blowRadius=blow_radius, _blowTimer=timer, _blowDelay=delay, _isTNT=tnt),
        replay(),
    ], children=children)


def tnt(name, center, size=(0.9, 0.9), blow_radius=4.5, force=110, dynamic=True):
    """A red crate of TNT: counts for TNT goals."""
    particles_id, sound_id = IDS.take(), IDS.take()
    w, h = size
    comps = [
        comp("BoxCollider", Size=r(size), Friction=0.8),
        rect(size, RED, RED_SHADE, order=ORDER_HAZARD),
        comp("Bomb", _blowParticles=ref(particles_id), _sound=ref(sound_id), _triggerForce=12,
             _blowForce=force, _blowRadius=blow_radius, _isTNT=True),
        replay(),
    ] + hit_sound(WOOD_HITS, 0.45)
    comps.insert(1, comp("Rigidbody", Mass=4) if dynamic else comp("Rigidbody", Mass=4, IsKinematic=True))
    return obj(name, pos=center, comps=comps, children=[
        obj("band", comps=[rect((w, h * 0.42), "#F4E6C8", "#E2CFA6", width=0.03, order=ORDER_HAZARD + 1)]),
        obj("label", comps=[text("TNT", h * 0.34, "#B02A25", order=ORDER_HAZARD + 2)]),
        explosion(particles_id, blow_radius),
        obj("blast sound", comps=[comp("AudioSource", sound_id, Clip="Sounds/Explosion/explosion_2", Volume=0.8)]),
    ])


def explosion(oid, blow_radius):
    return obj("explosion", oid=None, comps=[comp("ParticleSystem", oid,
        SortingOrder=ORDER_FRONT + 5, Duration=0.9, Looping=False, PlayOnStart=False, Space=1,
        StartLifetime=0.7, LifetimeRandomness=0.4, StartSpeed=blow_radius * 2.2, SpeedRandomness=0.6,
        StartSize=0.9, SizeRandomness=0.5, StartColor="#FFB23CFF", ColorVariation=0.25, Gravity=-0.5,
        Drag=4.0, Shape=2, ShapeRadius=0.3, RateOverTime=0,
        Bursts=[{"time": 0, "count": 28, "cycles": 1, "interval": 0.1}], MaxParticles=56,
        SizeOverLifetime=[[0, 0.6], [0.3, 1.3], [1, 1.7]],
        ColorOverLifetime=[{"time": 0, "color": "#FFF6C8FF"}, {"time": 0.25, "color": "#FF8A2AF0"},
                           {"time": 0.6, "color": "#6E5A50A0"}, {"time": 1, "color": "#50505000"}],
        Look=0, Softness=0.5)])


def bouncer(name, top, width=2.4, kick=7.0, rot=0):
    """A green spring pad whose top face is centred on `top`. Its origin lies 0.6 m below
    the face, so the kick points up and away from the middle; it changes velocity
    directly (the same for a 1 kg hand and a 60 kg car), `kick` per metre of offset in
    each of the pad's five fading steps."""
    h, depth = 0.35, 0.6
    a = math.radians(rot)
    ox, oy = math.sin(a) * depth, -math.cos(a) * depth
    coils = [obj("coil %d" % i, pos=(x, depth - h - 0.25), comps=[
        polygon([(-0.25, 0.2), (0.25, 0.1), (-0.25, -0.05), (0.25, -0.2)], DARK, outline=DARK, width=0.06,
                order=ORDER_HAZARD - 1)]) for i, x in enumerate([-width / 3, width / 3])]
    return obj(name, pos=(top[0] + ox, top[1] + oy), rot=rot, comps=[
        comp("BoxCollider", Size=[r(width), h], Offset=[0, r(depth - h / 2)], Friction=0.5),
        comp("Bouncy", _bounceForce=kick, _forceMode=2),
        comp("Ground"),
    ], children=coils + [
        obj("pad", pos=(0, depth - h / 2), comps=[rect((width, h), GREEN, GREEN_SHADE, order=ORDER_HAZARD)]),
        obj("pad stripe", pos=(0, depth - h / 2), comps=[rect((width * 0.8, 0.08), "#A8EFA0", outline="#A8EFA0",
                                                                width=0, order=ORDER_HAZARD + 1)]),
        obj("base", pos=(0, depth - h - 0.55), comps=[rect((width * 0.9, 0.2), DARK, order=ORDER_HAZARD - 1)]),
    ])


def bumper(name, center, radius=0.7, kick=10.0):
    """A round pinball bumper: kicks outward, about `kick` m/s in all."""
    return obj(name, pos=center, comps=[
        comp("CircleCollider", Radius=radius, Friction=0.2),
        circle(radius, "#F25CA2", "#C23C80", order=ORDER_HAZARD),
        comp("Bouncy", _bounceForce=kick / 3.0 / radius, _forceMode=2),
        comp("Ground"),
    ], children=[
        obj("ring", comps=[circle(radius * 0.65, "#FFC3E0", "#FFA6D0", width=0.04, order=ORDER_HAZARD + 1)]),
        obj("star", comps=[circle(radius * 0.25, YELLOW, ORANGE, width=0.03, order=ORDER_HAZARD + 2)]),
    ])


def flipper(name, pivot, length=3.0, angle=25, time=0.45, delay=0.3, facing=1):
    """A pinball flipper: an arm swung about its pivot like a short pendulum."""
    w = 0.45
    pts = [(0, w / 2), (length * facing, w / 5), (length * facing, -w / 5), (0, -w / 2)]
    if facing < 0:
        pts = list(reversed(pts))
    arm = obj("arm", comps=[comp("PolygonCollider", Points=[r(p) for p in pts], Friction=0.4),
                            polygon(pts, "#F6D23C", "#D9A91C", order=ORDER_HAZARD)])
    cap = obj("pivot", comps=[circle(w * 0.6, DARK, order=ORDER_HAZARD + 1)])
    return obj(name, pos=pivot, comps=[
        comp("Rigidbody", IsKinematic=True, Interpolate=True, Mass=30),
        comp("Pendulum", _angle=angle * facing, _time=time, _randomDelay=delay),
        replay(),
    ], children=[arm, cap])


def fan(name, base, size, force, rot=0, damage=0, noise=0.1, hum_volume=0.18):
    """A fan at `base` blowing along its local up through a zone of `size` (width, reach):
    a round fan face with spinning blades on a stand, and draught lines above it."""
    w, reach = size
    radius = min(w * 0.3, 1.1)
    centre = radius + 0.25
    blades = [obj("blade %d" % i, rot=120 * i, comps=[
        polygon([(0.0, 0.0), (radius * 0.35, radius * 0.3), (radius * 0.9, radius * 0.12), (radius * 0.85, -0.1 * radius)],
                CYAN, "#5BB8D0", width=0.03, order=ORDER_HAZARD + 2)]) for i in range(3)]
    streaks = []
    for i in range(3):
        x = (i - 1) * w * 0.28
        streaks.append(obj("draught %d" % i, pos=(x, centre + radius + reach * (0.25 + 0.08 * i)), comps=[
            rect((0.07, reach * 0.45), "#FFFFFF70", outline="#FFFFFF70", width=0, order=ORDER_BACK + 2)]))
    parts = [
        obj("stand", pos=(0, centre / 2), comps=[rect((0.22, centre), DARK, order=ORDER_HAZARD - 1)]),
        obj("foot", pos=(0, 0.08), comps=[rect((radius * 1.4, 0.16), DARK, order=ORDER_HAZARD - 1)]),
        obj("face", pos=(0, centre), comps=[circle(radius, "#D8EEF680", "#B8DCEA80", outline=BLUE_SHADE, width=0.08,
                                                     order=ORDER_HAZARD)]),
        obj("blades", pos=(0, centre), comps=[comp("Rotator", _minSpeed=[0, 0, -720], _maxSpeed=[0, 0, -540])],
            children=blades),
        obj("hub", pos=(0, centre), comps=[circle(radius * 0.16, BLUE, BLUE_SHADE, width=0.03, order=ORDER_HAZARD + 3)]),
    ]
    hum = []
    if hum_volume > 0:
        # The motor's hum, a loop that bends with the time scale and fades away from the camera.
        hum = [obj("hum", pos=(0, centre), comps=[
            comp("AudioSource", Clip="Sounds/Hazard/whirr", Volume=hum_volume, Loop=True, PlayOnEnable=True),
            comp("TimeScaleDependedAudio", Pitch=0.8)])]
    return obj(name, pos=base, rot=rot, comps=[
        comp("BoxCollider", Size=[r(w), r(reach)], Offset=[0, r(reach / 2)], IsTrigger=True),
        comp("Wind", _force=[0, force], _damage=damage, _random=noise),
    ], children=streaks + parts + hum)


def speed_boost(name, center, width=3.0, force=1500, rot=0):
    """A blue pad with arrows: kicks a vehicle forward along its local x."""
    chevrons = []
    for i in range(3):
        x = (i - 1) * width * 0.28
        chevrons.append(obj("chevron %d" % i, pos=(x, 0.06), comps=[
            polygon([(-0.25, 0.1), (0.05, 0.1), (0.25, 0.0), (0.05, -0.1), (-0.25, -0.1), (-0.05, 0.0)],
                    YELLOW, ORANGE, width=0.02, order=ORDER_HAZARD + 1)]))
    return obj(name, pos=center, rot=rot, comps=[
        comp("BoxCollider", Size=[r(width), 1.6], Offset=[0, 0.8], IsTrigger=True),
        comp("SpeedBoost", _force=force),
    ], children=[obj("pad", pos=(0, 0.06), comps=[rect((width, 0.12), BLUE, BLUE_SHADE, width=0.03,
                                                         order=ORDER_HAZARD)])] + chevrons)


def arrow_template(oid, kind="arrow", active=False):
    """An arrow flying along its local -x: tip on the left, feathers on the right."""
    comps = [comp("BoxCollider", Size=[0.8, 0.08])]
    shapes = [obj("shaft", comps=[rect((0.75, 0.06), WOOD, WOOD_SHADE, width=0.02, order=ORDER_HAZARD + 4)]),
              obj("tip", pos=(-0.4, 0), comps=[polygon([(-0.14, 0), (0.06, 0.08), (0.06, -0.08)], STEEL, STEEL_SHADE,
                                                          width=0.02, order=ORDER_HAZARD + 5)]),
              obj("feathers", pos=(0.33, 0), comps=[polygon([(-0.1, 0), (0.1, 0.1), (0.12, -0.1)], RED, RED_SHADE,
                                                               width=0.02, order=ORDER_HAZARD + 5)])]
    speed, aim, aim_speed = 160, False, 1.0
    if kind in ("bomb", "sticky", "rocket"):
        particles_id, sound_id = IDS.take(), IDS.take()
        delay = 1.2 if kind == "sticky" else 0.0
        comps.append(comp("Bomb", _blowParticles=ref(particles_id), _sound=ref(sound_id), _blowRadius=3.0,
                          _blowForce=90, _blowDelay=delay, _triggerForce=1e9, _cameraShake=0.8))
        color = {"bomb": "#2B2E34", "sticky": GREEN, "rocket": RED}[kind]
        shapes.append(obj("charge", pos=(-0.22, 0), comps=[circle(0.12, color, outline=OUTLINE, width=0.02,
                                                                     order=ORDER_HAZARD + 6)]))
        shapes.append(explosion(particles_id, 3.0))
        shapes.append(obj("blast sound", comps=[comp("AudioSource", sound_id, Clip="Sounds/Explosion/explosion_2",
                                                     Volume=0.7)]))
        if kind == "rocket":
            speed, aim, aim_speed = 70, True, 2.5
            shapes.append(obj("flame", pos=(0.5, 0), comps=[polygon([(0, 0.07), (0.35, 0), (0, -0.07)], ORANGE, YELLOW,
                                                                      outline=ORANGE, width=0.01,
                                                                      order=ORDER_HAZARD + 3)]))
    # Each shot and each hit picks one of two takes, so a volley does not repeat one clip.
    shoot_id, hit_id = IDS.take(), IDS.take()
    shapes.append(obj("shoot sound", comps=[comp("AudioSource", shoot_id, Clip="Sounds/Arrow/arrow_shoot_1",
                                                 Volume=0.45),
                                            comp("RandomAudio", Clips=["Sounds/Arrow/arrow_shoot_1",
                                                                       "Sounds/Arrow/arrow_shoot_2"])]))
    shapes.append(obj("hit sound", comps=[comp("AudioSource", hit_id, Clip="Sounds/Arrow/arrow_hit_1", Volume=0.6),
                                          comp("RandomAudio", Clips=["Sounds/Arrow/arrow_hit_1",
                                                                     "Sounds/Arrow/arrow_hit_2"])]))
    comps.append(comp("Arrow", _speed=speed, _autoAim=aim, _autoAimSpeed=aim_speed, _mass=0.4,
                      _shootSound=ref(shoot_id), _hitSound=ref(hit_id)))
    comps.append(replay())
    return obj("arrow", oid=oid, active=active, layer=ARROWS_LAYER, comps=comps, children=shapes)


def bow_turret(name, base, shoots=5, frequency=1.6, radius=14, kind="arrow", aim=True):
    """A stand with a bow on top that turns toward the doll and shoots after launch."""
    template_id, point_id = IDS.take(), IDS.take()
    x, y = base
    stand = [
        obj("stand", pos=(0, 0.55), comps=[rect((0.3, 1.1), DARK, order=ORDER_HAZARD - 2)]),
        obj("foot", pos=(0, 0.1), comps=[rect((1.0, 0.2), DARK, order=ORDER_HAZARD - 2)]),
    ]
    bow_color = {"arrow": WOOD, "bomb": "#4D535C", "sticky": GREEN_SHADE, "rocket": RED_SHADE}[kind]
    bow = [
        obj("bow limb", pos=(0, 0.0), comps=[polygon([(-0.7, 0.35), (0.0, 0.55), (0.7, 0.35), (0.7, 0.2),
                                                       (0.0, 0.38), (-0.7, 0.2)], bow_color, order=ORDER_HAZARD)]),
        obj("string", pos=(0, 0.27), comps=[rect((1.4, 0.03), "#EEE6D0", outline="#EEE6D0", width=0,
                                                  order=ORDER_HAZARD - 1)]),
        obj("body", comps=[circle(0.28, bow_color, order=ORDER_HAZARD + 1)]),
        obj("arrow point", oid=point_id, pos=(0, 0.27), rot=-90),
    ]
    turret = obj("turret", pos=(0, 1.3), comps=[
        comp("BowTurrel", _arrowTemplate=ref(template_id), _arrowTransform=ref(point_id), _shoots=shoots,
             _shootFrequency=frequency, _radius=radius, _autoAim=aim),
        replay(),  # it turns toward the doll only in the run
    ], children=bow)
    return obj(name, pos=(x, y), children=stand + [turret, arrow_template(template_id, kind)])


def arrows_launcher(name, center, count, spawn_zone, trigger_size, trigger_offset, angle=90, delay=0.06):
    """Arrows waiting in the sky; a doll part entering the trigger below lets them fly."""
    template_id = IDS.take()
    return obj(name, pos=center, comps=[
        comp("BoxCollider", Size=r(trigger_size), Offset=r(trigger_offset), IsTrigger=True),
        comp("ArrowsLauncher", _arrowTemplate=ref(template_id), _arrowsCount=count, _arrowsAngle=angle,
             _spawnZone=r(spawn_zone), _arrowsDelay=delay),
    ], children=[arrow_template(template_id)])


def rock_template(oid, radius=0.45, mass=6, meteor=False):
    pts = []
    for i in range(7):
        a = math.pi * 2 * i / 7 + 0.3
        rr = radius * (0.8 + 0.2 * ((i * 37) % 5) / 4)
        pts.append((math.cos(a) * rr, math.sin(a) * rr))
    fill, shade = ("#8C7B6B", "#6B5C4F") if not meteor else ("#C8553A", "#8E3424")
    children = []
    if meteor:
        children = [obj("glow", comps=[circle(radius * 0.45, YELLOW, ORANGE, outline=ORANGE, width=0.02,
                                              order=ORDER_HAZARD + 1)])]
    return obj("rock" if not meteor else "meteor", oid=oid, active=False, comps=[
        comp("PolygonCollider", Points=[r(p) for p in pts], Friction=0.6),
        comp("Rigidbody", Mass=mass, Interpolate=True),
        polygon(pts, fill, shade, order=ORDER_HAZARD),
        replay(),
    ], children=children)


def meteor_bomb_template(oid):
    """A burning rock that explodes where it lands."""
    b = bomb("fire bomb", (0, 0), radius=0.42, blow_radius=3.2, force=80, trigger=20)
    b["id"] = oid
    b["active"] = False
    b["components"][2] = circle(0.42, "#D8573A", "#9A3520", order=ORDER_HAZARD)
    return b


def spawner(name, center, zone, templates, amount, speeds=(2, 8), delays=(0.2, 0.7)):
    """Drops copies of its templates at launch."""
    ids = [t["id"] for t in templates]
    return obj(name, pos=center, comps=[
        comp("Spawner", _zone=r(zone), _templates=[ref(i) for i in ids], _amount=amount,
             _minStartSpeed=speeds[0], _maxStartSpeed=speeds[1], _minDelay=delays[0], _maxDelay=delays[1]),
    ], children=templates)


def sign(name, pos, label, width=1.2):
    """A small wooden sign on a post. `label` is a number (said the same in every
    language) or "up", "down", "right": an arrow pointing that way."""
    board = [obj("post", pos=(0, 0.6), comps=[rect((0.14, 1.2), WOOD_SHADE, order=ORDER_BACK + 5)]),
             obj("board", pos=(0, 1.35), comps=[rect((width, 0.6), WOOD, WOOD_SHADE, order=ORDER_BACK + 6)])]
    arrows = {"right": 0, "up": 90, "down": -90}
    if label in arrows:
        board.append(obj("arrow", pos=(0, 1.35), rot=arrows[label], comps=[
            polygon([(-0.35, 0.07), (0.05, 0.07), (0.05, 0.18), (0.3, 0.0), (0.05, -0.18), (0.05, -0.07), (-0.35, -0.07)],
                    "#2A1A0C", outline="#2A1A0C", width=0.0, order=ORDER_BACK + 7)]))
    else:
        board.append(obj("text", pos=(0, 1.35), comps=[text(label, 0.4, "#2A1A0C", order=ORDER_BACK + 7)]))
    return obj(name, pos=pos, children=board)


def finish_flag(name, pos):
    """A chequered flag on a pole."""
    squares = []
    for i in range(4):
        for j in range(3):
            squares.append(obj("square %d %d" % (i, j), pos=(0.15 + i * 0.3, 2.15 - j * 0.3), comps=[
                rect((0.3, 0.3), "#1E1E24" if (i + j) % 2 else WHITE, outline="#1E1E24", width=0.0,
                     order=ORDER_BACK + 6)]))
    return obj(name, pos=pos, children=[obj("pole", pos=(0, 1.2), comps=[rect((0.1, 2.4), DARK,
                                                                           order=ORDER_BACK + 5)])] + squares)
