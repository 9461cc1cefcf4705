#!/usr/bin/env python3
"""Writes the small view templates (shop, daily reward, gift, settings, languages, debug, update,
VIP, general HUD, the tracking pop-up), their item and button templates and the shop's event channels into assets/.

It uses the widgets of make_view_templates.py, so that every view shares one look. Layout units are
the canvas reference resolution, 1080 x 1920. Run it from the repository root:

    python3 scripts/make_small_views.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_view_templates import (WHITE, button, click, coin, node, rect, shape, sprite, stretch,  # noqa: E402
                                 text_node, write)

PANEL = ("#4263EB", "#74C0FC")
GREEN = ("#37B24D", "#8CE99A")
ORANGE = ("#FF922B", "#FFC078")
RED = ("#FA5252", "#FFA8A8")
GREY = ("#495057", "#868E96")
DIM = "#0B1D3AB0"


def loc(text_id, upper=False):
    c = {"type": "AutoLoadLocalizationUI", "String_ID": text_id}
    if upper:
        c["isUpperCase"] = True
    return c


def ltext(name, text_id, english, size, pos=(0, 0), box=(800, 120), amin=(0.5, 0.5), **kw):
    """A label that shows the text of text_id in the current language (English until loaded)."""
    n = text_node(name, english, size, pos=pos, box=box, amin=amin, **kw)
    n["components"].append(loc(text_id))
    return n


def close_button(component):
    return button("CloseButton", rect((1, 1), pos=(-20, -20), size=(110, 110)), *RED,
                  click("root", component, "OnClose"), [text_node("X", "✕", 60, box=(110, 110))], radius=55)


def popup(name, component, fields, panel_size, panel_children, full=False, extra=()):
    panel = node("Panel", [rect(size=panel_size), shape(*PANEL, radius=70, outline=WHITE, ow=10)], panel_children)
    view = {"type": component, "isFullscreen": full}
    view.update(fields)
    return {
        "name": name, "id": "root",
        "components": [{"type": "Canvas"}, {"type": "CanvasGroup"},
                       {"type": "Animator", "controller": "Controllers/UI/Popup"}, view],
        "children": [node("Dim", [stretch(), shape(DIM, radius=0, ray=True)]), panel] + list(extra),
    }


def title(text_id, english, y):
    return ltext("Title", text_id, english, 76, pos=(0, y), box=(820, 130), outline="#1C3D6E", ow=5)


def video_button(name, pos, size, component, method, amount_id, amount, label_id=None):
    """A green video button: a play mark while a video is ready, dots while one loads."""
    kids = [
        node("Video", [rect(pos=(-size[0] / 2 + 90, 0), size=(110, 110))],
             [node("Disc", [stretch(), shape("#FFFFFF33", kind="Circle")]),
              text_node("Play", "▶", 56, box=(110, 110))], oid=name + "Video"),
        node("Loading", [rect(pos=(-size[0] / 2 + 90, 0), size=(110, 110))],
             [text_node("Dots", "…", 76, box=(110, 110))], oid=name + "Loading", active=False),
        coin("Coin", 80, pos=(-30, 0)),
        text_node("Amount", amount, 70, pos=(110, 0), box=(220, 130), cid=amount_id),
    ]
    return button(name, rect(pos=pos, size=size), *GREEN, click("root", component, method), kids,
                  cid=name + "Button", radius=size[1] // 2)


def coin_shower(container_id="coins", to_pos=(-200, -90), start_pos=(0, -300)):
    """The flying coins' container, the counter they fly to (top right) and their start point."""
    top = node("TopMoney", [rect((1, 1), pos=to_pos, size=(300, 100)), shape("#0B1D3AAA", radius=50)], [
        coin("Coin", 80, pos=(-100, 0)),
        node("Amount", [rect(pos=(40, 0), size=(200, 90)),
                        {"type": "TextLabel", "text": "0", "fontSize": 50, "color": "#FFE066", "font": "Bold",
                         "alignment": "Center", "verticalAlignment": "Middle", "raycastTarget": False,
                         "outline": True, "outlineWidth": 4, "outlineColor": "#7A4B00", "id": "moneyText"},
                        {"type": "MoneyUpdate", "txtMoney": "moneyText"},
                        {"type": "BasicEventListener", "Event": "Meta/MoneyChange",
                         "Response": [{"target": "moneyAmount", "component": "MoneyUpdate",
                                       "method": "OnUpdateMoney"}]}], oid="moneyAmount"),
    ])
    coins = node("Coins", [dict(rect((0, 0), (1, 1)), id=container_id)], [
        node("Target", [dict(rect((1, 1), pos=to_pos, size=(10, 10)), id="toPos")]),
        node("Start", [dict(rect(pos=start_pos, size=(10, 10)), id="startPos")]),
    ])
    return [top, coins]


# ---- shop ----------------------------------------------------------------------------------------

def shop_item(name, component, kind, icon_shape):
    icon = {"type": "UiShape", "color": WHITE, "raycastTarget": False, "id": "icon"}
    icon.update(icon_shape)
    # The icon is a plain shape tinted with the look's main colour (img); a look with an icon
    # sprite shows that instead.
    return {
        "name": name, "id": "root",
        "components": [rect(size=(280, 280)),
                       {"type": "UiImage", "sprite": "Sprites/UI/TabIdle.png", "imageType": "Sliced",
                        "border": [40, 40, 40, 40], "color": "#DEE6FF", "id": "bg", "raycastTarget": True},
                       {"type": "Button", "pressedColor": "#D0D0D0", "disabledColor": "#B8BCCBFF",
                        "onClick": click("root", component, "ClickedMe")},
                       {"type": component, "img": "iconImage", "imgBG": "bg", "objPrice": "price",
                        "activeColor": "#8CE99A", "inActiveColor": "#DEE6FF", "kind": kind},
                       {"type": "IntEventListener", "Event": "Shop/View" + kind.capitalize() + "Change",
                        "Response": [{"target": "root", "component": component, "method": "OnUpdateStoreItem"}]}],
        "children": [
            node("Icon", [rect(size=(170, 170)), {"type": "UiImage", "color": WHITE, "raycastTarget": False,
                                                   "id": "iconImage"}], [
                node("Shape", [stretch(), icon])]),
            node("Price", [rect((0.5, 0), pos=(0, 40), size=(230, 70)), shape("#1C3D6ECC", radius=35)], [
                coin("Coin", 50, pos=(-70, 0)),
                text_node("Amount", "2000", 44, pos=(30, 0), box=(150, 70), color="#FFE066", outline="#7A4B00"),
            ], oid="price"),
        ],
    }


def shop_view():
    tabs = node("Tabs", [rect((0.5, 1), pos=(0, -220), size=(900, 140))], [
        tab("BLOCK", "UI_SHOP_BLOCKS", "Blocks", -300),
        tab("PIN", "UI_SHOP_PINS", "Pins", 0),
        tab("CHARACTER", "UI_SHOP_CHARACTERS", "Characters", 300),
    ])
    grid = node("Grid", [rect((0, 0), (1, 1), pos=(0, -20), size=(-60, -500)), shape("#1C3D6E55", radius=40),
                         {"type": "RectMask"}, {"type": "ScrollRect", "content": "content"}], [
        node("Content", [dict(rect((0, 1), (1, 1), pos=(0, 0), size=(0, 10), pivot=(0.5, 1)), id="content"),
                         {"type": "GridLayoutGroup", "cellSize": [280, 280], "spacing": [30, 30],
                          "paddingTop": 30, "paddingBottom": 30, "fitContent": True}]),
    ])
    video = video_button("More", (0, 110), (640, 170), "ShopView", "OnDoubleMoney", "moreAmount", "+600")
    video["components"][0].update(anchorMin=[0.5, 0], anchorMax=[0.5, 0])
    panel_children = [
        title("UI_SHOP_TITLE", "Shop", 690), tabs, grid, video,
    ]
    fields = {"_shopInfo": "Shop/ShopInfo", "tfContent": "content",
              "templatePin": "Templates/UI/ShopItemPin", "templateBlock": "Templates/UI/ShopItemBlock",
              "templateCharacter": "Templates/UI/ShopItemCharacter", "objLoading": "MoreLoading",
              "objVideo": "MoreVideo", "btnRewared": "MoreButton", "objClose": "close",
              "BlockChangeEvent": "Shop/ViewBlockChange", "PinChangeEvent": "Shop/ViewPinChange",
              "CharacterChangeEvent": "Shop/ViewCharacterChange", "TabsChangeEvent": "Shop/Tabs",
              "templateMoneyFly": "Templates/UI/MoneyFly", "tfToPosition": "toPos",
              "tfStartPosition": "startPos", "tfContainMoney": "coins"}
    close = close_button("ShopView")
    close["id"] = "close"
    view = popup("ShopView", "ShopView", fields, (1000, 1560), panel_children, full=False,
                 extra=coin_shower(start_pos=(0, -700)))
    view["children"][1]["children"].append(close)
    view["components"].append({"type": "IntEventListener", "Event": "Shop/Tabs",
                               "Response": [{"target": "root", "component": "ShopView", "method": "OnTabsUpdate"}]})
    return view


def tab(kind, text_id, english, x):
    n = button("Tab" + kind.capitalize(), rect(pos=(x, 0), size=(280, 120)), *ORANGE,
               click("tab" + kind, "TabButton", "OnClick"),
               [node("Bg", [stretch(), {"type": "UiImage", "sprite": "Sprites/UI/TabIdle.png", "imageType": "Sliced",
                                        "border": [40, 40, 40, 40], "raycastTarget": False, "id": "tabBg" + kind}]),
                ltext("Label", text_id, english, 44, box=(260, 110), outline="#1C3D6E")],
               oid="tab" + kind, radius=40)
    n["components"] += [
        {"type": "TabButton", "kind": kind, "TabsEvent": "Shop/Tabs", "imgBg": "tabBg" + kind,
         "activeColor": "Sprites/UI/TabActive.png", "inActiveColor": "Sprites/UI/TabIdle.png"},
        {"type": "IntEventListener", "Event": "Shop/Tabs",
         "Response": [{"target": "tab" + kind, "component": "TabButton", "method": "OnClickListener"}]},
    ]
    return n


def money_fly():
    c = coin("MoneyFly", 90)
    c["components"].append({"type": "MoneyAnimation"})
    return c


# ---- daily reward and gift -------------------------------------------------------------------------

DAYS = [(100, None), (200, None), (300, ("PIN", 4)), (400, None), (500, ("BLOCK", 3)), (600, None),
        (1000, ("PIN", 6))]


def daily_view():
    table = []
    for i, (coins, item) in enumerate(DAYS):
        entry = {"name": "DAY %d" % (i + 1), "coins": coins, "shopItemID": item[1] if item else 1,
                 "isMoneyOnly": item is None, "type": item[0] if item else "PIN"}
        table.append(entry)
    choice = node("Buttons", [rect(pos=(0, -330), size=(900, 400))], [
        video_button("Triple", (0, 90), (680, 170), "DailyRewaredView", "OnDoubleMoney", "tripleAmount", "900"),
        button("TakeButton", rect(pos=(0, -110), size=(440, 120)), *ORANGE,
               click("root", "DailyRewaredView", "OnNormalMoney"),
               [ltext("Label", "UI_CLAIM", "Claim", 56, box=(420, 110))], radius=60),
    ], oid="buttons")
    prize = node("Prize", [rect(pos=(0, 130), size=(420, 300))], [
        node("Money", [rect(size=(300, 300))], [coin("Coin", 220)], oid="money"),
        node("Gift", [rect(size=(300, 300)), shape("#FFFFFF33", radius=60)], [
            node("Item", [rect(size=(200, 200)), {"type": "UiImage", "sprite": "Sprites/UI/Disc.png",
                                                  "raycastTarget": False, "id": "giftImage"}])],
             oid="gift", active=False),
    ])
    children = [
        title("UI_DAILY_TITLE", "Daily reward", 560),
        text_node("Day", "DAY 1", 64, pos=(0, 420), box=(600, 110), cid="day", color="#FFE066", outline="#7A4B00"),
        prize,
        text_node("Coins", "100", 80, pos=(0, -80), box=(500, 120), cid="coinsText", color="#FFE066",
                  outline="#7A4B00"),
        choice,
    ]
    fields = {"objLoading": "TripleLoading", "objVideo": "TripleVideo", "btnRewared": "TripleButton",
              "_shopInfo": "Shop/ShopInfo", "lbDay": "day", "currentMoney": "coinsText",
              "currentMultipleMoney": "tripleAmount", "objButtons": "buttons",
              "PinChangeEvent": "Shop/ViewPinChange", "BlockChangeEvent": "Shop/ViewBlockChange",
              "CharChangeEvent": "Shop/ViewCharacterChange", "litRewarded": table, "objImgMoney": "money",
              "objGift": "gift", "imageGift": "giftImage", "templateMoneyFly": "Templates/UI/MoneyFly",
              "tfToPosition": "toPos", "tfStartPosition": "startPos", "tfContainMoney": "coins"}
    return popup("DailyRewardView", "DailyRewaredView", fields, (940, 1300), children,
                 extra=coin_shower(start_pos=(0, 130)))


def gift_box_animations():
    from make_view_templates import clip, controller, curve, on, st
    clip("UI/GiftBoxIdle", 1.2, [curve("Lid", "rotation", [(0, -4), (0.6, 4), (1.2, -4)])], loop=True)
    clip("UI/GiftBoxOpen", 0.6, [curve("Lid", "position", [(0, [0, 0, 0]), (0.3, [0, 140, 0]), (0.6, [0, 120, 0])]),
                                 curve("Lid", "rotation", [(0, 0), (0.3, -25), (0.6, -20)]),
                                 curve("Glow", "scale", [(0, 0), (0.4, 1.2), (0.6, 1)])])
    controller("UI/GiftBox", ["open"], "Idle", [
        st("Idle", "Animations/UI/GiftBoxIdle"), st("Open", "Animations/UI/GiftBoxOpen", "Opened"), st("Opened")],
        [on("open", "Open")])


def gift_view():
    box = node("Box", [rect(pos=(0, 150), size=(360, 360)), {"type": "Animator", "controller": "Controllers/UI/GiftBox",
                                                            "id": "boxAnimator"}], [
        node("Glow", [rect(size=(420, 420)), shape("#FFE06655", kind="Circle")]),
        node("Body", [rect(pos=(0, -40), size=(300, 220)), shape("#F03E3E", "#FF8787", radius=24, outline=WHITE,
                                                                 ow=6)], [
            node("Ribbon", [rect(size=(60, 220)), shape("#FFD43B", radius=0)])]),
        node("Lid", [rect(pos=(0, 85), size=(340, 80)), shape("#E03131", "#FF6B6B", radius=20, outline=WHITE,
                                                              ow=6)], [
            node("Ribbon", [rect(size=(60, 80)), shape("#FFD43B", radius=0)])]),
    ])
    choice = node("Buttons", [rect(pos=(0, -330), size=(900, 400))], [
        video_button("Open", (0, 90), (680, 170), "GiftView", "OnDoubleMoney", "giftAmount", "1100"),
        button("NoButton", rect(pos=(0, -110), size=(440, 120)), *GREY, click("root", "GiftView", "OnNormalMoney"),
               [text_node("Label", "No thanks", 52, box=(420, 110))], radius=60),
    ], oid="buttons")
    children = [
        title("UI_GIFT_TITLE", "Gift box", 560),
        ltext("Message", "UI_GIFT_MESSAGE", "Your gift is ready! Open it to collect your coins.", 44,
              pos=(0, 420), box=(820, 140), outline=None),
        box,
        text_node("Amount", "1100", 70, pos=(0, -90), box=(400, 110), cid="lbMoney", color="#FFE066",
                  outline="#7A4B00"),
        choice,
    ]
    fields = {"objLoading": "OpenLoading", "objVideo": "OpenVideo", "btnRewared": "OpenButton",
              "objButtons": "buttons", "lbMoney": "lbMoney", "_boxAnimator": "boxAnimator",
              "templateMoneyFly": "Templates/UI/MoneyFly", "tfToPosition": "toPos", "tfStartPosition": "startPos",
              "tfContainMoney": "coins"}
    return popup("GiftView", "GiftView", fields, (940, 1300), children, extra=coin_shower(start_pos=(0, 150)))


# ---- settings, languages, debug, update, VIP, HUD ---------------------------------------------------

def switch(name, text_id, english, y, method):
    return node(name, [rect(pos=(0, y), size=(760, 150))], [
        ltext("Label", text_id, english, 56, pos=(-150, 0), box=(420, 130), align="Left"),
        button("Switch", rect(pos=(230, 0), size=(230, 110)), "#FFFFFF", None, click("root", "SettingView", method),
               [node("State", [stretch(), {"type": "UiImage", "sprite": "Sprites/UI/SwitchOn.png",
                                           "raycastTarget": False, "id": name + "Image"}])],
               radius=55, outline=None),
    ])


def setting_view():
    children = [
        title("UI_SETTINGS", "Settings", 400),
        switch("Music", "UI_MUSIC", "Music", 220, "OnMusicButtonPressed"),
        switch("Sound", "UI_SOUND", "Sound", 60, "OnSFXButtonPressed"),
        button("LanguageButton", rect(pos=(0, -110), size=(620, 130)), *ORANGE,
               click("root", "SettingView", "OnLanguageButtonPressed"), [
                   node("Globe", [rect(pos=(-230, 0), size=(90, 90)), {"type": "UiImage", "sprite": "Sprites/UI/Globe.png",
                                                                      "raycastTarget": False, "id": "flag"}]),
                   ltext("Label", "UI_LANGUAGE", "Language", 54, pos=(40, 0), box=(440, 120))], radius=65),
        button("ChatButton", rect(pos=(0, -270), size=(620, 130)), "#7048E8", "#B197FC",
               click("root", "SettingView", "OnChatWithUsPressed"),
               [ltext("Label", "UI_CHAT_WITH_US", "Chat with us", 54, box=(600, 120))], radius=65),
        text_node("Build", "v0.1.0(1)", 36, pos=(0, -400), box=(600, 70), cid="build", outline=None,
                  color="#DBE4FF", bold=False),
        close_button("SettingView"),
    ]
    fields = {"musicButton": "MusicImage", "sfxButton": "SoundImage",
              "sprites": ["Sprites/UI/SwitchOn.png", "Sprites/UI/SwitchOff.png"], "languageImage": "flag",
              "gameInfo": "Settings/GameInfo", "debugInfo": "build"}
    return popup("SettingView", "SettingView", fields, (880, 960), children)


def language_button():
    return {
        "name": "LanguageButton", "id": "root",
        "components": [rect(size=(760, 120)),
                       {"type": "UiImage", "sprite": "Sprites/UI/TabIdle.png", "imageType": "Sliced",
                        "border": [40, 40, 40, 40], "raycastTarget": True, "id": "bg"},
                       {"type": "Button", "pressedColor": "#D0D0D0", "disabledColor": "#B8BCCBFF",
                        "onClick": click("root", "CustomizeButton", "OnButtonPressed")},
                       {"type": "CustomizeButton", "CustomButton": "bg", "ButtonIcon": "icon",
                        "statusColor": ["Sprites/UI/TabActive.png", "Sprites/UI/TabIdle.png"]}],
        # The language's flag (set by the list, at its native size) and its name in itself.
        "children": [node("Flag", [rect(pos=(-290, 0), size=(124, 92)),
                                   {"type": "UiImage", "sprite": "Sprites/UI/Globe.png", "raycastTarget": False,
                                    "id": "icon"}]),
                     text_node("Name", "English", 52, pos=(60, 0), box=(540, 110), color="#1C3D6E", outline=None)],
    }


def languages_view():
    lst = node("List", [rect(pos=(0, -60), size=(800, 1160)), {"type": "RectMask"},
                        {"type": "ScrollRect", "content": "content"}], [
        node("Content", [dict(rect((0, 1), (1, 1), size=(0, 10), pivot=(0.5, 1)), id="content"),
                         {"type": "VerticalLayoutGroup", "spacing": 18, "paddingTop": 10, "paddingBottom": 10,
                          "controlChildWidth": True, "fitContent": True}])])
    children = [title("UI_CHOOSE_LANGUAGE", "Choose a language", 640), lst, close_button("LanguagesView")]
    fields = {"languageData": "Settings/LanguageData", "btnTemplate": "Templates/UI/LanguageButton",
              "Content": "content"}
    return popup("LanguagesView", "LanguagesView", fields, (900, 1480), children)


def debug_view():
    console = node("Console", [rect(pos=(0, -120), size=(900, 1000)), shape("#0B1220EE", radius=30)], [
        node("Log", [rect((0, 0), (1, 1), pos=(0, 60), size=(-40, -160)), {"type": "RectMask"},
                     {"type": "ScrollRect", "content": "logContent", "id": "scroll"}], [
            node("Content", [dict(rect((0, 1), (1, 1), size=(0, 2400), pivot=(0.5, 1)), id="logContent")], [
                node("Text", [rect((0, 0), (1, 1)),
                              {"type": "TextLabel", "text": "", "fontSize": 30, "color": WHITE, "alignment": "Left",
                               "verticalAlignment": "Bottom", "raycastTarget": False, "wrap": True,
                               "richText": True, "id": "log"}])])]),
        node("Input", [rect((0, 0), (1, 0), pos=(-80, 60), size=(-200, 90)), shape("#1C2A44", radius=20, ray=True),
                       {"type": "InputField", "textComponent": "inputText", "id": "input",
                        "onSubmit": click("root", "DebugView", "EnterCommand")}], [
            node("Text", [rect((0, 0), (1, 1), size=(-40, 0)),
                          {"type": "TextLabel", "text": "", "fontSize": 34, "color": WHITE, "alignment": "Left",
                           "verticalAlignment": "Middle", "raycastTarget": False, "id": "inputText"}])]),
        button("Send", rect((1, 0), pos=(-90, 60), size=(150, 90)), *GREEN, click("root", "DebugView", "EnterCommand"),
               [ltext("Label", "UI_DEBUG_SEND", "Send", 38, box=(150, 90))], radius=20),
    ], oid="console", active=False)
    children = [
        title("UI_DEBUG_TITLE", "Debug", 640),
        button("ConsoleButton", rect(pos=(-230, 470), size=(400, 120)), *ORANGE,
               click("root", "DebugView", "ToggleConsole"),
               [ltext("Label", "UI_DEBUG_CONSOLE", "Console", 46, box=(380, 110))], radius=40),
        button("HudButton", rect(pos=(230, 470), size=(400, 120)), *ORANGE, click("root", "DebugView", "ToggleHUD"),
               [ltext("Label", "UI_DEBUG_TOGGLE_HUD", "Show/hide HUD", 40, box=(380, 110))], radius=40),
        button("ResetButton", rect(pos=(0, 330), size=(500, 110)), *RED, click("root", "DebugView", "ResetGame"),
               [ltext("Label", "UI_DEBUG_RESET", "Reset game", 44, box=(480, 100))], radius=40),
        console, close_button("DebugView"),
    ]
    fields = {"logText": "log", "commandInput": "input", "consolePanel": "console", "logScrollRect": "scroll"}
    return popup("Debug", "DebugView", fields, (1000, 1500), children)


def update_view():
    children = [
        title("UI_UPDATE_TITLE", "Update available", 330),
        ltext("Message", "UI_UPDATE_MESSAGE", "A new version with new levels is ready. Update now to keep playing!",
              46, pos=(0, 120), box=(780, 220), outline=None),
        button("UpdateButton", rect(pos=(0, -150), size=(480, 140)), *GREEN,
               click("root", "UpdateView", "OnUpdateButtonPressed"),
               [ltext("Label", "UI_UPDATE_BUTTON", "Update", 60, box=(460, 130))], radius=70),
        close_button("UpdateView"),
    ]
    return popup("UpdateView", "UpdateView", {"gameInfo": "Settings/GameInfo"}, (880, 860), children, full=True)


def vip_view():
    perks = [("UI_VIP_NO_ADS", "No ads"), ("UI_VIP_DOUBLE_COINS", "Double coins on every level"),
             ("UI_VIP_SKINS", "Exclusive skins")]
    children = [title("UI_VIP_TITLE", "VIP", 520),
                ltext("Message", "UI_VIP_MESSAGE", "Become a VIP and enjoy the game your way!", 48, pos=(0, 360),
                      box=(800, 150), outline=None)]
    for i, (tid, english) in enumerate(perks):
        children.append(node("Perk%d" % i, [rect(pos=(0, 170 - i * 150), size=(760, 120)),
                                            shape("#FFFFFF26", radius=40)], [
            text_node("Check", "✓", 64, pos=(-320, 0), box=(100, 100), color="#8CE99A"),
            ltext("Label", tid, english, 46, pos=(50, 0), box=(620, 110), align="Left", outline=None)]))
    children += [button("VipButton", rect(pos=(0, -420), size=(500, 140)), "#F59F00", "#FFE066",
                        click("root", "VIPView", "OnClose"),
                        [ltext("Label", "UI_VIP_BUTTON", "Get VIP", 60, box=(480, 130), outline="#7A4B00")], radius=70),
                 close_button("VIPView")]
    return popup("VIPView", "VIPView", {}, (900, 1300), children, full=True)


def general_hud():
    return {
        "name": "GeneralHUD", "id": "root",
        "components": [{"type": "Canvas"}, {"type": "GeneralHUD", "isFullscreen": False, "target": "target",
                                            "hintText": "hint", "Content": "content"}],
        "children": [node("Content", [stretch()], [
            node("Target", [rect((0.5, 1), pos=(0, -260), size=(300, 110)), shape("#1C3D6ECC", radius=55),
                            {"type": "TargetUpdater", "content": "targetText", "id": "target", "maxTarget": 4}], [
                text_node("Text", "0/4", 60, box=(280, 100), cid="targetText")]),
            node("Hint", [rect((0.5, 0), pos=(0, 300), size=(900, 140)), shape("#0B1D3ACC", radius=50),
                          dict(text_node("T", "", 48)["components"][1], id="hint")], active=False),
        ], oid="content")],
    }


def att_popup():
    children = [
        title("UI_ATT_TITLE", "Keep the game free", 300),
        text_node("Context", "", 46, pos=(0, 80), box=(780, 260), cid="context", outline=None),
        button("NextButton", rect(pos=(0, -200), size=(440, 140)), *GREEN,
               click("root", "ATTPopupView", "OnNextButtonPressed"),
               [ltext("Label", "UI_NEXT", "Next", 60, box=(420, 130))], radius=70),
    ]
    return popup("ATTPopup", "ATTPopupView", {"context_1": "context"}, (880, 820), children)


def channels():
    for name in ("Tabs", "ViewBlockChange", "ViewPinChange", "ViewCharacterChange"):
        write("Shop/%s.json" % name, {"type": "IntEvent"})


# ---- sprites -------------------------------------------------------------------------------------

def _png(path, w, h, pixel):
    """Writes an RGBA picture; pixel(x, y) gives (r, g, b, a) in 0..255 with y going down."""
    import struct
    import zlib
    rows = b"".join(b"\x00" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h))
    chunk = lambda tag, data: struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    full = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", path)
    with open(full, "wb") as f:
        f.write(png)


def _cover(d):
    return max(0.0, min(1.0, 0.5 - d))


def _pill(px, py, w, h):
    r = h / 2
    qx = abs(px - w / 2) - (w / 2 - r)
    return (max(qx, 0) ** 2 + (py - h / 2) ** 2) ** 0.5 - r if qx > 0 else abs(py - h / 2) - r


def _box(px, py, w, h, r):
    qx, qy = abs(px - w / 2) - w / 2 + r, abs(py - h / 2) - h / 2 + r
    return (max(qx, 0) ** 2 + max(qy, 0) ** 2) ** 0.5 + min(max(qx, qy), 0) - r


def _blend(layers):
    r = g = b = a = 0.0
    for (cr, cg, cb), ca in layers:
        na = ca + a * (1 - ca)
        if na > 0:
            r = (cr * ca + r * a * (1 - ca)) / na
            g = (cg * ca + g * a * (1 - ca)) / na
            b = (cb * ca + b * a * (1 - ca)) / na
        a = na
    return (int(r), int(g), int(b), int(a * 255))


def switch_sprite(path, on):
    w, h = 230, 110
    track = (64, 192, 87) if on else (173, 181, 189)
    kx = w - h / 2 if on else h / 2

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        knob = ((px - kx) ** 2 + (py - h / 2) ** 2) ** 0.5 - (h / 2 - 10)
        return _blend([(track, _cover(_pill(px, py, w, h))), ((255, 255, 255), _cover(knob))])
    _png(path, w, h, pixel)


def tab_sprite(path, fill, edge):
    w, h = 120, 120

    def pixel(x, y):
        d = _box(x + 0.5, y + 0.5, w, h, 36)
        return _blend([(edge, _cover(d)), (fill, _cover(d + 6))])
    _png(path, w, h, pixel)


def globe_sprite(path):
    s = 90

    def pixel(x, y):
        px, py = x + 0.5 - s / 2, y + 0.5 - s / 2
        r = (px * px + py * py) ** 0.5
        disc = _cover(r - 40)
        lines = min(abs(r - 37), abs(px), abs(py), abs(((px / 0.55) ** 2 + py * py) ** 0.5 - 37),
                    abs(py - 20) if abs(py - 20) < 2 else 9, abs(py + 20) if abs(py + 20) < 2 else 9)
        return _blend([((77, 171, 247), disc), ((255, 255, 255), _cover(lines - 2.5) * disc)])
    _png(path, s, s, pixel)


def ui_sprites():
    switch_sprite("Sprites/UI/SwitchOn.png", True)
    switch_sprite("Sprites/UI/SwitchOff.png", False)
    tab_sprite("Sprites/UI/TabActive.png", (255, 212, 59), (232, 89, 12))
    tab_sprite("Sprites/UI/TabIdle.png", (219, 228, 255), (116, 143, 252))
    globe_sprite("Sprites/UI/Globe.png")


def main():
    ui_sprites()
    channels()
    gift_box_animations()
    write("Templates/UI/MoneyFly.json", money_fly())
    write("Templates/UI/ShopItemPin.json", shop_item("ShopItemPin", "ItemPin", "PIN", {"shape": "Circle"}))
    write("Templates/UI/ShopItemBlock.json",
          shop_item("ShopItemBlock", "ItemBlock", "BLOCK", {"shape": "RoundedRectangle", "cornerRadius": 30}))
    write("Templates/UI/ShopItemCharacter.json",
          shop_item("ShopItemCharacter", "ItemBlock", "CHARACTER", {"shape": "Circle"}))
    write("Templates/UI/LanguageButton.json", language_button())
    write("UI/Views/ShopView.json", shop_view())
    write("UI/Views/DailyRewardView.json", daily_view())
    write("UI/Views/GiftView.json", gift_view())
    write("UI/Views/SettingView.json", setting_view())
    write("UI/Views/LanguagesView.json", languages_view())
    write("UI/Views/Debug.json", debug_view())
    write("UI/Views/UpdateView.json", update_view())
    write("UI/Views/VIPView.json", vip_view())
    write("UI/Views/GeneralHUD.json", general_hud())
    write("UI/Views/ATTPopup.json", att_popup())


if __name__ == "__main__":
    main()
