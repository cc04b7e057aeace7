#!/usr/bin/env python3
"""Writes the seventeen vehicle templates and the doll's poses on each of them.

Each vehicle is a row of bodies directly under its root: an unbreakable chassis, pieces
held to it by breakable fixed joints and wheels on breakable hinges, all drawn with
outlined flat shapes. The doll's pose on a vehicle is made first (from the Simple doll's
skeleton, see tools/content/dolls/make_dolls.py); the seat, the footrests and the grips
are then placed under the doll's holder points so that they grip at the launch.

Break limits are written in the crash rule's units before the factor 75 (BREAK): 1.6e7
is 1.2e9 in the rule (2000 points plus a quarter of the part's mass) and 4000 N at the
joint (MigrationCoefficients::CRASH_FORCE). Run from anywhere:
    python3 tools/content/vehicles/make_vehicles.py [ASSETS]
ASSETS defaults to the repository's assets folder.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(os.path.dirname(HERE), "dolls"), os.path.dirname(HERE)]
from kit import args  # noqa: E402

import make_dolls as D  # noqa: E402
from kit import palette  # noqa: E402
from kit.scene_file import write_json  # noqa: E402

OUTLINE = palette.VEHICLE_OUTLINE
VEHICLE_ORDER = -4  # drawn behind the doll (its parts use orders 0..6)
WHEELS_LAYER = 9  # Vehicle::WheelsLayer: wheels never touch the doll's parts
# The start push (m/s at full power) of most vehicles: it grows with the launch power,
# where the motors' torque barely does, so a full launch starts fast and a soft one
# barely rolls. The two-wheelers get less: their rear wheel's drag (below) pitches them
# forward under a harder push and the rider falls off before any crash. The skates and the
# moped keep their gentle pushes: pushed harder they reach the wall of the ride test and
# break nothing there.
PUSH_SPEED = 12.0
BIKE_PUSH_SPEED = 8.0

# The speed at which the driven wheels' drag eats the motors' full torque. The drag grows
# with the spin and the torque with the launch power (from a quarter at no power), so the
# speed a vehicle holds on the flat grows with the power too: a full launch cruises at
# this speed, a launch at 0.1 at a third of it, slow enough that the end wall breaks
# nothing. The motors' own target speed, which ignores the power, is never reached on
# the flat. In manual driving the vehicle sets the torqued wheels' drag itself (its
# brake), so there the throttle drives up to the motors' target speed.
CRUISE_SPEED = 14.0

# The grip of the rocket's tail fin and front skid on the ground. The thrust never stops,
# so on a slippery skid a rider who lands in a dip keeps being driven into whatever
# throws him back (a tilted spring pad) and never comes to rest. With this grip the loaded
# rocket still slides on to a wall on its launch, but its thrust alone hardly moves it along
# the ground; in the air it flies as before.
ROCKET_SKID = 0.4

# Holder points of the doll, in their part's own space (make_dolls.py).
HOLDERS = {"armLL": (0, -0.17), "armRL": (0, -0.17), "footL": (0.05, -0.03), "footR": (0.05, -0.03),
           "spine1": (0, -0.14)}


def shade_of(color, factor=0.78):
    return D.darker(color, factor)


def rect(size, fill, order, offset=(0, 0), outline=0.03, shade=None, rot=0):
    w, h = size
    pts = [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]
    return poly([(offset[0] + p[0], offset[1] + p[1]) for p in (D.rot(q, rot) for q in pts)], fill, order,
                outline, shade)


def poly(points, fill, order, outline=0.03, shade=None):
    return {"type": "ShapeRenderer", "fields": {
        "Kind": 2, "Points": [[round(x, 4), round(y, 4)] for x, y in points], "FillColor": fill,
        "ShadeColor": shade or shade_of(fill), "OutlineColor": OUTLINE, "OutlineWidth": outline,
        "SortingOrder": VEHICLE_ORDER + order}}


def bar(p0, p1, width, fill, order, outline=0.025):
    """A straight tube from p0 to p1."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    length = math.hypot(dx, dy) or 1e-6
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return poly([(p0[0] + nx, p0[1] + ny), (p0[0] - nx, p0[1] - ny), (p1[0] - nx, p1[1] - ny),
                 (p1[0] + nx, p1[1] + ny)], fill, order, outline)


def circle(radius, fill, order, outline=0.03, shade=None, color=None, cid=None):
    fields = {"Kind": 1, "Radius": radius, "FillColor": fill, "ShadeColor": shade or shade_of(fill),
              "OutlineColor": OUTLINE, "OutlineWidth": outline, "SortingOrder": VEHICLE_ORDER + order}
    if color:
        fields["Color"] = color
    c = {"type": "ShapeRenderer", "fields": fields}
    if cid:
        c["id"] = cid
    return c


def deco(ids, name, pos, shapes):
    """A drawing-only child of a body (it moves with it)."""
    return {"name": name, "id": ids(), "position": [round(pos[0], 4), round(pos[1], 4), 0], "components": shapes}


def box_collider(size, offset=(0, 0), friction=0.6, bounce=0.0):
    f = {"Size": [round(size[0], 4), round(size[1], 4)], "Friction": friction}
    if offset != (0, 0):
        f["Offset"] = [round(offset[0], 4), round(offset[1], 4)]
    if bounce:
        f["Bounciness"] = bounce
    return {"type": "BoxCollider", "fields": f}


def poly_collider(points, friction=0.6):
    return {"type": "PolygonCollider", "fields": {"Points": [[round(x, 4), round(y, 4)] for x, y in points],
                                                  "Friction": friction}}


class Builder:
    """Collects the bodies of one vehicle."""

    def __init__(self, name):
        self.name = name
        self.ids = D.Ids()
        self.root_id = self.ids()
        self.children = []
        self.crash_id = None
        self.bodies = {}
        self.mass = 0.0
        self.driven = []  # (share field dict, radius) of the wheels with a motor

    def crash_sound(self):
        oid, source, player = self.ids(), self.ids(), self.ids()
        self.crash_id = player
        self.children.append({"name": "crash sound", "id": oid, "components": [
            {"type": "AudioSource", "id": source, "fields": {"Volume": 0.8}},
            {"type": "RandomAudio", "id": player, "fields": {
                "Pitch": 1.0, "Clips": ["Sounds/Vehicle/crash_1", "Sounds/Vehicle/crash_2", "Sounds/Vehicle/crash_3"]}}]})

    def engine_sound(self, name, clip, volume, pitch, max_pitch):
        oid, source, audio = self.ids(), self.ids(), self.ids()
        self.children.append({"name": name, "id": oid, "components": [
            {"type": "AudioSource", "id": source, "fields": {"Clip": clip, "Volume": volume, "Loop": True,
                                                             "PlayOnEnable": True}},
            {"type": "EngineAudio", "id": audio, "fields": {"Pitch": pitch, "MaxPitch": max_pitch}}]})
        return audio

    def part(self, name, pos, mass, colliders, shapes, joint_to=None, anchor=(0, 0), break_force=1.6e7,
             break_torque=None, decos=(), part=True, angular_drag=0.05, center=None):
        """`center`, in the part's own space, moves its centre of mass there (a ballast)."""
        body_id, oid = self.ids(), self.ids()
        self.mass += mass
        comps = [{"type": "Rigidbody", "id": body_id, "fields": {
            "Mass": mass, "IsKinematic": True, "Interpolate": True, "AngularDrag": angular_drag,
            "MaxAngularVelocity": 30}}]
        comps += colliders
        comps += shapes
        if joint_to:
            comps.append({"type": "FixedJoint", "fields": {
                "ConnectedBody": {"ref": self.bodies[joint_to]}, "Anchor": [round(anchor[0], 4), round(anchor[1], 4)],
                "BreakForce": break_force, "BreakTorque": break_torque if break_torque else break_force * 0.25}})
        if part:
            comps.append({"type": "VehiclePart", "fields": {"_crashAudio": {"ref": self.crash_id}}})
        comps.append({"type": "ReplayElement2D"})
        obj = {"name": name, "id": oid, "position": [round(pos[0], 4), round(pos[1], 4), 0], "components": comps}
        children = [deco(self.ids, n, p, s) for n, p, s in decos]
        if center:
            marker = self.ids()
            comps.append({"type": "CenterOfMassSetter", "fields": {"_center": {"ref": marker}}})
            children.append({"name": "ballast", "id": marker, "position": [round(center[0], 4), round(center[1], 4), 0],
                             "components": []})
        if children:
            obj["children"] = children
        self.children.append(obj)
        self.bodies[name] = body_id
        return obj

    def wheel(self, name, pos, radius, mass, joint_to, share, tyre="#2E2E36", rim="#C9CDD6", spokes=5,
              break_force=1.6e7, friction=1.0, order=1, blur_speed=10):
        body_id, oid = self.ids(), self.ids()
        normal_id, blur_id = self.ids(), self.ids()
        self.mass += mass
        hub = radius * 0.62
        # Spokes: a star whose points reach the rim, so the spin shows.
        pts = []
        for i in range(spokes * 2):
            a = math.pi * i / spokes
            r = hub if i % 2 == 0 else hub * 0.38
            pts.append((r * math.cos(a), r * math.sin(a)))
        comps = [
            {"type": "Rigidbody", "id": body_id, "fields": {
                "Mass": mass, "IsKinematic": True, "Interpolate": True, "MaxAngularVelocity": 400,
                "AngularDrag": 0.3}},
            {"type": "CircleCollider", "fields": {"Radius": radius, "Friction": friction}},
            circle(radius, tyre, order, outline=0.03),
            {"type": "ShapeRenderer", "id": normal_id, "fields": {
                "Kind": 2, "Points": [[round(x, 4), round(y, 4)] for x, y in pts], "FillColor": rim,
                "ShadeColor": shade_of(rim), "OutlineColor": OUTLINE, "OutlineWidth": 0.02,
                "SortingOrder": VEHICLE_ORDER + order + 1, "Color": [1, 1, 1, 1]}},
            {"type": "ShapeRenderer", "id": blur_id, "fields": {
                "Kind": 1, "Radius": round(hub * 1.05, 4), "FillColor": shade_of(rim, 0.9), "ShadeColor": shade_of(rim, 0.7),
                "OutlineColor": OUTLINE, "OutlineWidth": 0.0, "SortingOrder": VEHICLE_ORDER + order + 2,
                "Color": [1, 1, 1, 0.85]}},
            {"type": "HingeJoint", "fields": {
                "ConnectedBody": {"ref": self.bodies[joint_to]}, "BreakForce": break_force,
                "BreakTorque": break_force * 0.25}},
            {"type": "VehicleWheel", "fields": {
                "_crashAudio": {"ref": self.crash_id}, "_torqueCoefficient": share, "_normal": {"ref": normal_id},
                "_blured": {"ref": blur_id}, "_blurSpeed": blur_speed}},
            {"type": "VehicleWheelReplayElement"},
        ]
        if share > 0:
            self.driven.append((comps[-2]["fields"], radius, comps[0]["fields"]))
        hub_cap = deco(self.ids, "hub", (0, 0), [circle(radius * 0.16, "#6B6F7A", order + 3, outline=0.02)])
        self.children.append({"name": name, "id": oid, "layer": WHEELS_LAYER,
                              "position": [round(pos[0], 4), round(pos[1], 4), 0],
                              "components": comps, "children": [hub_cap]})
        self.bodies[name] = body_id

    def template(self, price, fields, top_speed=None, max_torque=10, push=False, accel=3.0, push_speed=2.0):
        """The template. With a top speed the wheel speed setting and each driven wheel's
        torque share follow from the vehicle's mass (with the doll's 20 kg): at full power
        the motors accelerate the whole load by about `accel` m/s^2, gently enough that a
        rider sitting high does not tip it over. A push starts the whole load at about
        `push_speed` m/s (the ten fading pushes of 0.02 s add up to 0.077 s of force)."""
        vf = {"_price": price}
        vf.update(fields)
        if top_speed and self.driven:
            radius = self.driven[0][1]
            # The motors never hold the vehicle below the speed the push starts it at.
            top_speed = max(top_speed, push_speed + 2.0)
            vf["_speed"] = max(1, round(top_speed / (math.radians(60) * radius)))
            vf["_maxTorque"] = max_torque
            force = (self.mass + 20.0) * accel / len(self.driven)
            cruise = min(top_speed, CRUISE_SPEED)
            for wheel_fields, r, body_fields in self.driven:
                wheel_fields["_torqueCoefficient"] = round(force * r / (max_torque * 72), 4)
                # A disc's drag torque is drag x (m r^2 / 2) x spin: it matches the motor's
                # full torque (force x r) when the wheel rolls at the cruising speed.
                body_fields["AngularDrag"] = round(2.0 * force / (body_fields["Mass"] * cruise), 3)
        if push:
            vf["_pushBody"] = push
            vf["_pushBodyForce"] = [round(push_speed * (self.mass + 20.0) / 0.077), 0]
        for key in ("_pushBody", "_moveBody"):
            if isinstance(vf.get(key), str):
                vf[key] = {"ref": self.bodies[vf[key]]}
        return {"object": {"name": self.name, "id": self.root_id,
                           "components": [{"type": "Vehicle", "fields": vf}, {"type": "VehicleReplayElement"}],
                           "children": self.children}}


def pose_for(root, angles, pelvis):
    """The pose file and the world positions of the doll's holder points."""
    world = D.forward_kinematics(root, angles, pelvis)
    parts = []
    for name in D.ORDER:
        (x, y), ang = world[name]
        parts.append({"name": name, "position": [round(x, 4), round(y, 4), 0], "angle": round(ang, 3)})
    holders = {}
    for name, local in HOLDERS.items():
        (x, y), ang = world[name]
        r = D.rot(local, ang)
        holders[name] = (x + r[0], y + r[1])
    return {"position": [round(pelvis[0], 4), round(pelvis[1], 4), 0], "angle": root, "parts": parts}, holders


SIT = dict(root=0, angles={"legLU": 90, "legRU": 90, "legLL": -90, "legRL": -90, "armLU": 60, "armRU": 60,
                           "armLL": 30, "armRL": 30})
RIDE = dict(root=-10, angles={"legLU": 80, "legRU": 80, "legLL": -100, "legRL": -100, "footL": 10, "footR": 10,
                              "armLU": 75, "armRU": 75, "armLL": 15, "armRL": 15, "head": 10})
CROUCH_RIDE = dict(root=-25, angles={"legLU": 75, "legRU": 75, "legLL": -115, "legRL": -115, "footL": 30,
                                     "footR": 30, "armLU": 95, "armRU": 95, "armLL": 10, "armRL": 10, "head": 25})
STAND = dict(root=0, angles={"armLU": 60, "armRU": 60, "armLL": 20, "armRL": 20})
SKATE = dict(root=-12, angles={"legLU": 40, "legRU": 40, "legLL": -80, "legRL": -80, "footL": 52, "footR": 52,
                               "armLU": 60, "armRU": 60, "armLL": 20, "armRL": 20, "head": 12})
DRIVE = dict(root=-5, angles={"legLU": 85, "legRU": 85, "legLL": -70, "legRL": -70, "footL": -10, "footR": -10,
                              "armLU": 80, "armRU": 80, "armLL": 10, "armRL": 10})
LIE = dict(root=-90, angles={"armLU": -10, "armRU": 10, "legLU": 0, "legRU": 0, "head": 10})
CART = dict(root=0, angles={"legLU": 75, "legRU": 75, "legLL": -35, "legRL": -35, "armLU": 75, "armRU": 75,
                            "armLL": 40, "armRL": 40})
BALL = dict(root=0, angles={"legLU": 60, "legRU": 60, "legLL": -90, "legRL": -90, "footL": 20, "footR": 20,
                            "armLU": 35, "armRU": 35, "armLL": 40, "armRL": 40})


def place(pose, seat_top, seat_x=0.0):
    """The pelvis that puts the seat holder just above a seat top at (seat_x, seat_top)."""
    _, h = pose_for(pose["root"], pose["angles"], (0, 0))
    sx, sy = h["spine1"]
    return (seat_x - sx, seat_top - sy + 0.01)


def rolling_sound(b):
    """The rattle of small wheels, for the vehicles without an engine: its pitch follows
    the wheels' spin as an engine's would."""
    return b.engine_sound("wheels sound", "Sounds/Vehicle/wheels", 0.35, 0.8, 2.2)


def wheeled_fields(engine=None, add_holders=0, pose_strength=1.0, move=None, move_force=0.0, move_audio=None):
    f = {"_addDollHoldersBreakForce": add_holders, "_dollPoseStrength": pose_strength, "_crashParticleName": "Crash"}
    if move:
        f["_moveBody"] = move
        f["_moveBodyForce"] = [round(move_force), 0]
    if engine:
        f["_engineAudio"] = {"ref": engine}
    if move_audio:
        f["_moveBodyAudio"] = {"ref": move_audio}
    return f


# Every builder returns (template, [(pose name, pose)]). Positions are world positions
# of a vehicle whose root stands at the origin, the floor at y = 0, facing +x.

def shop_cart():
    b = Builder("Shop Cart")
    b.crash_sound()
    floor_y = 0.62
    pelvis = place(SIT, floor_y + 0.03, -0.08)
    pose, h = pose_for(SIT["root"], SIT["angles"], pelvis)
    wire = "#9AA7B8"
    # The basket: a wire box, drawn as a frame with a grid of bars.
    b.part("basket", (0, 0), 10, [box_collider((0.8, 0.05), (-0.05, floor_y)),
                                 box_collider((0.05, 0.55), (-0.45, floor_y + 0.27)),
                                 box_collider((0.05, 0.3), (0.33, floor_y + 0.15))],
           [poly([(-0.47, floor_y - 0.03), (0.36, floor_y - 0.03), (0.36, floor_y + 0.3), (-0.47, floor_y + 0.55)],
                 "#D7DEE8", 0, outline=0.035)],
           decos=[("bar %d" % i, (-0.4 + i * 0.13, floor_y + 0.13), [rect((0.025, 0.3), wire, 1, outline=0.0)])
                  for i in range(6)] +
                 [("rim", (0, 0), [rect((0.86, 0.04), "#C23B3B", 2, offset=(-0.05, floor_y - 0.02))])])
    # Undercarriage and handle, each breakable.
    b.part("frame", (0, 0.2), 5, [box_collider((0.9, 0.05), (0.1, 0))],
           [rect((1.0, 0.05), "#7E8794", 0, offset=(0.1, 0)), rect((0.05, floor_y - 0.2), "#7E8794", 0, offset=(-0.4, (floor_y - 0.2) / 2)),
            rect((0.05, floor_y - 0.2), "#7E8794", 0, offset=(0.3, (floor_y - 0.2) / 2))], joint_to="basket", break_force=1.52e7)
    b.part("handle", (-0.6, floor_y + 0.55), 3, [box_collider((0.06, 0.35), (0.04, -0.05))],
           [rect((0.06, 0.4), "#7E8794", 0, rot=-20, offset=(0.05, -0.08)), rect((0.1, 0.08), "#C23B3B", 1, offset=(-0.02, 0.1))],
           joint_to="basket", break_force=1.5e7)
    footrest(b, h, "frame", color="#C23B3B", width=0.36, name="bumper")
    for name, x in (("wheel back", -0.38), ("wheel front", 0.12)):
        b.wheel(name, (x, 0.085), 0.085, 1.5, "frame", 1.0, tyre="#3A3A44", rim="#E3E6EC", spokes=3,
                break_force=1.55e7)
    t = b.template(200, wheeled_fields(engine=rolling_sound(b), add_holders=-40), top_speed=10, push="basket", accel=3, push_speed=8)
    return t, [("1 Sitting", pose)]


def chair():
    b = Builder("Chair")
    b.crash_sound()
    seat_y = 0.62
    pelvis = place(SIT, seat_y + 0.05, -0.05)
    pose, h = pose_for(SIT["root"], SIT["angles"], pelvis)
    leather = "#3C4A63"
    b.part("seat", (0, seat_y), 8, [box_collider((0.6, 0.1))],
           [rect((0.62, 0.12), leather, 2, outline=0.035)])
    b.part("back", (-0.35, seat_y + 0.42), 5, [box_collider((0.1, 0.6))],
           [rect((0.12, 0.66), leather, 1, outline=0.035), rect((0.06, 0.2), "#59677F", 2, offset=(0, 0.1))],
           joint_to="seat", anchor=(0.05, -0.35), break_force=1.55e7)
    b.part("armrest", (0.05, seat_y + 0.2), 3, [box_collider((0.42, 0.05), (0, 0.05))],
           [rect((0.42, 0.06), "#2B2F38", 3, offset=(0, 0.05)), rect((0.05, 0.18), "#2B2F38", 3, offset=(-0.1, -0.05))],
           joint_to="seat", break_force=1.5e7)
    b.part("post", (0, 0.32), 6, [box_collider((0.08, 0.45))],
           [rect((0.08, 0.46), "#8F98A8", 0), rect((0.7, 0.06), "#2B2F38", 1, offset=(0, -0.17))],
           joint_to="seat", anchor=(0, 0.25), break_force=1.58e7)
    footrest(b, h, "post", color="#8F98A8", width=0.3)
    for name, x in (("castor back", -0.3), ("castor front", 0.22)):
        b.wheel(name, (x, 0.07), 0.07, 1.2, "post", 1.0, tyre="#1F1F25", rim="#9AA3B2", spokes=3,
                break_force=1.5e7)
    t = b.template(500, wheeled_fields(engine=rolling_sound(b), add_holders=-40), top_speed=12, push="back", accel=3, push_speed=PUSH_SPEED)
    return t, [("1 Sitting", pose)]


def scooter():
    b = Builder("Scooter")
    b.crash_sound()
    deck_y = 0.14
    pose0 = SKATE
    _, h0 = pose_for(pose0["root"], pose0["angles"], (0, 0))
    pelvis = (-0.15 - h0["footL"][0], deck_y + 0.03 - min(h0["footL"][1], h0["footR"][1]))
    pose, h = pose_for(pose0["root"], pose0["angles"], pelvis)
    grip = h["armLL"]
    b.part("deck", (0, deck_y), 8, [box_collider((0.62, 0.05), (-0.1, 0))],
           [rect((0.64, 0.06), "#2FA4D9", 1, outline=0.03, offset=(-0.1, 0)),
            rect((0.54, 0.02), "#1F2A36", 2, offset=(-0.1, 0.03))])
    stem_x = grip[0] + 0.02
    b.part("stem", (stem_x, (deck_y + grip[1]) / 2), 4, [box_collider((0.05, grip[1] - deck_y))],
           [rect((0.05, grip[1] - deck_y + 0.05), "#C6CCD6", 0, rot=0),
            rect((0.1, 0.05), "#2FA4D9", 1, offset=(0, -(grip[1] - deck_y) / 2 + 0.03))],
           joint_to="deck", anchor=(0, -(grip[1] - deck_y) / 2), break_force=1.5e7)
    b.part("bar", (grip[0], grip[1]), 2.5, [box_collider((0.6, 0.05), (0.25, 0))],
           [rect((0.62, 0.05), "#C6CCD6", 3, offset=(0.25, 0)), rect((0.1, 0.07), "#1F2A36", 4, offset=(0.0, 0)),
            rect((0.1, 0.07), "#1F2A36", 4, offset=(0.5, 0))], joint_to="stem", break_force=1.5e7)
    b.wheel("wheel back", (-0.42, 0.09), 0.09, 1.5, "deck", 1.0, tyre="#2E2E36", rim="#F0F0F0", spokes=4,
            break_force=1.55e7)
    b.wheel("wheel front", (stem_x + 0.05, 0.09), 0.09, 1.5, "stem", 0.0, tyre="#2E2E36", rim="#F0F0F0", spokes=4,
            break_force=1.55e7)
    # The standing rider's springs: stiffer, and a stumble at a walking pace tears a limb
    # held to the bar; looser, and the rider's lean tips the scooter over on its way.
    t = b.template(900, wheeled_fields(engine=rolling_sound(b), add_holders=-55, pose_strength=5.0), top_speed=14, push="stem", accel=2, push_speed=PUSH_SPEED)
    return t, [("1 Standing", pose)]


def bed():
    b = Builder("Bed")
    b.crash_sound()
    top = 0.62
    pose0 = LIE
    _, h0 = pose_for(pose0["root"], pose0["angles"], (0, 0))
    pelvis = (0.0, top + 0.02 - h0["armRL"][1])
    pose, h = pose_for(pose0["root"], pose0["angles"], pelvis)
    b.part("frame", (0, 0.42), 14, [box_collider((2.3, 0.1))],
           [rect((2.3, 0.1), "#B08A5E", 0, outline=0.035)])
    b.part("mattress", (0, (0.47 + top) / 2), 8, [box_collider((2.2, top - 0.47))],
           [rect((2.2, top - 0.47 + 0.02), "#F2F4F8", 2, outline=0.03, shade="#D5DBE6"),
            rect((0.45, 0.12), "#FFFFFF", 4, offset=(0.8, (top - 0.47) / 2 + 0.04))],
           joint_to="frame", break_force=1.55e7)
    b.part("footboard", (-1.2, top + 0.05), 5, [box_collider((0.1, 0.7))],
           [rect((0.12, 0.72), "#8E6B43", 1, outline=0.035), rect((0.06, 0.5), "#B08A5E", 2)],
           joint_to="frame", anchor=(0, -0.3), break_force=1.52e7)
    b.part("headboard", (1.2, top + 0.15), 5, [box_collider((0.1, 0.9))],
           [rect((0.12, 0.92), "#8E6B43", 1, outline=0.035), rect((0.06, 0.7), "#B08A5E", 2)],
           joint_to="frame", anchor=(0, -0.4), break_force=1.55e7)
    b.part("blanket", (-0.35, top + 0.03), 3, [box_collider((0.9, 0.05))],
           [rect((0.95, 0.07), "#6C8FD1", 8, outline=0.03)], joint_to="mattress", break_force=1.48e7)
    for name, x in (("castor back", -1.0), ("castor front", 1.0)):
        b.wheel(name, (x, 0.1), 0.1, 2, "frame", 1.0, tyre="#2E2E36", rim="#B6BDC9", spokes=3,
                break_force=1.6e7)
    b.part("leg back", (-1.0, 0.27), 3, [box_collider((0.06, 0.2))], [rect((0.06, 0.2), "#6B6F7A", 0)],
           joint_to="frame", break_force=1.6e7)
    b.part("leg front", (1.0, 0.27), 3, [box_collider((0.06, 0.2))], [rect((0.06, 0.2), "#6B6F7A", 0)],
           joint_to="frame", break_force=1.6e7)
    # A harder push slides the lying rider off the mattress at the launch.
    t = b.template(1400, wheeled_fields(engine=rolling_sound(b), add_holders=-55), top_speed=13, push="frame", accel=4, push_speed=8)
    return t, [("1 Lying", pose)]


def skate(name, price, length, wheel_r, deck_color, grip_color, pose0, top_speed, pose_strength):
    b = Builder(name)
    b.crash_sound()
    deck_y = wheel_r * 2 + 0.06
    _, h0 = pose_for(pose0["root"], pose0["angles"], (0, 0))
    mid = (h0["footL"][0] + h0["footR"][0]) / 2
    pelvis = (-mid, deck_y + 0.035 - min(h0["footL"][1], h0["footR"][1]))
    pose, h = pose_for(pose0["root"], pose0["angles"], pelvis)
    half = length / 2
    kick = [(-half - 0.12, 0.07), (-half, 0.0), (half, 0.0), (half + 0.12, 0.07), (half + 0.1, 0.1), (half, 0.04),
            (-half, 0.04), (-half - 0.1, 0.1)]
    b.part("deck", (0, deck_y - 0.02), 7, [box_collider((length, 0.04), (0, 0.02)), poly_collider(kick[:4])],
           [poly(kick, deck_color, 1, outline=0.03), rect((length, 0.015), grip_color, 2, offset=(0, 0.035))])
    truck_y = wheel_r + 0.035
    for side, x in (("back", -half + 0.12), ("front", half - 0.12)):
        b.part("truck " + side, (x, truck_y), 4.5, [box_collider((0.14, 0.05))],
               [poly([(-0.07, -0.02), (0.07, -0.02), (0.04, 0.035), (-0.04, 0.035)], "#A7AFBB", 0, outline=0.025)],
               joint_to="deck", anchor=(0, 0.03), break_force=1.48e7)
        b.wheel("wheel " + side, (x, wheel_r), wheel_r, 2, "truck " + side, 1.0, tyre="#F2D16B", rim="#FFF4CC",
                spokes=3, break_force=1.48e7, order=2)
    t = b.template(price, wheeled_fields(engine=rolling_sound(b), add_holders=-55, pose_strength=pose_strength), top_speed=top_speed, push="deck", accel=2.0,
                   push_speed=0.5)
    return t, [("1 Riding", pose)]


def two_wheeler(name, price, colors, wheel_r, base, seat_y, pose0, top_speed, engine, accel=3.5,
                rocket=None, fairing=False, tank=True, push_speed=BIKE_PUSH_SPEED, holders=-30):
    """A moped, a motorcycle or a rocket bike: frame, seat, fork, bars, two wheels."""
    b = Builder(name)
    b.crash_sound()
    main, dark, accent = colors
    _, h0 = pose_for(pose0["root"], pose0["angles"], (0, 0))
    pelvis = (-h0["spine1"][0] - 0.05, seat_y + 0.06 - h0["spine1"][1])
    pose, h = pose_for(pose0["root"], pose0["angles"], pelvis)
    grip = h["armLL"]
    peg = ((h["footL"][0] + h["footR"][0]) / 2, min(h["footL"][1], h["footR"][1]) - 0.04)
    rear_x, front_x = -base / 2, base / 2
    axle = wheel_r + 0.005
    steer = (grip[0] - 0.12, grip[1] - 0.2)
    engine_c = (peg[0] + 0.02, axle + 0.14)
    silver = "#C3C9D3"
    # A motorcycle's side: tubes from the steering head to the engine and the seat, a side
    # panel under the seat, the engine between the wheels and its exhaust.
    frame_shapes = [
        bar((rear_x, axle), (engine_c[0] - 0.1, engine_c[1] - 0.02), 0.06, dark, 0),
        bar(steer, (engine_c[0] + 0.15, engine_c[1] - 0.05), 0.07, dark, 1),
        bar(steer, (pelvis[0] + 0.1, seat_y - 0.04), 0.07, dark, 1),
        poly([(rear_x - 0.08, seat_y - 0.01), (pelvis[0] + 0.12, seat_y - 0.04), (rear_x + 0.3, axle + 0.22)], main, 2,
             outline=0.035),
        poly([(engine_c[0] - 0.18, engine_c[1] - 0.1), (engine_c[0] + 0.16, engine_c[1] - 0.12),
              (engine_c[0] + 0.2, engine_c[1] + 0.08), (engine_c[0] - 0.14, engine_c[1] + 0.12)], "#5B6170", 3,
             outline=0.03),
        rect((0.26, 0.03), silver, 4, offset=(engine_c[0], engine_c[1] + 0.04)),
        rect((0.26, 0.03), silver, 4, offset=(engine_c[0], engine_c[1] - 0.03)),
        bar((engine_c[0] - 0.12, engine_c[1] - 0.08), (rear_x - 0.12, axle + 0.1), 0.07, silver, 4),
    ]
    b.part("frame", (0, 0), 24 if rocket else 16, [poly_collider([(rear_x + 0.1, axle + 0.05), (peg[0] + 0.1, peg[1] - 0.03),
                                                                 (grip[0] - 0.25, seat_y - 0.05), (rear_x, seat_y - 0.02)])],
           frame_shapes)
    b.part("seat", (pelvis[0] - 0.05, seat_y), 4, [box_collider((0.55, 0.07))],
           [poly([(-0.3, -0.035), (0.27, -0.035), (0.3, 0.02), (0.18, 0.045), (-0.28, 0.04)], dark, 3, outline=0.03)],
           joint_to="frame", break_force=1.6e7)
    if tank:
        b.part("tank", (grip[0] - 0.28, seat_y + 0.1), 5, [box_collider((0.3, 0.16))],
               [poly([(-0.17, -0.08), (0.17, -0.08), (0.14, 0.07), (-0.12, 0.1)], accent, 4, outline=0.03)],
               joint_to="frame", break_force=1.55e7)
    fork_top = (grip[0] - 0.04, grip[1] - 0.05)
    fork_len = math.hypot(front_x - fork_top[0], fork_top[1] - axle)
    fork_ang = math.degrees(math.atan2(fork_top[0] - front_x, fork_top[1] - axle))
    fork_mid = ((front_x + fork_top[0]) / 2, (axle + fork_top[1]) / 2)
    top_local = D.rot((0, fork_len / 2), -fork_ang)  # the headlight hangs below the fork's top
    b.part("fork", fork_mid, 5, [box_collider((0.07, fork_len * 0.8))],
           [rect((0.07, fork_len), "#B9C0CC", 0, rot=-fork_ang),
            poly([(top_local[0] + 0.02 + 0.07 * math.cos(a * math.pi / 6), top_local[1] - 0.08 + 0.07 * math.sin(a * math.pi / 6))
                  for a in range(12)], "#FFE27A", 6, outline=0.025)], joint_to="frame",
           anchor=D.rot((0, fork_len * 0.3), -fork_ang), break_force=1.6e7)
    b.part("bars", grip, 3, [box_collider((0.62, 0.06), (0.27, 0))],
           [rect((0.64, 0.05), "#3B3F48", 5, offset=(0.27, 0)), rect((0.12, 0.08), "#1F2026", 6),
            rect((0.12, 0.08), "#1F2026", 6, offset=(0.54, 0))], joint_to="fork", break_force=1.52e7)
    if fairing:
        b.part("fairing", (front_x - 0.25, grip[1] - 0.18), 3, [box_collider((0.3, 0.3))],
               [poly([(-0.2, -0.2), (0.18, -0.12), (0.22, 0.12), (0.0, 0.25), (-0.15, 0.05)], accent, 7, outline=0.03),
                poly([(0.0, 0.2), (0.16, 0.1), (0.1, 0.3)], "#A9D8F5", 8, outline=0.02)],
               joint_to="fork", break_force=1.5e7)
    b.part("mudguard", (rear_x + 0.05, axle + wheel_r + 0.06), 2.5, [box_collider((wheel_r * 1.6, 0.05))],
           [poly([(-wheel_r, -0.05), (-wheel_r * 0.5, 0.03), (wheel_r * 0.9, 0.03), (wheel_r * 0.9, -0.01)], main, 2,
                 outline=0.03)], joint_to="frame", break_force=1.48e7)
    footrest(b, h, "frame", width=0.3)
    b.wheel("wheel back", (rear_x, axle), wheel_r, 3 if engine else 1.5, "frame", 1.0, tyre="#25252B",
            rim="#D7DBE2", spokes=6, break_force=1.65e7)
    b.wheel("wheel front", (front_x, axle), wheel_r, 2.5 if engine else 1.2, "fork", 0.0, tyre="#25252B",
            rim="#D7DBE2", spokes=6, break_force=1.65e7)
    engine_id = b.engine_sound("engine sound", "Sounds/Vehicle/engine", 0.45, 0.8, 2.6) if engine else None
    move = move_force = move_audio = None
    if rocket:
        length, force = rocket
        rocket_part(b, "rocket", (rear_x + 0.1, seat_y - 0.15), length, 0.16, "#E9E9EE", accent, "frame")
        move, move_force = "frame", force
        move_audio = b.engine_sound("rocket sound", "Sounds/Vehicle/rocket", 0.6, 0.7, 1.8)
    t = b.template(price, wheeled_fields(engine=engine_id, add_holders=holders, pose_strength=1.2, move=move,
                                         move_force=move_force, move_audio=move_audio),
                   top_speed=top_speed, push="frame", accel=accel, push_speed=push_speed)
    return t, [("1 Riding", pose)]


def footrest(b, holders, joint_to, color="#4A4E58", width=0.34, mass=2.5, name="footrest"):
    """A rest under the doll's feet, so the feet grip it rather than a wheel."""
    fx = (holders["footL"][0] + holders["footR"][0]) / 2
    fy = min(holders["footL"][1], holders["footR"][1]) - 0.05
    b.part(name, (fx, fy), mass, [box_collider((width, 0.05))], [rect((width, 0.05), color, 5, outline=0.025)],
           joint_to=joint_to, break_force=1.52e7)


def rocket_part(b, name, pos, length, radius, body, accent, joint_to):
    """A rocket tube lying along x with its nozzle at the back and its flame."""
    half = length / 2
    b.part(name, pos, 6, [box_collider((length, radius * 2))],
           [rect((length, radius * 2), body, 6, outline=0.03),
            poly([(half, -radius), (half + radius * 1.8, 0), (half, radius)], accent, 6, outline=0.03),
            rect((0.08, radius * 2), accent, 7, offset=(-half + 0.15, 0)),
            poly([(-half, -radius * 0.7), (-half - 0.12, -radius), (-half - 0.12, radius), (-half, radius * 0.7)],
                 "#4A4E58", 6, outline=0.03)],
           joint_to=joint_to, break_force=1.62e7,
           decos=[("flame", (-half - 0.2, 0), [poly([(0.08, -radius * 0.8), (-0.35, 0), (0.08, radius * 0.8)],
                                                    "#FFB347", 5, outline=0.0, shade="#FF6A2B")])])


def car(name, price, colors, wheel_r, base, body_h, pose0, top_speed, mass, rocket=None, accel=5.0,
        style="jeep", wheels=2, spare=False, wheel_break=1.65e7, push_speed=PUSH_SPEED, holders=-45, center=None,
        rear_break=None):
    """A jeep, a sports car, a truck or a rocket car: body, cabin, bumpers and wheels. The
    rider lets go at the doll's own holder strength plus `holders`: the weaker the grip, the
    more surely a crash throws the rider clear rather than into the wreck.

    `center` puts the body's centre of mass low and back, as a ballast in the floor would:
    a car creeping off the top of a flight of stairs then drops its front wheels and rolls
    down on them rather than tipping nose first onto its rider. The ballast loads the rear
    wheel, whose hinge holds `rear_break` instead of `wheel_break`."""
    b = Builder(name)
    b.crash_sound()
    main, dark, accent = colors
    axle = wheel_r + 0.005
    floor_y = axle + 0.12
    _, h0 = pose_for(pose0["root"], pose0["angles"], (0, 0))
    seat_x = -0.2 if style != "truck" else -0.5
    feet = min(h0["footL"][1], h0["footR"][1])
    pelvis = (seat_x - h0["spine1"][0], floor_y + 0.12 + 0.05 - feet)
    seat_y = pelvis[1] + h0["spine1"][1] - 0.06
    pose, h = pose_for(pose0["root"], pose0["angles"], pelvis)
    rear_x, front_x = -base / 2, base / 2
    over = wheel_r + 0.25
    top = floor_y + body_h
    if style == "sport":
        shell = [(rear_x - over, floor_y), (front_x + over, floor_y), (front_x + over, floor_y + 0.12),
                 (front_x - 0.1, top), (pelvis[0] + 0.35, top + 0.02), (pelvis[0] - 0.35, top + 0.03),
                 (rear_x - over, top + 0.04)]
    elif style == "truck":
        shell = [(rear_x - over, floor_y), (front_x + over, floor_y), (front_x + over, top),
                 (front_x - 0.5, top), (front_x - 0.5, floor_y + 0.15), (rear_x - over, floor_y + 0.15)]
    else:
        shell = [(rear_x - over, floor_y), (front_x + over, floor_y), (front_x + over, top - 0.05),
                 (front_x - 0.05, top), (pelvis[0] + 0.25, top), (pelvis[0] - 0.2, top - 0.02),
                 (rear_x - over, top)]
    body_colliders = [box_collider((base + 2 * over, 0.12), (0, floor_y + 0.06))]
    if style == "truck":
        body_colliders.append(box_collider((0.5, body_h), (front_x + over - 0.25, floor_y + body_h / 2)))
    b.part("body", (0, 0), mass, body_colliders,
           [poly(shell, main, 1, outline=0.04)], center=center,
           decos=[("stripe", (0, floor_y + 0.09), [rect((base + 2 * over - 0.1, 0.05), accent, 2, outline=0.0)]),
                  ("light", (front_x + over - 0.05, top - 0.1 if style != "sport" else floor_y + 0.08),
                   [rect((0.08, 0.07), "#FFE27A", 3, outline=0.02)]),
                  ("tail light", (rear_x - over + 0.04, floor_y + 0.1), [rect((0.06, 0.06), "#E0463C", 3, outline=0.02)])])
    b.part("seat", (pelvis[0] - 0.05, seat_y), 5, [box_collider((0.45, 0.1))],
           [rect((0.45, 0.1), dark, 3, outline=0.03), rect((0.1, 0.45), dark, 3, offset=(-0.22, 0.22), rot=-8),
            rect((0.3, seat_y - floor_y - 0.1), "#3B3F48", 2, offset=(0, -(seat_y - floor_y) / 2))],
           joint_to="body", anchor=(0, -0.08), break_force=1.6e7)
    footrest(b, h, "body", color=dark, width=0.36, name="pedals")
    # The door: drawn in front of the rider, so the legs sit inside the car.
    door_top = pelvis[1] - 0.02
    door_left, door_right = pelvis[0] - 0.3, max(h["footR"][0], h["footL"][0]) + 0.12
    b.part("door", ((door_left + door_right) / 2, (floor_y + door_top) / 2), 4,
           [box_collider((door_right - door_left, 0.08), (0, (door_top - floor_y) / 2 - 0.04))],
           [poly([(door_left - (door_left + door_right) / 2, -(door_top - floor_y) / 2),
                  (door_right - (door_left + door_right) / 2, -(door_top - floor_y) / 2),
                  (door_right - (door_left + door_right) / 2 - 0.08, (door_top - floor_y) / 2),
                  (door_left - (door_left + door_right) / 2, (door_top - floor_y) / 2)], main, 14, outline=0.035),
            rect((0.14, 0.04), "#C9CDD6", 15, offset=(0.0, (door_top - floor_y) / 2 - 0.1))],
           joint_to="body", break_force=1.52e7)
    grip = h["armLL"]
    b.part("wheel column", (grip[0] + 0.05, (grip[1] + floor_y) / 2), 3, [box_collider((0.05, grip[1] - floor_y - 0.1))],
           [rect((0.05, grip[1] - floor_y), "#3B3F48", 4, rot=-20),
            rect((0.05, 0.3), "#1F2026", 5, offset=(-0.02, (grip[1] - floor_y) / 2 - 0.02), rot=-20)],
           joint_to="body", anchor=(0, -(grip[1] - floor_y) / 2 + 0.05), break_force=1.5e7)
    if style == "jeep":
        b.part("roll bar", (pelvis[0] - 0.35, top + 0.35), 4, [box_collider((0.07, 0.7))],
               [rect((0.07, 0.72), "#2B2F38", 6, rot=10), rect((0.5, 0.07), "#2B2F38", 6, offset=(0.25, 0.33))],
               joint_to="body", anchor=(0, -0.35), break_force=1.55e7)
        b.part("windscreen", (front_x - 0.15, top + 0.22), 3, [box_collider((0.06, 0.45))],
               [rect((0.06, 0.48), "#A9D8F5", 6, rot=-15, outline=0.03)], joint_to="body", anchor=(0, -0.22),
               break_force=1.5e7)
        b.part("bumper", (front_x + over + 0.05, floor_y + 0.05), 5, [box_collider((0.12, 0.18))],
               [rect((0.12, 0.18), "#2B2F38", 2, outline=0.03)], joint_to="body", break_force=1.55e7)
    if style == "sport":
        b.part("spoiler", (rear_x - over + 0.15, top + 0.15), 3, [box_collider((0.35, 0.05), (0, 0.08))],
               [rect((0.38, 0.06), dark, 4, offset=(0, 0.08)), rect((0.05, 0.12), dark, 4)],
               joint_to="body", anchor=(0, -0.05), break_force=1.5e7)
        b.part("windscreen", (pelvis[0] + 0.55, top + 0.12), 3, [box_collider((0.05, 0.3))],
               [rect((0.05, 0.32), "#A9D8F5", 7, rot=-55, outline=0.03)], joint_to="body", anchor=(0, -0.12),
               break_force=1.5e7)
    if style == "truck":
        b.part("cab roof", (front_x + over - 0.3, top + 0.45), 4, [box_collider((0.6, 0.08))],
               [rect((0.62, 0.09), main, 3, outline=0.035)], joint_to="body", break_force=1.55e7)
        b.part("cab pillar", (front_x + over - 0.05, top + 0.22), 4, [box_collider((0.08, 0.45))],
               [rect((0.08, 0.47), main, 3, outline=0.035), rect((0.04, 0.35), "#A9D8F5", 4, offset=(-0.06, 0))],
               joint_to="body", anchor=(0, -0.22), break_force=1.55e7)
        b.part("crate", (rear_x - 0.1, floor_y + 0.32), 6, [box_collider((0.6, 0.5))],
               [rect((0.6, 0.5), "#C79A5A", 2, outline=0.035), rect((0.58, 0.06), "#9C7440", 3),
                rect((0.06, 0.48), "#9C7440", 3)], joint_to="body", anchor=(0, -0.25), break_force=1.5e7)
        b.part("side board", (rear_x - over + 0.05, floor_y + 0.22), 3, [box_collider((0.06, 0.3))],
               [rect((0.06, 0.3), accent, 3, outline=0.03)], joint_to="body", anchor=(0, -0.12), break_force=1.5e7)
    if spare:
        b.part("spare wheel", (rear_x - over - 0.08, floor_y + 0.25), 5, [box_collider((0.12, wheel_r * 1.6))],
               [circle(wheel_r * 0.8, "#25252B", 0), circle(wheel_r * 0.45, "#C9CDD6", 1, outline=0.02)],
               joint_to="body", break_force=1.5e7)
    xs = [rear_x, front_x] if wheels == 2 else [rear_x - 0.2, rear_x + 0.7, front_x - 0.45, front_x + 0.45]
    for i, x in enumerate(xs):
        b.wheel("wheel %d" % i, (x, axle), wheel_r, mass * 0.08, "body", 1.0 if i != len(xs) - 1 or wheels == 2 else 0.5,
                tyre="#25252B", rim="#D7DBE2" if style != "jeep" else "#E2B33C", spokes=5,
                break_force=rear_break if rear_break and i == 0 else wheel_break)
    engine_id = b.engine_sound("engine sound", "Sounds/Vehicle/engine", 0.5, 0.7 if style == "truck" else 0.9,
                               2.2 if style == "truck" else 3.0)
    move = move_force = move_audio = None
    if rocket:
        length, force = rocket
        rocket_part(b, "rocket", (rear_x - 0.1, top + 0.2), length, 0.18, "#E9E9EE", accent, "body")
        move, move_force = "body", force
        move_audio = b.engine_sound("rocket sound", "Sounds/Vehicle/rocket", 0.6, 0.7, 1.8)
    t = b.template(price, wheeled_fields(engine=engine_id, add_holders=holders, pose_strength=1.3, move=move,
                                         move_force=move_force, move_audio=move_audio),
                   top_speed=top_speed, push="body", accel=accel, push_speed=push_speed)
    return t, [("1 Driving", pose)]


def fitball():
    b = Builder("Fitball")
    b.crash_sound()
    r = 0.42
    pose0 = BALL
    _, h0 = pose_for(pose0["root"], pose0["angles"], (0, 0))
    pelvis = (-h0["spine1"][0], 2 * r + 0.02 - h0["spine1"][1])
    pose, h = pose_for(pose0["root"], pose0["angles"], pelvis)
    # A hopper ball slides and bounces rather than rolls, so the rider stays on top.
    ball = b.part("ball", (0, r + 0.005), 6, [{"type": "CircleCollider", "fields": {"Radius": r, "Friction": 0.05,
                                                                                 "Bounciness": 0.6}}],
                  [circle(r, "#F0643C", 0, outline=0.04, shade="#C9442A"),
                   poly([(-r * 0.7, r * 0.2), (-r * 0.2, r * 0.65), (-r * 0.45, r * 0.35)], "#FFB199", 1, outline=0.0)],
                  angular_drag=8)
    ball["components"][0]["fields"]["MaxAngularVelocity"] = 4
    for side, holder in (("left", "armLL"), ("right", "armRL")):
        hx, hy = h[holder]
        b.part("horn " + side, (hx, hy - 0.04), 4, [box_collider((0.1, 0.1))],
               [poly([(-0.05, -0.06), (0.05, -0.06), (0.06, 0.04), (0.0, 0.08), (-0.06, 0.04)], "#F0643C", 1,
                     outline=0.03)], joint_to="ball", break_force=0.6e7)
        # A stalk from the ball to the horn, drawn on the horn.
    # The holders let go before a held foot or hand tears off, and the hop is gentle enough
    # for them to lift the rider with the ball.
    t = b.template(6500, {"_speed": 0, "_maxTorque": 0, "_addDollHoldersBreakForce": 55, "_dollPoseStrength": 1.0,
                          "_crashParticleName": "Crash", "_pushBody": {"ref": b.bodies["ball"]},
                          "_pushBodyForce": [round(120 * (b.mass + 20)), round(90 * (b.mass + 20))]})
    return t, [("1 Bouncing", pose)]


def rocket():
    b = Builder("Rocket")
    b.crash_sound()
    length, radius = 2.4, 0.26
    y = 0.95  # on its tail fin and a front skid, so the rider's feet clear the floor
    pose0 = RIDE
    _, h0 = pose_for(pose0["root"], pose0["angles"], (0, 0))
    pelvis = (-0.2 - h0["spine1"][0], y + radius + 0.03 - h0["spine1"][1])
    pose, h = pose_for(pose0["root"], pose0["angles"], pelvis)
    half = length / 2
    # It stands on its tail fin and a front skid, both of the tube itself: a landing's
    # load goes into the tube, never through a joint.
    ground = -y  # the floor in the tube's own space
    fin = [(-half + 0.45, -radius), (-half, ground + 0.005), (-half - 0.15, ground + 0.005), (-half, -radius)]
    fin_high = [(-half + 0.45, radius), (-half, radius + 0.3), (-half - 0.15, radius + 0.3), (-half, radius)]
    skid_x = half - 0.45
    strut_h = y - radius - 0.06
    b.part("tube", (0, y), 50,
           [box_collider((length, radius * 2), friction=0.05), poly_collider(list(reversed(fin)), ROCKET_SKID),
            box_collider((0.05, strut_h), (skid_x, -radius - strut_h / 2)),
            box_collider((0.4, 0.05), (skid_x + 0.05, ground + 0.03), friction=ROCKET_SKID)],
           [poly(fin, "#D6413A", 0, outline=0.035),
            rect((0.05, strut_h + 0.02), "#6B6F7A", 0, offset=(skid_x, -radius - strut_h / 2)),
            rect((0.45, 0.05), "#3B3F48", 1, offset=(skid_x + 0.05, ground + 0.03)),
            rect((length, radius * 2), "#EDEFF3", 1, outline=0.04, shade="#C4CAD3"),
            rect((0.14, radius * 2), "#D6413A", 2, offset=(-0.3, 0)), rect((0.14, radius * 2), "#D6413A", 2, offset=(0.4, 0)),
            circle(0.09, "#7FC4EE", 3, outline=0.025)],
           decos=[("flame", (-half - 0.35, 0), [poly([(0.25, -radius * 0.75), (-0.45, 0), (0.25, radius * 0.75)],
                                                     "#FFB347", 0, outline=0.0, shade="#FF6A2B")])])
    b.part("nose", (half + 0.25, y), 5, [poly_collider([(-0.25, -radius), (0.35, 0), (-0.25, radius)], 0.05)],
           [poly([(-0.25, -radius), (0.35, 0), (-0.25, radius)], "#D6413A", 1, outline=0.04)],
           joint_to="tube", break_force=1.6e7)
    b.part("nozzle", (-half - 0.08, y), 4, [box_collider((0.16, radius * 1.6))],
           [poly([(0.08, -radius * 0.7), (-0.08, -radius * 0.9), (-0.08, radius * 0.9), (0.08, radius * 0.7)],
                 "#4A4E58", 1, outline=0.035)], joint_to="tube", break_force=1.6e7)
    b.part("fin high", (0, y), 3, [poly_collider(fin_high, 0.05)], [poly(fin_high, "#D6413A", 0, outline=0.035)],
           joint_to="tube", break_force=1.55e7)
    b.part("saddle", (pelvis[0] - 0.05, y + radius + 0.02), 1.5, [box_collider((0.5, 0.05))],
           [rect((0.5, 0.06), "#5A3B22", 4, outline=0.03)], joint_to="tube", break_force=1.6e7)
    grip = h["armLL"]
    b.part("handle", (grip[0], (grip[1] + y + radius) / 2), 1, [box_collider((0.05, grip[1] - y - radius))],
           [rect((0.05, grip[1] - y - radius + 0.02), "#6B6F7A", 4), rect((0.6, 0.05), "#3B3F48", 5,
                                                                          offset=(0.27, (grip[1] - y - radius) / 2))],
           joint_to="tube", anchor=(0, -(grip[1] - y - radius) / 2), break_force=1.5e7)
    b.part("footrest", (((h["footL"][0] + h["footR"][0]) / 2), min(h["footL"][1], h["footR"][1]) - 0.04), 0.8,
           [box_collider((0.35, 0.05))], [rect((0.35, 0.05), "#6B6F7A", 2)], joint_to="tube",
           break_force=1.5e7)
    move_audio = b.engine_sound("rocket sound", "Sounds/Vehicle/rocket", 0.7, 0.7, 1.8)
    t = b.template(23000, {"_speed": 0, "_maxTorque": 0, "_addDollHoldersBreakForce": -40, "_dollPoseStrength": 1.3,
                           "_crashParticleName": "Crash", "_pushBody": {"ref": b.bodies["tube"]},
                           "_pushBodyForce": [round(PUSH_SPEED / 0.077 * (b.mass + 20)), 0], "_moveBody": {"ref": b.bodies["tube"]},
                           "_moveBodyForce": [round(0.8 * 50 * 9.81), 0], "_moveBodyAudio": {"ref": move_audio}})
    return t, [("1 Riding", pose)]


def none_vehicle():
    return {"object": {"name": "None", "components": [{"type": "Vehicle", "fields": {"_price": 0}}]}}, []


def vehicles():
    moped_colors = ("#4CB8A8", "#2F3640", "#F2C14E")
    bike_colors = ("#C23B3B", "#1C1E24", "#D6413A")
    sportbike_colors = ("#2F6FE4", "#1C1E24", "#F2F2F2")
    rocketbike_colors = ("#7A4FD1", "#1C1E24", "#F2A33A")
    return [
        none_vehicle(),
        shop_cart(),
        chair(),
        scooter(),
        bed(),
        skate("Skate", 2000, 0.95, 0.06, "#E85D4A", "#2B2B30", SKATE, 16, 4.0),
        skate("Big Skate", 2800, 1.3, 0.08, "#3D7BD9", "#2B2B30", SKATE, 18, 2.5),
        two_wheeler("Moped", 3800, moped_colors, 0.22, 1.25, 0.78, RIDE, 18, True, tank=False, push_speed=4, holders=-60),
        two_wheeler("Bike", 5000, bike_colors, 0.3, 1.45, 0.92, RIDE, 24, True),
        fitball(),
        car("Jeep", 8500, ("#5E8C3A", "#2B2F38", "#D9C35A"), 0.34, 1.9, 0.42, DRIVE, 22, 30, spare=True, wheel_break=1.7e7, holders=-55),
        two_wheeler("Sportbike", 11000, sportbike_colors, 0.3, 1.5, 0.9, CROUCH_RIDE, 30, True,
                    fairing=True),
        car("Sportcar", 14000, ("#E23B30", "#2B2F38", "#F5F5F5"), 0.3, 2.1, 0.28, DRIVE, 32, 30, style="sport"),
        car("Truck", 18000, ("#F2A33A", "#2B2F38", "#3A6FB0"), 0.4, 2.4, 0.9, DRIVE, 20, 35, style="truck",
            wheels=3, wheel_break=1.78e7, holders=-30, center=(-0.5, 0.0), rear_break=1.9e7),
        rocket(),
        car("Rocketcar", 29000, ("#3A3F9E", "#1C1E24", "#F2C14E"), 0.3, 2.0, 0.3, DRIVE, 30, 32, style="sport",
            rocket=(1.2, 0.8 * 32 * 9.81), wheel_break=1.76e7, center=(-0.6, 0.05), rear_break=2.0e7),
        two_wheeler("Rocketbike", 36000, rocketbike_colors, 0.3, 1.5, 0.9, CROUCH_RIDE, 30, True,
                    fairing=True, rocket=(1.0, 0.8 * 24 * 9.81), holders=-45),
    ]


def check(template, poses):
    """Warns where a holder would grip a wheel or the doll would touch the floor."""
    name = template["object"]["name"]
    wheels = []
    for child in template["object"].get("children", []):
        for c in child["components"]:
            if c["type"] == "VehicleWheel":
                r = next(x["fields"]["Radius"] for x in child["components"] if x["type"] == "CircleCollider")
                wheels.append((child["name"], child["position"][0], child["position"][1], r))
    for pose_name, pose in poses:
        parts = {p["name"]: p for p in pose["parts"]}
        world = {n: ((p["position"][0], p["position"][1]), p["angle"]) for n, p in parts.items()}
        low = D.lowest_point(world)
        if low < 0.05:
            print("%s/%s: the doll reaches down to %.2f" % (name, pose_name, low))
        for holder, local in HOLDERS.items():
            (x, y), ang = world[holder]
            r = D.rot(local, ang)
            hx, hy = x + r[0], y + r[1]
            for wn, wx, wy, wr in wheels:
                d = math.hypot(hx - wx, hy - wy) - wr
                if d < 0.2:
                    print("%s/%s: holder %s is %.2f from %s" % (name, pose_name, holder, d, wn))


def main(assets):
    for template, poses in vehicles():
        check(template, poses)
        name = template["object"]["name"]
        write_json(os.path.join(assets, "Vehicles", name + ".template.json"), template)
        for pose_name, pose in poses:
            write_json(os.path.join(assets, "Poses", name, pose_name + ".pose.json"), pose)


if __name__ == "__main__":
    main(args.assets_folder(os.path.join(HERE, "..", "..", "..", "assets")))
