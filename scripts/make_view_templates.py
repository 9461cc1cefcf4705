#!/usr/bin/env python3
"""Writes the view templates of the level loop (splash, game view, result view, rating pop-up), the
flying coin, and their animation clips and controllers into assets/.

Layout units are the canvas reference resolution, 1080 x 1920."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

WHITE = "#FFFFFF"
SHADE = "#00000055"


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---- widgets ------------------------------------------------------------------------------------

def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (1, 1))


def node(name, comps, children=None, oid=None, active=True):
    o = {"name": name, "components": comps}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def shape(color, grad=None, radius=24, outline=None, ow=0, kind=None, ray=False, angle=90, soft=0, cid=None):
    c = {"type": "UiShape", "color": color, "cornerRadius": radius, "raycastTarget": ray}
    if kind:
        c["shape"] = kind
    if grad:
        c.update(gradient=True, gradientColor=grad, gradientAngle=angle)
    if outline:
        c.update(outlineWidth=ow, outlineColor=outline)
    if soft:
        c["softness"] = soft
    if cid:
        c["id"] = cid
    return c


def label(text, size, color=WHITE, outline="#00000066", ow=4, align="Center", cid=None, bold=True, wrap=True):
    c = {"type": "TextLabel", "text": text, "fontSize": size, "color": color, "alignment": align,
         "verticalAlignment": "Middle", "raycastTarget": False, "wrap": wrap}
    if bold:
        c["font"] = "Bold"
    if outline:
        c.update(outline=True, outlineWidth=ow, outlineColor=outline)
    if cid:
        c["id"] = cid
    return c


def text_node(name, text, size, pos=(0, 0), box=(800, 120), amin=(0.5, 0.5), cid=None, **kw):
    return node(name, [rect(amin, pos=pos, size=box), label(text, size, cid=cid, **kw)])


def sprite(path, color=WHITE, cid=None, **kw):
    c = {"type": "UiImage", "sprite": path, "color": color, "raycastTarget": False}
    c.update(kw)
    if cid:
        c["id"] = cid
    return c


def click(target, component, method):
    return [{"target": target, "component": component, "method": method}]


def button(name, r, color, grad, on_click, children, oid=None, cid=None, radius=60, active=True, outline="#00000030"):
    b = {"type": "Button", "pressedColor": "#D0D0D0", "disabledColor": "#B8BCCBFF", "onClick": on_click}
    if cid:
        b["id"] = cid
    return node(name, [r, shape(color, grad, radius, outline, 5, ray=True), b], children, oid, active)


def coin(name, size, pos=(0, 0), amin=(0.5, 0.5), oid=None):
    """A gold coin drawn with shapes."""
    return node(name, [rect(amin, pos=pos, size=(size, size)),
                       shape("#FFC107", "#FFE58F", kind="Circle", outline="#C77700", ow=max(3, size // 14))],
                [node("Rim", [rect(size=(size * 0.62, size * 0.62)),
                              shape("#FFD54F", "#FFB300", kind="Circle", angle=-90)])], oid)


# ---- clips and controllers ----------------------------------------------------------------------

def curve(path, prop, keys, interp=None, name=None):
    c = {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}
    if interp:
        c["interpolation"] = interp
    if name:
        c["name"] = name
    return c


def clip(rel, length, curves, events=(), loop=False):
    write("Animations/" + rel + ".json", {
        "type": "AnimationClip", "length": length, "loop": loop, "curves": curves,
        "events": [{"time": t, "function": f} for t, f in events]})


def controller(rel, triggers, default, states, any_state):
    write("Controllers/" + rel + ".json", {
        "type": "AnimatorController",
        "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "defaultState": default, "states": states, "anyState": any_state})


def st(name, clip_path=None, then=None):
    s = {"name": name}
    if clip_path:
        s["clip"] = clip_path
    if then:
        s["transitions"] = [{"to": then, "hasExitTime": True, "exitTime": 1}]
    return s


def on(trigger, to):
    return {"to": to, "conditions": [{"parameter": trigger}]}


def popup_animations():
    """Pop-ups fade their dim in (the root's canvas group) while the panel grows to size."""
    clip("UI/PopupShow", 0.3, [
        curve("", "groupAlpha", [(0, 0), (0.2, 1)]),
        curve("Panel", "scale", [(0, 0.6), (0.2, 1.06), (0.3, 1.0)]),
    ], [(0, "OnStartPlayingAnimShow"), (0.3, "OnEndPlayingAnimShow")])
    clip("UI/PopupHide", 0.2, [
        curve("", "groupAlpha", [(0, 1), (0.2, 0)]),
        curve("Panel", "scale", [(0, 1.0), (0.2, 0.8)]),
    ], [(0, "OnStartPlayingAnimHide"), (0.2, "OnEndPlayingAnimHide")])
    controller("UI/Popup", ["Show", "Hide"], "Idle", [
        st("Idle"), st("Show", "Animations/UI/PopupShow", "Shown"), st("Shown"),
        st("Hide", "Animations/UI/PopupHide", "Hidden"), st("Hidden")],
        [on("Show", "Show"), on("Hide", "Hide")])


def hud_animations():
    # The win and lose badges: the matching face is switched on, pops in, holds, and the end
    # event tells the game view to go on.
    clip("UI/ResultIconWin", 1.3, [
        curve("Win", "active", [(0, 1)], "step"),
        curve("Lose", "active", [(0, 0)], "step"),
        curve("", "scale", [(0, 0.2), (0.25, 1.2), (0.4, 1.0), (1.1, 1.0), (1.3, 0.0)]),
        curve("Win/Glow", "scale", [(0, 0.6), (0.4, 1.0), (0.8, 1.12), (1.3, 1.0)]),
    ], [(1.3, "FinishPlayAnimation")])
    clip("UI/ResultIconLose", 1.3, [
        curve("Win", "active", [(0, 0)], "step"),
        curve("Lose", "active", [(0, 1)], "step"),
        curve("", "scale", [(0, 0.2), (0.25, 1.1), (0.4, 1.0), (1.1, 1.0), (1.3, 0.0)]),
        curve("", "rotation", [(0.4, 0), (0.5, -8), (0.6, 8), (0.7, -5), (0.8, 0)]),
    ], [(1.3, "FinishPlayAnimation")])
    controller("UI/ResultIcon", ["Win", "Lose"], "Idle", [
        st("Idle"), st("Win", "Animations/UI/ResultIconWin", "Done"),
        st("Lose", "Animations/UI/ResultIconLose", "Done"), st("Done")],
        [on("Win", "Win"), on("Lose", "Lose")])
    # Dialog bubble and skip button: grow in on "show", shrink away on "hide".
    for what, big in (("Dialog", 1.0), ("Skip", 1.0)):
        clip("UI/%sShow" % what, 0.25, [curve("", "scale", [(0, 0), (0.18, big * 1.1), (0.25, big)])])
        clip("UI/%sHide" % what, 0.15, [curve("", "scale", [(0, big), (0.15, 0)])])
        clip("UI/%sHidden" % what, 0.01, [curve("", "scale", [(0, 0)])])
        controller("UI/" + what, ["show", "hide"], "Hidden", [
            st("Hidden", "Animations/UI/%sHidden" % what), st("Show", "Animations/UI/%sShow" % what, "Shown"),
            st("Shown"), st("Hide", "Animations/UI/%sHide" % what, "Hidden")],
            [on("show", "Show"), on("hide", "Hide")])


# ---- views --------------------------------------------------------------------------------------

def game_view():
    top = node("Top", [rect((0, 1), (1, 1), pos=(0, -170), size=(0, 340))], [
        button("RestartButton", rect((0, 0.5), pos=(110, 20), size=(150, 150)), "#FF922B", "#FFC078",
               click("root", "GameView", "RefreshLevel"),
               [text_node("Icon", "↻", 96, box=(150, 150))], cid="restart", radius=75),
        node("TitlePlate", [rect((0.5, 0.5), pos=(0, 40), size=(560, 130)),
                            shape("#1C3D6ECC", radius=65, outline="#FFFFFF40", ow=4)], [
            text_node("Title", "Level 1", 72, box=(540, 120), cid="title", outline="#0B1D3A", ow=5)]),
        node("ProgressBack", [rect((0.5, 0.5), pos=(0, -58), size=(460, 34)),
                              shape("#0B1D3A88", radius=17)], [
            node("Fill", [rect((0, 0), (1, 1), size=(-8, -8)),
                          sprite("Sprites/UI/ProgressBar.png", "#69DB7C", cid="progress",
                                 imageType="Filled", fillMethod="Horizontal", fillAmount=0)])]),
        node("SkipButton", [rect((1, 0.5), pos=(-120, 20), size=(180, 150)),
                            {"type": "Animator", "controller": "Controllers/UI/Skip", "id": "skipAnim"}], [
            button("Face", stretch(), "#7048E8", "#B197FC", click("root", "GameView", "NextLevel"), [
                text_node("Play", "▶", 44, pos=(0, 22), box=(160, 60)),
                text_node("Label", "SKIP", 40, pos=(0, -30), box=(170, 60)),
            ], radius=40)]),
    ])
    dialog = node("Dialog", [rect((0.5, 1), pos=(0, -470), size=(860, 170)),
                             {"type": "Animator", "controller": "Controllers/UI/Dialog", "id": "dialogAnim"}], [
        node("Bubble", [stretch(), shape(WHITE, radius=60, outline="#1C3D6E33", ow=5)]),
        text_node("Text", "", 48, box=(800, 150), cid="dialogText", color="#1C3D6E", outline=None),
    ])
    # Clear of the banner along the bottom edge.
    bottom = node("Bottom", [rect((0, 0), (1, 0), pos=(0, 300), size=(0, 300))], [
        button("ShopButton", rect((0, 0.5), pos=(130, 0), size=(190, 170)), "#12B886", "#63E6BE",
               click("root", "GameView", "OnViewShop"), [
                   node("Bag", [rect(pos=(0, 14), size=(80, 64)), shape(WHITE, radius=14)], [
                       node("Handle", [rect(pos=(0, 38), size=(46, 46)),
                                       shape("#FFFFFF00", kind="Circle", outline=WHITE, ow=8)])]),
                   text_node("Label", "SHOP", 38, pos=(0, -48), box=(180, 60)),
                   node("Warning", [rect((1, 1), pos=(-14, -14), size=(56, 56)),
                                    shape("#FA5252", kind="Circle", outline=WHITE, ow=5)],
                        [text_node("Mark", "!", 40, box=(56, 56), outline=None)], oid="warning", active=False),
               ], oid="shop", radius=50, active=False),
        button("DebugButton", rect((1, 0.5), pos=(-110, 0), size=(150, 110)), "#495057", "#868E96",
               click("root", "GameView", "ShowDebugView"),
               [text_node("Label", "DEBUG", 34, box=(150, 110))], oid="debug", radius=30, active=False),
    ])
    coin_counter = node("CoinInGame", [rect((0.5, 1), pos=(0, -600), size=(300, 110)),
                                       shape("#0B1D3AAA", radius=55)], [
        coin("Coin", 80, pos=(-90, 0)),
        text_node("Amount", "+5", 56, pos=(40, 0), box=(180, 100), color="#FFE066", outline="#7A4B00"),
    ], oid="coinInGame", active=False)
    icon = node("ResultIcon", [rect(size=(520, 520)),
                               {"type": "Animator", "controller": "Controllers/UI/ResultIcon"},
                               {"type": "ResultIcon", "id": "icon"}], [
        node("Win", [rect(size=(520, 520))], [
            node("Glow", [rect(size=(620, 620)), shape("#FFF3BFAA", kind="Circle", soft=0.35)]),
            node("Badge", [rect(size=(400, 400)),
                           shape("#40C057", "#8CE99A", kind="Circle", outline=WHITE, ow=16)]),
            text_node("Check", "✔", 230, box=(400, 400), outline="#2B8A3E", ow=8),
        ]),
        node("Lose", [rect(size=(520, 520))], [
            node("Badge", [rect(size=(400, 400)),
                           shape("#FA5252", "#FFA8A8", kind="Circle", outline=WHITE, ow=16)]),
            text_node("Cross", "✖", 210, box=(400, 400), outline="#C92A2A", ow=8),
        ], active=False),
    ], active=False)
    hud = node("HUD", [stretch(), {"type": "CanvasGroup", "id": "hud"}], [top, dialog, bottom, coin_counter])
    return {
        "name": "GameView", "id": "root",
        "components": [
            {"type": "Canvas"},
            {"type": "GameView", "isFullscreen": True,
             "levelTitle": "title", "resultIcon": "icon", "progressBar": "progress",
             "dialogAnimator": "dialogAnim", "dialogContent": "dialogText", "ResetButton": "restart",
             "debugButton": "debug", "hudGroup": "hud", "objShopButton": "shop", "objWarning": "warning",
             "_skipAnimator": "skipAnim", "objCoinInGame": "coinInGame"},
        ],
        "children": [hud, icon],
    }


def result_view():
    offer = node("Offer", [rect(pos=(0, -190), size=(760, 330))], [
        node("Anchor", [rect()]),
        button("VideoButton", rect(pos=(0, 40), size=(640, 190)), "#37B24D", "#8CE99A",
               click("root", "ResultView", "OnDoubleMoney"), [
                   node("Video", [rect(pos=(-220, 0), size=(120, 120))],
                        [node("Disc", [stretch(), shape("#FFFFFF33", kind="Circle")]),
                         text_node("Play", "▶", 60, box=(120, 120))], oid="video"),
                   node("Loading", [rect(pos=(-220, 0), size=(120, 120))],
                        [text_node("Dots", "…", 80, box=(120, 120))], oid="loading", active=False),
                   coin("Coin", 90, pos=(-40, 0)),
                   text_node("Amount", "300", 84, pos=(130, 0), box=(260, 150), cid="money"),
                   node("Hint", [rect((1, 1), pos=(-30, 0), size=(130, 80)),
                                 shape("#FA5252", radius=40, outline=WHITE, ow=5)],
                        [text_node("Label", "×3", 50, box=(130, 80))]),
               ], cid="video", radius=95),
    ], oid="offer")
    panel = node("Panel", [rect(pos=(0, -60), size=(940, 1180)),
                           shape("#4263EB", "#74C0FC", radius=70, outline=WHITE, ow=10)], [
        node("Ribbon", [rect((0.5, 1), pos=(0, -20), size=(820, 170)),
                        shape("#FF922B", "#FFD43B", radius=50, outline="#E8590C", ow=8)], [
            text_node("Phrase", "Awesome!", 80, box=(780, 150), cid="phrase", outline="#C2410C", ow=6)]),
        node("Stars", [rect(pos=(0, 300), size=(600, 200))], [
            node("Star L", [rect(pos=(-190, -20), size=(150, 150)), sprite("Sprites/UI/Star.png", "#FFD43B")]),
            node("Star M", [rect(pos=(0, 20), size=(200, 200)), sprite("Sprites/UI/Star.png", "#FFD43B")]),
            node("Star R", [rect(pos=(190, -20), size=(150, 150)), sprite("Sprites/UI/Star.png", "#FFD43B")]),
        ]),
        text_node("EndText", "", 50, pos=(0, 140), box=(820, 140), cid="endText", outline="#1C3D6E"),
        node("Reward", [rect(pos=(0, 10), size=(420, 110)), shape("#1C3D6E88", radius=55)], [
            coin("Coin", 84, pos=(-110, 0)),
            text_node("Amount", "100", 70, pos=(50, 0), box=(220, 100), cid="winMoney", color="#FFE066",
                      outline="#7A4B00"),
        ]),
        offer,
        button("NextButton", rect(pos=(0, -440), size=(440, 130)), "#FF922B", "#FFC078",
               click("root", "ResultView", "OnNextClicked"),
               [text_node("Label", "Next", 60, box=(420, 120))], cid="next", radius=65),
    ])
    coins = node("Coins", [rect((0, 0), (1, 1)), ], [
        node("Target", [dict(rect((1, 1), pos=(-300, -90), size=(10, 10)), id="toPos")]),
        node("Start Video", [dict(rect(pos=(-40, -210), size=(10, 10)), id="startVideo")]),
        node("Start Next", [dict(rect(pos=(0, -500), size=(10, 10)), id="startNext")]),
    ])
    coins["components"][0]["id"] = "coins"
    top = node("TopMoney", [rect((1, 1), pos=(-200, -90), size=(300, 100)), shape("#0B1D3AAA", radius=50)], [
        coin("Coin", 80, pos=(-100, 0)),
        text_node("Amount", "", 50, pos=(40, 0), box=(200, 90), color="#FFE066", outline="#7A4B00"),
    ])
    settings = button("SettingButton", rect((0, 1), pos=(100, -90), size=(120, 120)), "#495057", "#868E96",
                      click("root", "ResultView", "OnSettingPressed"),
                      [text_node("Icon", "⚙", 70, box=(120, 120), bold=False)], oid="settings", radius=60)
    vip = button("VIPButton", rect((0, 1), pos=(240, -90), size=(120, 120)), "#F59F00", "#FFE066",
                 click("root", "ResultView", "ShowVIPView"),
                 [text_node("Label", "VIP", 40, box=(120, 120), outline="#7A4B00")], oid="vip", radius=60)
    return {
        "name": "ResultView", "id": "root",
        "components": [
            {"type": "Canvas"},
            {"type": "CanvasGroup"},
            {"type": "Animator", "controller": "Controllers/UI/Popup"},
            {"type": "ResultView", "isFullscreen": False,
             "endContent": "endText", "congrateContent": "phrase", "nextButton": "next", "btnRewared": "video",
             "VIPBtn": "vip", "SettingBtn": "settings", "objLoading": "loading", "objVideo": "video",
             "objRvDoubleOffer": "offer", "txtMoney": "money", "txtWinMoney": "winMoney",
             "templateMoneyFly": "Templates/UI/FlyingCoin", "tfToPosition": "toPos",
             "tfStartPosition": "startVideo", "tfStartPositionNormal": "startNext", "tfContainMoney": "coins"},
        ],
        "children": [node("Dim", [stretch(), shape("#0B1D3ACC", radius=0, ray=True)]), panel, top, settings, vip,
                     coins],
    }


def rate_view():
    panel = node("Panel", [rect(pos=(0, 0), size=(880, 820)),
                           shape("#4263EB", "#74C0FC", radius=70, outline=WHITE, ow=10)], [
        text_node("Title", "Enjoying Boltfall?", 72, pos=(0, 270), box=(800, 130), outline="#1C3D6E", ow=5),
        node("Stars", [rect(pos=(0, 90), size=(760, 170))], [
            node("Star %d" % i, [rect(pos=(-300 + 150 * i, 0), size=(140, 140)),
                                 sprite("Sprites/UI/Star.png", "#FFD43B")]) for i in range(5)]),
        text_node("Body", "Tap a star and tell others what you think!", 44, pos=(0, -60), box=(760, 140),
                  outline=None),
        button("RateButton", rect(pos=(0, -230), size=(480, 140)), "#37B24D", "#8CE99A",
               click("root", "RateView", "OnRatingButtonPressed"),
               [text_node("Label", "Rate now", 60, box=(460, 130))], radius=70),
        button("CloseButton", rect((1, 1), pos=(-20, -20), size=(110, 110)), "#FA5252", "#FFA8A8",
               click("root", "RateView", "OnClose"), [text_node("X", "✕", 60, box=(110, 110))], radius=55),
    ])
    return {
        "name": "RateView", "id": "root",
        "components": [{"type": "Canvas"}, {"type": "CanvasGroup"},
                       {"type": "Animator", "controller": "Controllers/UI/Popup"},
                       {"type": "RateView", "isFullscreen": False}],
        "children": [node("Dim", [stretch(), shape("#0B1D3AB0", radius=0, ray=True)]), panel],
    }


def quit_view():
    panel = node("Panel", [rect(size=(820, 560)), shape("#4263EB", "#74C0FC", radius=70, outline=WHITE, ow=10)], [
        text_node("Question", "Quit the game?", 72, pos=(0, 130), box=(760, 140), outline="#1C3D6E", ow=5),
        button("QuitButton", rect(pos=(-190, -120), size=(320, 130)), "#FA5252", "#FFA8A8",
               click("root", "QuitView", "OnQuitPressed"), [text_node("Label", "Quit", 56, box=(300, 120))],
               radius=65),
        button("StayButton", rect(pos=(190, -120), size=(320, 130)), "#37B24D", "#8CE99A",
               click("root", "QuitView", "OnClose"), [text_node("Label", "Play on", 56, box=(300, 120))],
               radius=65),
    ])
    return {
        "name": "QuitView", "id": "root",
        "components": [{"type": "Canvas"}, {"type": "CanvasGroup"},
                       {"type": "Animator", "controller": "Controllers/UI/Popup"},
                       {"type": "QuitView", "isFullscreen": False}],
        "children": [node("Dim", [stretch(), shape("#0B1D3AB0", radius=0, ray=True)]), panel],
    }


def full_screen_test_view():
    """A plain full-screen view with the pop-up animations, for the view manager's tests."""
    return {
        "name": "FullScreenPanel", "id": "root",
        "components": [{"type": "Canvas"}, {"type": "CanvasGroup"},
                       {"type": "Animator", "controller": "Controllers/UI/Popup"},
                       {"type": "UIView", "isFullscreen": True}],
        "children": [node("Panel", [stretch(), shape("#4263EB", "#74C0FC", radius=0, ray=True)])],
    }


def console_view():
    panel = node("Panel", [rect((0, 0), (1, 1), size=(-40, -40)), shape("#0B1220EE", radius=30, outline="#74C0FC66", ow=4)], [
        text_node("Header", "Debug console  ·  type help", 40, pos=(0, -50), amin=(0.5, 1), box=(960, 80),
                  color="#74C0FC", outline=None),
        node("Log", [rect((0, 0), (1, 1), pos=(0, 40), size=(-60, -320)),
                     dict(label("", 30, outline=None, align="Left", cid="log", bold=False), verticalAlignment="Bottom")]),
        node("Input", [rect((0, 0), (1, 0), pos=(-70, 90), size=(-200, 100)), shape("#1C2A44", radius=20, ray=True),
                       {"type": "InputField", "textComponent": "inputText", "id": "input",
                        "onSubmit": [{"target": "root", "component": "ConsoleView", "method": "EnterCommand"}]}], [
            node("Text", [rect((0, 0), (1, 1), size=(-40, 0)),
                          label("", 36, outline=None, align="Left", cid="inputText", bold=False)]),
        ]),
        button("RunButton", rect((1, 0), pos=(-90, 90), size=(140, 100)), "#37B24D", "#8CE99A",
               click("root", "ConsoleView", "EnterCommand"), [text_node("Label", "Run", 40, box=(140, 100))], radius=20),
        button("CloseButton", rect((1, 1), pos=(-60, -55), size=(80, 80)), "#FA5252", "#FFA8A8",
               click("root", "ConsoleView", "OnClose"), [text_node("X", "✕", 44, box=(80, 80))], radius=40),
    ])
    return {
        "name": "Console", "id": "root",
        "components": [{"type": "Canvas"}, {"type": "ConsoleView", "isFullscreen": False, "logText": "log",
                                            "commandInput": "input"}],
        "children": [node("Dim", [stretch(), shape("#00000080", radius=0, ray=True)]), panel],
    }


def splash():
    return {
        "name": "Splash", "id": "root",
        "components": [{"type": "Canvas"},
                       {"type": "SplashScreen", "isFullscreen": True, "logo": "logo", "background": "bg",
                        "sublogo": "sublogo", "fadingTime": 1.0}],
        "children": [
            node("Background", [stretch(), shape("#3B5BDB", "#74C0FC", radius=0, ray=True, cid="bg")]),
            node("Logo", [rect(pos=(0, 120), size=(960, 220)),
                          label("BOLTFALL", 170, outline="#C2410C", ow=8, cid="logo")]),
            node("Sublogo", [rect(pos=(0, -40), size=(900, 100)),
                             label("pull the pins · save the day", 52, color="#FFF3BF", outline="#1C3D6E",
                                   cid="sublogo")]),
        ],
    }


def flying_coin():
    c = coin("FlyingCoin", 90)
    c["components"][0].update(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5])
    return c


def main():
    popup_animations()
    hud_animations()
    write("UI/Views/GameView.json", game_view())
    write("UI/Views/ResultView.json", result_view())
    write("UI/Views/RateView.json", rate_view())
    write("UI/Views/Splash.json", splash())
    write("UI/Views/QuitView.json", quit_view())
    write("UI/Views/Console.json", console_view())
    write("UI/Tests/FullScreenPanel.json", full_screen_test_view())
    write("Templates/UI/FlyingCoin.json", flying_coin())


if __name__ == "__main__":
    main()
