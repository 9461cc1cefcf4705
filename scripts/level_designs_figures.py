#!/usr/bin/env python3
"""Level designs with the animals (tiger, bear), the opponents that throw (football player, top-hat
suitor, mad scientist) and the chicks that walk their paths, built from the blocks of make_levels.py.

`DESIGNS` lists the designs (each returns (scene, winning order, losing orders) and carries its end
line's key in `.story`); `STORIES` holds those end lines in the eleven languages. Run from the
repository root,

    python3 scripts/level_designs_figures.py

writes every design as a draft, assets/Scenes/Drafts/Figures/<name>.json with <name>.orders.json
beside it, to be proven with `build/boltfall-level check --full Scenes/Drafts/Figures/<name>`. The
picture docs/images/levels_figures.png is `build/boltfall-level sheet` of the drafts in this order.

The screen grid is make_levels' one: x from -4.5 to 4.5, y from -8 to 8, one floor at `top`.
"""
import json
import os

import make_levels as ml
from gen_pin_assets import obj

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DRAFTS = os.path.join(ROOT, "assets", "Scenes", "Drafts", "Figures")

ANIMALS = ("Tiger", "Bear")
ANIMAL_FEET = 0.55  # an animal's origin above the floor it stands on (its feet box is 1.1 tall)
TOP = -2.0  # the top of the floor the figures stand on


# ---- building blocks --------------------------------------------------------------------------

def figure(kind, x, top, name=None, **fields):
    """An opponent or an animal standing on the floor whose top is at `top`. Both stand still
    unless given a `speed`: a figure that waits where it was put keeps the puzzle readable."""
    animal = kind in ANIMALS
    folder = "Hazards" if animal else "Characters"
    o = obj(name or kind, (x, top + (ANIMAL_FEET if animal else ml.FEET)), template="Templates/%s/%s" % (folder, kind))
    fields.setdefault("speed", 0)
    if fields.get("direction") is not None:
        fields["direction"] = list(fields["direction"])
    o["components"] = [dict({"type": kind}, **fields)]
    return o


def bomb_drop(name, x, top, height=5.3):
    """A bomb in a chute over x, held by a short pin: pulled, the bomb falls on whoever stands
    below and blows up."""
    walls = [ml.wall(name + " Wall L", x - 0.8, top + height - 0.85, top + height + 0.9, thick=0.3),
             ml.wall(name + " Wall R", x + 0.8, top + height - 0.85, top + height + 0.9, thick=0.3),
             obj(name, (x, top + height), template="Templates/Hazards/Bomb")]
    return walls, ml.pin(name + " Pin", (x, top + height - 0.7), False, 2.0, template="PinShort")


def find_node(o, name):
    """The first node called `name` in the tree under o (o itself included), or None."""
    if o.get("name") == name:
        return o
    for c in o.get("children", []):
        found = find_node(c, name)
        if found:
            return found
    return None


def chick(name, start, points, top, speed=0.6, loop=False, wait=True):
    """A chick walking its path (from `start` on the floor whose top is `top`, through `points`
    relative to it), pausing at the ends: life on the shelves that the figures never touch. The
    chick is drawn flat, from the side: the facing views undo the walker's turn on its view and
    mirror it instead, so that it never turns edge-on."""
    pid = name.lower().replace(" ", "_")
    start = (start[0], top + 0.42)
    path = obj("Path", start, [{"type": "MovingPath", "baseSpeed": speed, "isLoop": loop, "isWaitAtTheEnd": wait,
                                "waitTime": 1.2}], id=pid,
               children=[obj("Point %d" % (i + 1), p) for i, p in enumerate(points)])
    with open(os.path.join(ROOT, "assets", "Templates", "Hazards", "PathWalker.json")) as f:
        model = json.load(f)["children"][1]
    body = find_node(model, "Body")
    view = obj("View", (0, 0), [{"type": "Animator", "id": pid + "_anim", "controller": "Controllers/Hazards/Walker"}],
               [body], id=pid + "_view")
    display = obj("Chick", start, [{"type": "FacingViews", "content": pid + "_view"}], [view], id=pid + "_chick")
    return obj(name, (0, 0), [{"type": "CharacterMoving", "path": pid, "display": pid + "_chick",
                               "animator": pid + "_anim"}], [path, display])


# ---- the guarded level ----------------------------------------------------------------------
# One floor: the hero on the left, the gate at ml.GATE_X, a figure standing guard in the middle and
# the girl on the right. The figure dies by the bomb dropped on it or by the trapdoor it stands on
# (an elevator pin: pulled out it drops the figure into the void, pulled again it closes the floor
# for the hero). Around that come the parts of make_levels' combined levels: a lock on the gate,
# gas under the hero, lava over the girl, a second girl behind the hero.

GUARD_X = 0.9
STEP_X, STEP = 2.3, 1.8  # where the girl's floor begins, and how far below the hero's it lies


def guarded(kind, kill="bomb", lock="none", under="plain", side="plain", two=False, flip=False,
            chicks=(), cage=None):
    top = TOP
    holes = []
    objs = [ml.floor("Shelf L", -ml.EDGE, ml.GATE_X - 0.35, top + 2.9),
            ml.floor("Shelf M", ml.GATE_X + 0.35, -0.1, top + 2.9)]
    pins = ml.lock_parts(lock, top)
    win = ml.lock_order(lock)
    lose = [[]]
    chars = []
    if kill == "bomb":
        drop, drop_pin = bomb_drop("Bomb", GUARD_X, top)
        objs += drop
        pins.append(drop_pin)
        win = win + ["Bomb Pin"]
    else:
        holes.append((GUARD_X - 0.9, GUARD_X + 0.9))
        pins.append(ml.pin("Trapdoor", (GUARD_X, top - 0.15), False, 2.0, template="PinShort", IsElevator=True))
        win = win + ["Trapdoor", "Trapdoor"]
        lose.append(win[:-1] + ["Gate"])
    win = win + ["Gate"]
    lose.append(["Gate"])
    if cage:
        # A stronger figure in a cage over the guard: the cage's floor is a long bar that also
        # holds the gate down. Out, it drops the caged one onto the guard, who is bitten, or, when
        # the trapdoor is open, down through the hole after him.
        bar_y = top + 3.7
        objs += [ml.wall("Cage Wall L", GUARD_X - 1.0, bar_y + 0.4, bar_y + 1.9, thick=0.3),
                 ml.wall("Cage Wall R", GUARD_X + 1.0, bar_y + 0.4, bar_y + 1.9, thick=0.3)]
        pins.append(ml.pin("Cage Bar", (GUARD_X - 1.0, bar_y), False, 3.4, template="PinLong"))
        chars.append(figure(cage, GUARD_X, bar_y + 0.1, name="Caged " + cage, direction=(-1, 0)))
        win = ["Cage Bar"] + win
        lose.append(["Trapdoor", "Trapdoor", "Cage Bar", "Gate"])
    guard = figure(kind, GUARD_X, top, direction=(-1, 0))
    chars.append(guard)
    if under == "gas":
        holes.append((-ml.EDGE, -2.0))
        objs += [ml.floor("Tank Floor", -ml.EDGE, -2.0, -5.2),
                 ml.spawner("Gas Pipe", (-3.1, -4.9), "GAS", 18, (0, 20))]
        pins.append(ml.pin("Lid", (-3.2, top - 0.15), False, -2.6))
        lose.append(["Lid"])
    if side == "lava":
        objs += [ml.tank(2.6, top + 4.6), ml.spawner("Lava Pipe", (3.4, top + 6.8), "LAVA", 16)]
        pins.append(ml.tank_pin("Lava Pin", 2.6, top + 4.6, template="PinShort"))
        lose.append(["Lava Pin"] + win)
    # The girl waits a step down, below the guard's line of sight: nothing sees her until the
    # hero drops down to her.
    holes.append((STEP_X, ml.EDGE))
    objs.append(ml.floor("Low Floor", STEP_X, ml.EDGE, top - STEP, thick=top - STEP + 6.7))
    if two:
        chars += [ml.girl(2.9, top - STEP, "Girl A"), ml.girl(3.85, top - STEP, "Girl B")]
    else:
        chars.append(ml.girl(3.5, top - STEP))
    chars.insert(0, ml.hero(-3.3, top))
    objs = [*ml.ground(top, holes)] + objs + [chick("Chick %d" % (i + 1), c[0], c[1], c[2])
                                               for i, c in enumerate(chicks)]
    scene = ml.level(objs, chars, pins)
    if flip:
        scene = ml.mirrored(scene)
    return scene, win, lose


def design(name, story, doc, **layout):
    def make():
        return guarded(**layout)
    make.__name__ = name
    make.__doc__ = doc
    make.story = story
    return make


# A chick's walk: (start, points relative to it, the top of the floor it walks on). The roof is
# free in every layout.
ON_SHELF_L = ((-3.8, 0), [(1.5, 0)], TOP + 2.9)
ON_ROOF = ((-3.4, 0), [(2.6, 0)], 6.8)
ON_ROOF_R = ((0.8, 0), [(2.6, 0)], 6.8)

# In order of rising difficulty: each figure first on its own, then in combinations.
DESIGNS = [
    design("TigerBomb", "tiger", "A tiger guards the way to the girl; the bomb over it falls first.", kind="Tiger"),
    design("FootballBomb", "football", "A football player waits for the hero; the bomb gets him first.",
           kind="FootballPlayer", flip=True),
    design("ScientistBomb", "scientist", "A mad scientist with his poison under a bomb.", kind="MadScientist",
           chicks=[ON_ROOF_R]),
    design("BearTrapdoor", "bear", "A bear on a trapdoor: drop it, shut the floor again, then open the gate.",
           kind="Bear", kill="lift", chicks=[ON_SHELF_L]),
    design("TopHatTrapdoor", "tophat", "A suitor in a top hat stands on a trapdoor on the way to the girl.",
           kind="TopHatGuy", kill="lift", chicks=[ON_ROOF]),
    design("FootballTwoGirls", "football", "A football player on a trapdoor between the hero and two girls.",
           kind="FootballPlayer", kill="lift", two=True, flip=True),
    design("BearEatsTiger", "bear_tiger", "A bear on a trapdoor and a tiger caged over it on the bar that holds "
           "the gate: the bear takes the tiger, or the tiger follows the bear down the hole.",
           kind="Bear", kill="lift", cage="Tiger", chicks=[ON_ROOF]),
    design("TigerEatsScientist", "tiger_scientist", "A scientist on a trapdoor and a tiger caged over him on the "
           "bar that holds the gate.", kind="MadScientist", kill="lift", cage="Tiger", flip=True),
    design("TigerFootballTwoGirls", "tiger_opponent", "A football player on a trapdoor before two girls and a "
           "tiger caged over him.", kind="FootballPlayer", kill="lift", cage="Tiger", two=True, chicks=[ON_ROOF_R]),
    design("ScientistLiftTwoGirls", "scientist", "The scientist on a trapdoor, an elevator lock and two girls.",
           kind="MadScientist", kill="lift", lock="lift", two=True, flip=True),
    design("FootballGasLift", "football", "A football player under a bomb, an elevator lock and gas under the hero.",
           kind="FootballPlayer", lock="lift", under="gas", chicks=[ON_ROOF_R]),
    design("BearGasLava", "bear", "A bear on a trapdoor, gas under the hero and lava over the girl.",
           kind="Bear", kill="lift", under="gas", side="lava", flip=True, chicks=[ON_ROOF]),
    design("TopHatCaveTwoGirls", "tophat", "The suitor on a trapdoor before two girls, and a cave gate.",
           kind="TopHatGuy", kill="lift", lock="cave", two=True, flip=True, chicks=[ON_ROOF]),
    design("TigerLavaBar", "tiger", "A tiger on a trapdoor, a bar on the gate and lava over the girl.",
           kind="Tiger", kill="lift", lock="bar", side="lava", chicks=[ON_ROOF]),
    design("BearTopHatGas", "bear_opponent", "The suitor on a trapdoor, a bear caged over him and gas under the "
           "hero.", kind="TopHatGuy", kill="lift", cage="Bear", under="gas", flip=True, chicks=[ON_ROOF]),
    design("TopHatGasChain", "tophat", "The suitor under a bomb, gas under the hero and a chain of locks.",
           kind="TopHatGuy", lock="chain", under="gas", chicks=[ON_ROOF_R]),
]

STORIES = {
    "tiger": {
        "EN": "The tiger is gone, and the way is clear.",
        "AR": "رحل النمر، والطريق مفتوح.",
        "ZH": "老虎不见了，路通了。",
        "FR": "Le tigre n'est plus là, la voie est libre.",
        "DE": "Der Tiger ist weg, der Weg ist frei.",
        "JA": "トラはいなくなり、道が開けた。",
        "KO": "호랑이는 사라지고 길이 열렸어요.",
        "PT": "O tigre se foi, e o caminho está livre.",
        "RU": "Тигра больше нет, путь свободен.",
        "ES": "El tigre ya no está y el camino está libre.",
        "VI": "Con hổ đã biến mất, đường đã thông.",
    },
    "bear": {
        "EN": "Down went the bear, and the floor held for him.",
        "AR": "سقط الدب، وصمدت الأرض من أجله.",
        "ZH": "熊掉下去了，地板稳稳托住了他。",
        "FR": "L'ours est tombé, et le sol a tenu pour lui.",
        "DE": "Der Bär fiel hinab, und der Boden hielt für ihn.",
        "JA": "クマは落ちて、床は彼のために戻った。",
        "KO": "곰은 떨어지고, 바닥은 그를 위해 닫혔어요.",
        "PT": "O urso caiu, e o chão aguentou firme para ele.",
        "RU": "Медведь провалился, а пол выдержал героя.",
        "ES": "El oso cayó y el suelo aguantó para él.",
        "VI": "Con gấu rơi xuống, còn sàn vẫn vững cho anh.",
    },
    "football": {
        "EN": "No kick-off today: the football player is out.",
        "AR": "لا ركلة بداية اليوم: لاعب الكرة خارج اللعب.",
        "ZH": "今天不开球：橄榄球员出局了。",
        "FR": "Pas de coup d'envoi aujourd'hui : le footballeur est hors jeu.",
        "DE": "Heute kein Anstoß: Der Footballspieler ist raus.",
        "JA": "今日はキックオフなし。フットボール選手は退場！",
        "KO": "오늘은 킥오프 없음: 풋볼 선수는 퇴장!",
        "PT": "Sem pontapé inicial hoje: o jogador está fora.",
        "RU": "Сегодня без подачи: футболист выбыл.",
        "ES": "Hoy no hay saque: el jugador está fuera.",
        "VI": "Hôm nay không có cú giao bóng: cầu thủ đã bị loại.",
    },
    "tophat": {
        "EN": "No flowers from strangers: the suitor is gone.",
        "AR": "لا زهور من الغرباء: رحل المتودد.",
        "ZH": "不收陌生人的花：求爱者走了。",
        "FR": "Pas de fleurs d'un inconnu : le prétendant est parti.",
        "DE": "Keine Blumen von Fremden: Der Verehrer ist weg.",
        "JA": "知らない人の花はいらない。求婚者は去った。",
        "KO": "낯선 사람의 꽃은 사양: 구혼자는 사라졌어요.",
        "PT": "Nada de flores de estranhos: o pretendente se foi.",
        "RU": "Никаких цветов от незнакомцев: ухажёр исчез.",
        "ES": "Nada de flores de extraños: el pretendiente se fue.",
        "VI": "Không nhận hoa người lạ: kẻ tán tỉnh đã biến mất.",
    },
    "scientist": {
        "EN": "No potion today: the mad scientist is gone.",
        "AR": "لا جرعة اليوم: رحل العالم المجنون.",
        "ZH": "今天没有药水：疯狂科学家消失了。",
        "FR": "Pas de potion aujourd'hui : le savant fou a disparu.",
        "DE": "Heute kein Trank: Der verrückte Forscher ist weg.",
        "JA": "今日は薬なし。マッドサイエンティストは消えた。",
        "KO": "오늘은 물약 없음: 미친 과학자는 사라졌어요.",
        "PT": "Nada de poção hoje: o cientista maluco se foi.",
        "RU": "Сегодня без зелья: безумного учёного больше нет.",
        "ES": "Hoy no hay poción: el científico loco se fue.",
        "VI": "Hôm nay không có thuốc: nhà khoa học điên đã biến mất.",
    },
    "bear_tiger": {
        "EN": "The bear took the tiger, and the trapdoor took the bear.",
        "AR": "أمسك الدب بالنمر، وابتلع الباب المسحور الدب.",
        "ZH": "熊收拾了老虎，活板门收拾了熊。",
        "FR": "L'ours a eu le tigre, et la trappe a eu l'ours.",
        "DE": "Der Bär erwischte den Tiger, die Falltür den Bären.",
        "JA": "クマがトラを倒し、落とし戸がクマを片づけた。",
        "KO": "곰은 호랑이를, 함정문은 곰을 해치웠어요.",
        "PT": "O urso pegou o tigre, e o alçapão pegou o urso.",
        "RU": "Медведь одолел тигра, а люк — медведя.",
        "ES": "El oso atrapó al tigre y la trampilla atrapó al oso.",
        "VI": "Gấu hạ được hổ, còn cửa sập hạ được gấu.",
    },
    "tiger_scientist": {
        "EN": "The tiger stopped the scientist, and then it was gone too.",
        "AR": "أوقف النمر العالم، ثم رحل هو أيضًا.",
        "ZH": "老虎拦下了科学家，然后自己也不见了。",
        "FR": "Le tigre a arrêté le savant, puis il a disparu à son tour.",
        "DE": "Der Tiger hielt den Forscher auf, dann war auch er weg.",
        "JA": "トラが科学者を止め、そのトラもいなくなった。",
        "KO": "호랑이가 과학자를 막았고, 그다음 호랑이도 사라졌어요.",
        "PT": "O tigre deteve o cientista, e depois sumiu também.",
        "RU": "Тигр остановил учёного, а потом исчез и сам.",
        "ES": "El tigre detuvo al científico y luego también desapareció.",
        "VI": "Con hổ chặn nhà khoa học, rồi chính nó cũng biến mất.",
    },
    "tiger_opponent": {
        "EN": "The tiger caught the football player, then fell out of the game.",
        "AR": "أمسك النمر بلاعب الكرة، ثم خرج هو من اللعبة.",
        "ZH": "老虎抓住了橄榄球员，然后自己也出局了。",
        "FR": "Le tigre a eu le footballeur, puis il est sorti du jeu.",
        "DE": "Der Tiger schnappte den Footballspieler und fiel dann selbst aus dem Spiel.",
        "JA": "トラがフットボール選手を捕まえ、自分も退場した。",
        "KO": "호랑이가 풋볼 선수를 잡고, 자신도 퇴장했어요.",
        "PT": "O tigre pegou o jogador e depois saiu do jogo.",
        "RU": "Тигр поймал футболиста, а потом и сам выбыл из игры.",
        "ES": "El tigre atrapó al jugador y luego quedó fuera del juego.",
        "VI": "Con hổ tóm được cầu thủ, rồi chính nó cũng bị loại.",
    },
    "bear_opponent": {
        "EN": "The bear sent the suitor packing, and the trapdoor did the rest.",
        "AR": "طرد الدب المتودد، وأكمل الباب المسحور الباقي.",
        "ZH": "熊赶走了求爱者，剩下的交给了活板门。",
        "FR": "L'ours a chassé le prétendant, et la trappe a fait le reste.",
        "DE": "Der Bär vertrieb den Verehrer, die Falltür erledigte den Rest.",
        "JA": "クマが求婚者を追い払い、残りは落とし戸が片づけた。",
        "KO": "곰이 구혼자를 쫓아냈고, 나머지는 함정문이 해결했어요.",
        "PT": "O urso despachou o pretendente, e o alçapão fez o resto.",
        "RU": "Медведь прогнал ухажёра, а люк довершил дело.",
        "ES": "El oso echó al pretendiente y la trampilla hizo el resto.",
        "VI": "Con gấu đuổi kẻ tán tỉnh đi, cửa sập lo phần còn lại.",
    },
}


def main():
    os.makedirs(DRAFTS, exist_ok=True)
    for make in DESIGNS:
        name = make.__name__
        scene, win, lose = make()
        ml.write_json(os.path.join(DRAFTS, name + ".json"), scene)
        ml.write_json(os.path.join(DRAFTS, name + ".orders.json"), {"win": win, "lose": lose}, indent=None)


if __name__ == "__main__":
    main()
