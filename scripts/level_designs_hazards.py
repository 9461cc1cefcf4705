"""Level designs with the hazards and the doors: spikes, spin saws, the spring, toilets, rolling
rocks, locked doors with their keys on ropes, girls tied to chairs, portals, the fire and freeze
guns and the laser duck with its mirror. Each kind of the girl's side is a function of the combined
levels' parts (see make_levels.SIDES); the designs are combined levels of those sides with the
locks, the gas, an exit door or a second girl for the goal, an anvil for the lava and the other
opponents, and a level of their own. Imported by make_levels.all_designs()."""
import math

import make_levels as ml
from make_levels import EDGE, FACING_LEFT, FEET, GATE_X, WALL, block, floor, obj, pin, wall


def hazard(template, name, pos, components=None, **extra):
    o = obj(name, (pos[0], pos[1]), template="Templates/Hazards/" + template, **extra)
    if components:
        o["components"] = components
    return o


def opponent(kind, x, y, name="Opponent"):
    return obj(name, (x, y), template="Templates/Characters/" + kind)


def tied_girl(x, top, name="Girl"):
    """A girl tied to a chair on the floor at `top`: the hero's touch frees her."""
    ident = name.lower().replace(" ", "_")
    return obj("Chair", (x, top + 0.95), [{"type": "ChairItem", "girl": ident}], template="Templates/Hazards/Chair",
               children=[obj(name, (0, 0.05), [{"type": "Human", "tieState": "CHAIR_TIED"}],
                             template="Templates/Characters/Girl", id=ident)])


def tube(x, top, name="Tube"):
    """The two short walls of a drop tube over x, hanging from the roof."""
    return [wall(name + " L", x - 0.8, top + 4.45, top + 8.2, thick=0.3),
            wall(name + " R", x + 0.8, top + 4.45, top + 8.2, thick=0.3)]


def goal(p, x, y, tied=False):
    """What the hero is after at (x, on the floor at y): the girl (tied to a chair if `tied`), or
    with the layout's goal "exit" the exit door, or with "two" the girl and a second one behind
    the hero."""
    if p.goal == "exit":
        p.objs.append(hazard("ExitDoor", "Exit Door", (min(x, 3.4), y + 1.0)))
        return
    p.chars.append(tied_girl(x, y) if tied else ml.girl(x, y))
    if p.goal == "two":
        # He turns at the gate and wins her over; the other one waits for him.
        p.chars.append(ml.girl(-3.95, p.top, "Girl A"))
        p.hero_x = -2.9


def lava_tank(p, x0=2.1, count=18, height=4.6):
    """Lava (or with the layout's decoy "anvil" an anvil) over the girl's end, whose floor
    (`height` over the floor) must stay in: the usual wrong pull."""
    top = p.top
    if p.decoy == "anvil":
        p.objs += [ml.tank(x0, top + height), hazard("Anvil", "Anvil", (3.4, top + height + 0.6))]
        p.pins.append(ml.tank_pin("Anvil Pin", x0, top + height, template="Pin", full=True))
        p.lose.append(p.win[:-1] + ["Anvil Pin"] + p.win[-1:])
        return
    p.objs += [ml.tank(x0, top + height), ml.spawner("Lava Pipe", (3.2, top + 6.8), "LAVA", count)]
    p.pins.append(ml.tank_pin("Lava Pin", x0, top + height, template="Pin"))
    # Just before the last pull, so that whatever locks the tank's floor is out of its way.
    p.lose.append(p.win[:-1] + ["Lava Pin"] + p.win[-1:])


def ramp(name, p0, p1, thick=0.3):
    """A sloping block whose top surface runs from p0 to p1."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length  # the upward normal when p0 is left of p1
    o = block(name, ((p0[0] + p1[0]) / 2 - nx * thick / 2, (p0[1] + p1[1]) / 2 - ny * thick / 2),
              (length, thick))
    o["rotation"] = round(math.degrees(math.atan2(dy, dx)), 3)
    return o


# ---- levels of their own ------------------------------------------------------------------------------

def l_saw():
    """The hero walks a shelf over two hatches: one drops him to the girl, one onto a saw."""
    shelf, low = 1.5, -3.0
    objs = [floor("Shelf L", -EDGE, -3.6, shelf), floor("Shelf M", -1.2, 1.2, shelf),
            floor("Shelf R", 3.6, EDGE, shelf), *ml.ground(low),
            ml.wall("Divider", 0, low, shelf - WALL),
            hazard("SpinSaw", "Saw", (-2.4, low + 0.45))]
    pins = [pin("Left Hatch", (-2.4, shelf - 0.15), False, -2.8),
            pin("Right Hatch", (2.4, shelf - 0.15), False, 2.8)]
    return (ml.level(objs, [ml.hero(0.0, shelf), ml.girl(3.0, low)], pins),
            ["Right Hatch"], [["Left Hatch"], []])


l_saw.story = "saw"


# ---- the girl's side, by kind ------------------------------------------------------------------------

def side_spikes(p):
    """Floor spikes between the gate and the girl; the bomb over them blows them away first."""
    top, x = p.top, 1.3
    p.objs += [hazard("Spikes", "Spikes", (x, top + 0.1)), *tube(x, top, "Bomb Wall"),
               hazard("Bomb", "Bomb", (x, top + 5.3))]
    p.pins.append(pin("Bomb Pin", (x, top + 4.6), False, 2.0, template="PinShort"))
    goal(p, 3.4, top)
    p.lose.append(list(p.win))
    p.win = ["Bomb Pin"] + p.win


def side_saw(p):
    """The girl waits beyond a trapdoor over a pit with a saw in it: the trapdoor must stay."""
    top = p.top
    p.holes.append((1.2, 3.7))
    # The saw's rail is 2 long: deep enough a pit keeps its blade under the trapdoor.
    p.objs += [floor("Pit Floor", 1.2, 3.7, top - 3.4), hazard("SpinSaw", "Saw", (2.45, top - 3.4 + 0.45))]
    p.pins.append(pin("Trapdoor", (2.45, top - 0.15), False, 2.6))
    goal(p, 3.9, top)
    p.lose.append(["Trapdoor"] + p.win)


def side_toilet(p):
    """A toilet in the way flushes the first one in: drop the opponent into it first."""
    top, x = p.top, 1.2
    p.drop_shelf_m = True
    p.objs += [floor("Cell Floor", GATE_X + 0.35, x - 0.9, top + 2.9),
               wall("Cell Wall", x + 1.05, top + 2.75, top + 4.6, thick=0.3),
               hazard("Toilet", "Toilet", (x, top + 0.5))]
    p.pins.append(pin("Hatch", (x, top + 2.75), False, 2.0, template="PinShort"))
    p.chars.append(opponent(p.foe or "BullyGuy", x, top + 2.9 + FEET))
    goal(p, 3.4, top)
    p.lose.append(list(p.win))
    p.win = ["Hatch"] + p.win


def side_portal(p):
    """The way on is a portal up to the girl's shelf; lava waits over her."""
    top = p.top
    p.drop_shelf_m = True
    shelf = top + 2.9
    p.objs += [floor("Upper Shelf", GATE_X + 0.35, EDGE, shelf),
               wall("Step", 1.6, top, top + 1.0, thick=0.5),
               obj("Portals", (0, 0), [{"type": "PortalLinker", "portalA": "pa", "portalB": "pb"}], children=[
                   hazard("PortalA", "Portal A", (0.4, top + 0.85), id="pa"),
                   hazard("PortalB", "Portal B", (1.4, shelf + 0.85), id="pb")])]
    p.chars.append(ml.girl(3.4, shelf))
    lava_tank(p, count=14, height=5.0)


def side_key(p):
    """A locked door before the girl; its key hangs from a rope over the hero's way: cut it down
    for him to pick up. Lava waits over the girl."""
    top, x = p.top, 1.3
    key = hazard("DoorKey", "Door Key", (x, top + 2.5),
                 [{"type": "LockDoorKey", "_lockdoor": "lockdoor"},
                  {"type": "DistanceJoint2D", "id": "keyJoint", "connectedBody": "keyHookBody",
                   "maxDistanceOnly": True}], id="key")
    p.objs += [hazard("LockDoor", "Lock Door", (2.45, top + 1.1), [{"type": "LockDoor", "objKey": "key"}],
                      id="lockdoor"),
               key, *ml.hook_and_rope("Key Rope", (x, top + 8.2), "key", "keyJoint", hook="keyhook",
                                      body="keyHookBody"),
               ml.input_surface()]
    goal(p, 3.5, top, tied=True)
    p.lose.append(list(p.win))
    p.win = ["Key Rope"] + p.win
    lava_tank(p, x0=2.1, count=14)


def side_gun(p, kind="FireGun", foe="Prisoner"):
    """A gun at the girl's end faces the opponent behind a guard pin: pulled, the gun fires at the
    first one in its line, who must be the opponent and not the hero."""
    top = p.top
    p.objs += [floor("Guard Shelf", 1.65, EDGE, top + 2.9),
               hazard(kind, "Gun", (2.7, top + 0.62), rotation=FACING_LEFT)]
    p.pins.append(pin("Guard", (1.3, top + 1.3), True, 3.0))
    p.chars.append(opponent(p.foe or foe, 0.2, top + FEET))
    goal(p, 3.75, top)
    p.lose.append(list(p.win))
    p.win = ["Guard"] + p.win


def girl_up_the_portal(p, a_x, floor_top=None):
    """The girl's shelf high at the right, reached only through the portal at `a_x` on the floor
    (whose top is `floor_top`, the level's floor unless given)."""
    top = p.top
    shelf = top + 5.5
    p.objs += [floor("Upper Shelf", 2.1, EDGE, shelf), wall("Upper Wall", 2.1 - 0.15, shelf - 0.6, top + 8.2, 0.3),
               obj("Portals", (0, 0), [{"type": "PortalLinker", "portalA": "pa", "portalB": "pb"}], children=[
                   hazard("PortalA", "Portal A", (a_x, (top if floor_top is None else floor_top) + 0.85),
                          id="pa"),
                   hazard("PortalB", "Portal B", (2.75, shelf + 0.85), id="pb")])]
    p.chars.append(ml.girl(3.75, shelf))


def side_rock(p, foe="Prisoner"):
    """A rock waits at the top of a ramp; let go, it rolls down onto the opponent by the portal
    and on into the shaft at the end."""
    top = p.top
    p.drop_shelf_m = True
    p.holes.append((3.0, EDGE))
    p.objs += [ramp("Ramp", (0.8, top + 3.0), (2.2, top + 2.0)),
               hazard("RollingRock", "Rock", (1.2, top + 3.3))]
    p.pins.append(pin("Rock Pin", (1.6, top + 3.33), True, 1.9, template="PinShort"))
    p.chars.append(opponent(p.foe or foe, 2.6, top + FEET))
    girl_up_the_portal(p, 0.4)
    p.lose.append(list(p.win))
    p.win = ["Rock Pin"] + p.win


def side_spring(p):
    """A spring lies in the floor under a lid: bared, it throws the hero up onto the girl's shelf;
    left covered, he walks on under the shelf into the spikes."""
    top = p.top
    x = 0.3
    p.drop_shelf_m = True
    p.holes.append((x - 0.9, x + 0.9))
    p.objs += [floor("Spring Pit", x - 0.9, x + 0.9, top - 0.6),
               # Lying down, it pushes up whatever lands on it (it pushes away from the screen's
               # middle); strong enough to throw a figure onto the shelf.
               hazard("SpringWall", "Spring", (x, top - 0.45), [{"type": "BoucingWall", "boucingForce": 400}],
                      rotation=90),
               floor("Upper Shelf", 1.5, EDGE, top + 2.2),
               hazard("Spikes", "Spikes", (2.9, top + 0.1))]
    p.pins.append(pin("Spring Lid", (x, top - 0.15), False, 2.0, template="PinShort"))
    p.chars.append(ml.girl(3.6, top + 2.2))
    p.lose.append(list(p.win))
    p.win = ["Spring Lid"] + p.win


def side_laser(p, guarded=False):
    """The laser duck at the girl's end beams along the floor. The mirror slid down into the beam
    sends it back into the duck, which blows up; `guarded`: an opponent stands in the beam's way,
    kept alive by a shield pin until the beam may have him."""
    top = p.top
    eye_y = top + 0.87
    # The mirror slides along its up axis (up and to the left); its lower stop is in the beam.
    p.objs += [hazard("LaserDuck", "Duck", (3.0, top + 0.45), rotation=FACING_LEFT),
               obj("Mirror", (1.7 - 0.7071, eye_y + 0.7071), template="Templates/Pins/Mirror", rotation=45,
                   id="mirror")]
    p.chars.append(tied_girl(3.85, top) if not guarded else ml.girl(3.9, top))
    if guarded:
        p.objs.append(floor("Shield Shelf", 1.85, EDGE, top + 2.9))
        p.pins.append(pin("Shield", (2.15, top + 1.3), True, 3.0))
        p.chars.append(opponent(p.foe or "Prisoner", 0.2, top + FEET))
        p.lose += [["Mirror:down"] + p.win, ["Shield"] + p.win]
        p.win = ["Shield", "Mirror:down"] + p.win
    else:
        p.lose += [list(p.win), ["Mirror:up"] + p.win]
        p.win = ["Mirror:down"] + p.win


def main_parts():
    return {"spikes": side_spikes, "saw": side_saw, "toilet": side_toilet, "portal": side_portal,
            "key": side_key, "fire_gun": side_gun,
            "freeze_gun": lambda p: side_gun(p, "FreezeGun", "Solider"), "rock": side_rock,
            "spring": side_spring, "laser": side_laser, "laser_guard": lambda p: side_laser(p, True)}


ml.SIDES.update(main_parts())

STORY_OF_SIDE = {"spikes": "spikes", "saw": "saw", "toilet": "toilet", "portal": "portal", "key": "key",
                 "fire_gun": "gun", "freeze_gun": "gun", "laser": "laser", "laser_guard": "laser", "rock": "rock", "spring": "spring"}


def combos(*layouts):
    out = ml.combos(*layouts)
    for make, layout in zip(out, layouts):
        make.story = STORY_OF_SIDE[layout["side"]]
    return out


# Each side alone first (the level that teaches it), then with the locks, the gas under the hero
# and mirrored.
DESIGNS = [l_saw] + combos(
    dict(side="spikes"), dict(side="saw"), dict(side="toilet"), dict(side="portal"), dict(side="key"),
    dict(side="fire_gun"), dict(side="freeze_gun"), dict(side="rock"), dict(side="laser"),
    dict(side="laser_guard"), dict(side="spring"),
    dict(lock="bar", side="spikes", flip=True), dict(lock="chain", side="spikes", under="gas"),
    dict(lock="cave", side="spikes"),
    dict(lock="lift", side="saw"), dict(lock="chain", side="saw", under="gas", flip=True), dict(lock="bar", side="saw"),
    dict(lock="lift", side="toilet"), dict(lock="cave", side="toilet", flip=True),
    dict(lock="bar", side="toilet", under="gas"),
    dict(lock="bar", side="portal", flip=True), dict(lock="chain", side="portal", under="gas"),
    dict(lock="cave", side="portal"),
    dict(lock="bar", side="key"), dict(lock="cave", side="key", under="gas", flip=True), dict(lock="lift", side="key"),
    dict(lock="chain", side="fire_gun"), dict(lock="bar", side="fire_gun", under="gas", flip=True),
    dict(lock="lift", side="freeze_gun"), dict(lock="cave", side="freeze_gun", flip=True),
    dict(lock="bar", side="rock"), dict(lock="cave", side="rock", under="gas"), dict(lock="lift", side="rock", flip=True),
    dict(lock="bar", side="laser"), dict(lock="chain", side="laser", under="gas"),
    dict(lock="lift", side="laser_guard"), dict(lock="cave", side="laser_guard"),
    dict(lock="bar", side="spring"), dict(lock="lift", side="spring", under="gas", flip=True),
    dict(lock="cave", side="spring"),
    # With the exit door for the girl, a second girl behind the hero, or an anvil for the lava.
    dict(lock="bar", side="spikes", goal="exit"), dict(side="spikes", goal="two", under="gas"),
    dict(lock="lift", side="saw", goal="two"), dict(side="toilet", goal="exit", under="gas"),
    dict(lock="lift", side="toilet", goal="two"), dict(lock="cave", side="fire_gun", goal="two"),
    dict(lock="chain", side="freeze_gun", goal="two"), dict(lock="bar", side="key", decoy="anvil", flip=True),
    dict(lock="cave", side="key", goal="exit"), dict(lock="lift", side="portal", decoy="anvil"),
    # The other opponents in the toilet, before the guns, under the rock and in the beam.
    dict(side="toilet", foe="TopHatGuy"), dict(side="fire_gun", foe="FootballPlayer"),
    dict(side="rock", foe="MadScientist"), dict(lock="bar", side="freeze_gun", foe="TopHatGuy"),
    dict(lock="lift", side="toilet", foe="MadScientist"), dict(lock="cave", side="rock", foe="FootballPlayer"),
    dict(lock="bar", side="laser_guard", foe="MadScientist"), dict(lock="chain", side="fire_gun", foe="TopHatGuy"),
    dict(lock="lift", side="toilet", foe="FootballPlayer", goal="exit"))
