#!/usr/bin/env python3
# Writes the hero and girl templates, their animation clips and animator controllers (assets/).
import json, os
A=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
def shape(name,kind,size,pos,color,order,grad=None,outline=True,radius=0.12,extra=None):
    c={"type":"ShapeRenderer","shape":kind,"size":size,"fillColor":color,"sortingOrder":order,"cornerRadius":radius}
    if grad: c.update({"gradient":True,"gradientColor":grad,"gradientAngle":90})
    if outline: c.update({"outlineWidth":0.05,"outlineColor":"#3a2a40"})
    if extra: c.update(extra)
    return {"name":name,"position":pos,"components":[c]}
def face(name, mouth, brows=None, active=True, cheeks=False, side=None):
    ch=[shape("EyeL","Circle",[0.09,0.11],[-0.11,0.53,0],"#2b1d2e",34,outline=False),
        shape("EyeR","Circle",[0.09,0.11],[0.11,0.53,0],"#2b1d2e",34,outline=False),
        shape("ShineL","Circle",[0.03,0.03],[-0.1,0.55,0],"#ffffff",35,outline=False),
        shape("ShineR","Circle",[0.03,0.03],[0.12,0.55,0],"#ffffff",35,outline=False)]
    ch+=mouth
    if brows: ch+=brows
    if cheeks:
        ch+=[shape("CheekL","Circle",[0.1,0.07],[-0.19,0.43,0],"#ff8a9a90",33,outline=False),
             shape("CheekR","Circle",[0.1,0.07],[0.19,0.43,0],"#ff8a9a90",33,outline=False)]
    # The expression in front and in profile: the figure's FacingViews shows one of the two.
    o={"name":name,"id":name,"position":[0,0],"children":[
        {"name":"Front","id":name+"Front","position":[0,0],"children":ch},
        {"name":"Side","id":name+"Side","position":[0,0],"active":False,"children":side_face(*side)}]}
    if not active: o["active"]=False
    return o
def side_face(mouth, brow=0, cheek=False, soot=False):
    """One eye, brow, mouth and cheek towards +x."""
    ch=[shape("Eye","Circle",[0.085,0.11],[0.2,0.53,0],"#2b1d2e",34,outline=False),
        shape("Shine","Circle",[0.03,0.03],[0.21,0.555,0],"#ffffff",35,outline=False)]
    ch+=[shape("Mouth",*mouth[0],**mouth[1])]
    if brow:
        b=shape("Brow","RoundedRectangle",[0.1,0.025],[0.2,0.63,0],"#3a2a30",34,outline=False,radius=0.01)
        b["rotation"]=brow; ch.append(b)
    if cheek: ch.append(shape("Cheek","Circle",[0.1,0.07],[0.12,0.43,0],"#ff8a9a90",33,outline=False))
    if soot: ch.append(shape("Soot","Circle",[0.6,0.6],[0.02,0.5,0],"#2b1d1a70",36,outline=False))
    return ch
def faces():
    smile=[shape("Mouth","RoundedRectangle",[0.14,0.04],[0,0.41,0],"#8a2b3a",34,outline=False,radius=0.02)]
    happy=[shape("Mouth","Circle",[0.16,0.12],[0,0.41,0],"#c2344d",34,outline=False)]
    sad=[shape("Mouth","RoundedRectangle",[0.12,0.035],[0,0.39,0],"#5a2b3a",34,outline=False,radius=0.02)]
    angry=[shape("Mouth","RoundedRectangle",[0.16,0.05],[0,0.4,0],"#5a1b2a",34,outline=False,radius=0.02)]
    sadb=[shape("BrowL","RoundedRectangle",[0.1,0.025],[-0.11,0.63,0],"#3a2a30",34,outline=False,radius=0.01,),
          shape("BrowR","RoundedRectangle",[0.1,0.025],[0.11,0.63,0],"#3a2a30",34,outline=False,radius=0.01)]
    for b,ang in ((sadb[0],15),(sadb[1],-15)): b["rotation"]=ang
    angb=json.loads(json.dumps(sadb))
    angb[0]["rotation"]=-20; angb[1]["rotation"]=20
    fire=[shape("Mouth","Circle",[0.12,0.12],[0,0.4,0],"#2b1d2e",34,outline=False),
          shape("Soot","Circle",[0.6,0.6],[0,0.5,0],"#2b1d1a70",36,outline=False)]
    m=lambda kind,size,pos,col: ((kind,size,pos,col,34),dict(outline=False,radius=0.02))  # noqa: E731
    return [face("FaceNormal",smile,cheeks=True,side=(m("RoundedRectangle",[0.09,0.04],[0.24,0.41,0],"#8a2b3a"),0,True)),
            face("FaceHappy",happy,active=False,cheeks=True,side=(m("Circle",[0.11,0.11],[0.24,0.41,0],"#c2344d"),0,True)),
            face("FaceSad",sad,sadb,active=False,side=(m("RoundedRectangle",[0.08,0.035],[0.24,0.39,0],"#5a2b3a"),-15)),
            face("FaceAngry",angry,angb,active=False,side=(m("RoundedRectangle",[0.1,0.05],[0.24,0.4,0],"#5a1b2a"),20)),
            face("FaceFire",fire,active=False,side=(m("Circle",[0.1,0.1],[0.24,0.4,0],"#2b1d2e"),0,False,True))]
BODY_SLOT, FACE_SLOT = 0, 1
def worn(piece, kind, slot):
    """A piece that wears the skin: it draws with one material slot of the figure (0 the clothes,
    1 the hair), filled near white (lighter at the top) so the skin texture shows its own colours."""
    c=piece["components"][0]
    who="Girl" if kind=="girl" else "Boy"
    c["materials"]=["Materials/Characters/%sBodyNormal"%who,"Materials/Characters/%sFaceNormal"%who]
    c["materialSlot"]=slot
    c.update(fillColor="#dcdce4",gradient=True,gradientColor="#ffffff",gradientAngle=90)
    return piece
def front_view(kind):
    girl = kind=="girl"
    skin="#ffd3ac"; skin2="#f3b98d"
    parts=[]
    if girl:
        parts.append(worn(shape("HairBack","Circle",[0.78,0.8],[0,0.5,0],"#8a4b2a",28),kind,FACE_SLOT))
        parts.append(worn(shape("Ponytail","Circle",[0.34,0.46],[-0.36,0.36,0],"#8a4b2a",27),kind,FACE_SLOT))
    parts += [
      shape("LegL","RoundedRectangle",[0.15,0.42],[-0.11,-0.56,0],skin if girl else "#3b4f8f",24,grad=skin2 if girl else "#5470c0",radius=0.07),
      shape("LegR","RoundedRectangle",[0.15,0.42],[0.11,-0.56,0],skin if girl else "#3b4f8f",24,grad=skin2 if girl else "#5470c0",radius=0.07),
      shape("ShoeL","RoundedRectangle",[0.22,0.1],[-0.13,-0.78,0],"#3a2a40",25,outline=False,radius=0.05),
      shape("ShoeR","RoundedRectangle",[0.22,0.1],[0.13,-0.78,0],"#3a2a40",25,outline=False,radius=0.05),
      shape("ArmL","RoundedRectangle",[0.13,0.5],[-0.34,-0.08,0],skin,25,grad=skin2,radius=0.065),
      shape("ArmR","RoundedRectangle",[0.13,0.5],[0.34,-0.08,0],skin,25,grad=skin2,radius=0.065),
    ]
    if girl:
        parts.append(worn(shape("Dress","RoundedRectangle",[0.62,0.72],[0,-0.12,0],"#ff6fa8",26,radius=0.2),kind,BODY_SLOT))
        parts.append(shape("Belt","RoundedRectangle",[0.56,0.07],[0,-0.06,0],"#ffffff",27,outline=False,radius=0.03))
    else:
        parts.append(worn(shape("Shirt","RoundedRectangle",[0.56,0.62],[0,-0.08,0],"#2fb36a",26,radius=0.16),kind,BODY_SLOT))
        parts.append(shape("Collar","RoundedRectangle",[0.24,0.06],[0,0.2,0],"#ffffff",27,outline=False,radius=0.03))
    parts.append(shape("Neck","RoundedRectangle",[0.16,0.12],[0,0.25,0],skin2,27,outline=False,radius=0.05))
    parts.append(shape("Head","Circle",[0.64,0.64],[0,0.5,0],skin,30,grad="#ffe4c8"))
    if girl:
        parts.append(worn(shape("Fringe","RoundedRectangle",[0.6,0.2],[0,0.76,0],"#8a4b2a",31,radius=0.1),kind,FACE_SLOT))
        parts.append(shape("Bow","Circle",[0.2,0.16],[0.22,0.82,0],"#ff3d7f",32))
    else:
        parts.append(worn(shape("Hair","RoundedRectangle",[0.62,0.22],[0,0.76,0],"#4a2d1a",31,radius=0.1),kind,FACE_SLOT))
        parts.append(worn(shape("Quiff","Circle",[0.26,0.2],[0.12,0.86,0],"#4a2d1a",31),kind,FACE_SLOT))
    return {"name":"Front","id":"front","position":[0,0],"children":parts}
def side_view(kind):
    """The figure in profile, looking towards +x: one arm in front of the body, the far leg darker."""
    girl = kind=="girl"
    skin="#ffd3ac"; skin2="#f3b98d"
    leg, leg2 = (skin, skin2) if girl else ("#3b4f8f", "#5470c0")
    parts=[
      shape("LegB","RoundedRectangle",[0.15,0.42],[-0.04,-0.56,0],"#d9a47c" if girl else "#2f3f73",23,grad=skin2 if girl else "#44599c",radius=0.07),
      shape("LegF","RoundedRectangle",[0.15,0.42],[0.05,-0.56,0],leg,24,grad=leg2,radius=0.07),
      shape("ShoeB","RoundedRectangle",[0.24,0.1],[0.0,-0.78,0],"#2a1e30",23,outline=False,radius=0.05),
      shape("ShoeF","RoundedRectangle",[0.24,0.1],[0.1,-0.78,0],"#3a2a40",25,outline=False,radius=0.05),
      shape("ArmF","RoundedRectangle",[0.13,0.5],[0.02,-0.08,0],skin,28,grad=skin2,radius=0.065),
      shape("Neck","RoundedRectangle",[0.14,0.12],[0.02,0.25,0],skin2,27,outline=False,radius=0.05),
      shape("Head","Circle",[0.62,0.64],[0.02,0.5,0],skin,30,grad="#ffe4c8"),
      shape("Nose","Circle",[0.1,0.1],[0.33,0.47,0],skin2,31,outline=False),
      shape("Ear","Circle",[0.1,0.13],[-0.06,0.48,0],skin2,31,outline=False),
    ]
    if girl:
        parts.insert(0,worn(shape("HairBack","Circle",[0.7,0.78],[-0.08,0.52,0],"#8a4b2a",28),kind,FACE_SLOT))
        parts.insert(0,worn(shape("Ponytail","Circle",[0.3,0.46],[-0.44,0.4,0],"#8a4b2a",27),kind,FACE_SLOT))
        parts.append(worn(shape("Dress","RoundedRectangle",[0.46,0.72],[0,-0.12,0],"#ff6fa8",26,radius=0.2),kind,BODY_SLOT))
        parts.append(shape("Belt","RoundedRectangle",[0.42,0.07],[0,-0.06,0],"#ffffff",27,outline=False,radius=0.03))
        parts.append(worn(shape("Fringe","RoundedRectangle",[0.46,0.2],[0.06,0.76,0],"#8a4b2a",31,radius=0.1),kind,FACE_SLOT))
        parts.append(shape("Bow","Circle",[0.2,0.16],[-0.12,0.84,0],"#ff3d7f",32))
    else:
        parts.append(worn(shape("Shirt","RoundedRectangle",[0.38,0.62],[0,-0.08,0],"#2fb36a",26,radius=0.16),kind,BODY_SLOT))
        parts.append(worn(shape("HairBack","Circle",[0.42,0.46],[-0.12,0.64,0],"#4a2d1a",29),kind,FACE_SLOT))
        parts.append(worn(shape("Hair","RoundedRectangle",[0.58,0.22],[-0.02,0.76,0],"#4a2d1a",31,radius=0.1),kind,FACE_SLOT))
        parts.append(worn(shape("Quiff","Circle",[0.26,0.2],[0.18,0.86,0],"#4a2d1a",31),kind,FACE_SLOT))
    return {"name":"Side","id":"side","position":[0,0],"active":False,"children":parts}
def worn_ids(o, out):
    """Ids of the pieces that wear the skin, in the order they appear."""
    for c in o.get("children",[]):
        comp=c.get("components",[{}])[0]
        if "materialSlot" in comp:
            c["id"]=c.get("id") or ("worn%d" % len(out)); comp["id"]=c["id"]+"R"; out.append(comp["id"])
        worn_ids(c,out)
    return out
def figure(kind):
    girl = kind=="girl"
    who="Girl" if girl else "Boy"
    front, side = front_view(kind), side_view(kind)
    fs=faces()
    hand={"name":"RightHand","id":"rhand","position":[0.34,-0.32,-0.1]}
    lhand={"name":"LeftHand","id":"lhand","position":[-0.34,-0.32,-0.1]}
    model={"name":"Model","position":[0,0],"children":[front,side]+fs+[hand,lhand]}
    worn=worn_ids(model,[])
    ctrl="Controllers/Characters/Girl" if girl else "Controllers/Characters/Hero"
    names=["FaceNormal","FaceHappy","FaceSad","FaceAngry","FaceFire"]
    mats=lambda part,fire: ["Materials/Characters/%s%s%s"%(who,part,"Fire" if f=="Fire" and fire else ("Normal" if part=="Body" else f))  # noqa: E731
                             for f in ["Normal","Happy","Sad","Angry","Fire"]]
    # Display is the node the character turns; it starts facing the camera. Its View child undoes
    # the turn and draws it as a squash (FacingViews), switching the front and side pieces.
    display={"name":"Display","id":"display","position":[0,0],"rotation":[0,180,0],
      "components":[{"type":"Animator","id":"anim","controller":ctrl},
                    {"type":"CharacterTemplate","charType":"GIRL" if girl else "BOY","_shop":"Shop/ShopInfo",
                     "meshRenderer":worn[0],"skinnedRenderers":worn[1:],
                     "faceMaterials":mats("Face",True),"bodyMaterials":mats("Body",True),
                     "FACE_INDEX":FACE_SLOT,"BODY_INDEX":BODY_SLOT,"IsMaleCharacter":not girl,
                     "faces":names,"rightHandPoint":"rhand","leftHandPoint":"lhand"},
                    {"type":"HumanAnimationCatcher"},
                    # A skin worn in the shop dresses the figures on screen at once.
                    {"type":"IntEventListener","Event":"Shop/CharChange",
                     "Response":[{"target":"display","component":"CharacterTemplate","method":"OnCharChanged"}]},
                    {"type":"FacingViews","content":"view","front":["front"]+[n+"Front" for n in names],
                     "side":["side"]+[n+"Side" for n in names]}],
      "children":[{"name":"View","id":"view","position":[0,0],"children":[model]}]}
    comp={"type":"Human" if girl else "Zombie","body":"rb","leftPosition":"sightL","rightPosition":"sightR",
          "animator":"anim","deadFXPoint":"fx","groundCheckCol":"groundCol","deadCol":"deadCol",
          "display":"display","emojiHandler":"emoji","speed":0 if girl else 1}
    emoji={"name":"Emoji","id":"emojiObj","position":[0.32,1.32,-0.5],"scale":[0,0,1],"components":[
        {"type":"SpriteRenderer","id":"emojiSprite","size":[0.6,0.6],"sortingOrder":60},
        {"type":"Animator","id":"emojiAnim","controller":"Controllers/Characters/Emoji"},
        {"type":"EmojiHandler","id":"emoji","spriteRenderer":"emojiSprite","animator":"emojiAnim",
         "sprites":["Sprites/Emoji/%s.png"%n for n in ["InLove","Happy","Sad","Angry","Awww"]]}]}
    root={"name":"Girl" if girl else "Hero","layer":"Character",
      "components":[{"type":"Rigidbody2D","id":"rb","fixedRotation":True},
                    {"type":"BoxCollider2D","size":[0.7,1.6],"isTrigger":True},comp],
      "children":[
        {"name":"Feet","layer":"Ghost","position":[0,0],"components":[
            {"type":"BoxCollider2D","id":"groundCol","size":[0.46,1.6],"friction":0},
            {"type":"BoxCollider2D","id":"deadCol","size":[1.2,0.3],"offset":[0,-0.65],"friction":0.8,"enabled":False}]},
        {"name":"SightLeft","id":"sightL","position":[-0.5,0.3]},
        {"name":"SightRight","id":"sightR","position":[0.5,0.3]},
        {"name":"DeadFX","id":"fx","position":[0,0.5]},
        display, emoji]}
    return root
os.makedirs(A+'/Templates/Characters',exist_ok=True)
for k,n in (("hero","Hero"),("girl","Girl")):
    json.dump(figure(k),open(f'{A}/Templates/Characters/{n}.json','w'),indent=1)
# animation
os.makedirs(A+'/Animations/Characters',exist_ok=True)
os.makedirs(A+'/Controllers/Characters',exist_ok=True)
def clip(name,length,loop,curves,events=()):
    json.dump({"type":"AnimationClip","length":length,"loop":loop,"curves":_clip_curves(curves),"events":list(events)},
              open(f'{A}/Animations/Characters/{name}.json','w'),indent=1)
SIDE_LIMB={"ArmR":"ArmF","LegL":"LegB","LegR":"LegF"}
def keys(path,prop,pairs,interp="linear"):
    return {"path":path,"property":prop,"interpolation":interp,"keys":[{"time":t,"value":v} for t,v in pairs]}
def _clip_curves(curves):
    """Paths written as "Model/Limb" move the front limb and its profile twin."""
    out=[]
    for c in curves:
        parts=c["path"].split("/")
        if len(parts)==2:
            out.append(dict(c,path="View/Model/Front/"+parts[1]))
            if parts[1] in SIDE_LIMB: out.append(dict(c,path="View/Model/Side/"+SIDE_LIMB[parts[1]]))
        else:
            out.append(dict(c,path="View/"+c["path"]))
    return out
clip("Idle",1.6,True,[keys("Model","scale",[(0,[1,1]),(0.8,[1.02,0.98]),(1.6,[1,1])])])
clip("Walk",0.5,True,[keys("Model","position",[(0,[0,0]),(0.125,[0,0.06]),(0.25,[0,0]),(0.375,[0,0.06]),(0.5,[0,0])]),
                      keys("Model/ArmL","rotation",[(0,20),(0.25,-20),(0.5,20)]),
                      keys("Model/ArmR","rotation",[(0,-20),(0.25,20),(0.5,-20)]),
                      keys("Model/LegL","rotation",[(0,-18),(0.25,18),(0.5,-18)]),
                      keys("Model/LegR","rotation",[(0,18),(0.25,-18),(0.5,18)])])
clip("Win",0.8,False,[keys("Model","position",[(0,[0,0]),(0.2,[0,0.25]),(0.4,[0,0]),(0.6,[0,0.25]),(0.8,[0,0])]),
                      keys("Model/ArmL","rotation",[(0,0),(0.2,-150)]),keys("Model/ArmR","rotation",[(0,0),(0.2,150)])],
     [{"time":0.8,"function":"OnWinEndEvent"}])
clip("Die",0.9,False,[keys("Model","rotation",[(0,0),(0.5,-90)]),keys("Model","position",[(0,[0,0]),(0.5,[0.2,-0.5])])],
     [{"time":0.9,"function":"OnDeadEndEvent"}])
clip("Pick",0.6,False,[keys("Model/ArmR","rotation",[(0,0),(0.3,110),(0.6,40)])],[{"time":0.3,"function":"OnPickItemEvent"}])
clip("Slap",0.6,False,[keys("Model/ArmR","rotation",[(0,0),(0.25,150),(0.35,60),(0.6,0)])],
     [{"time":0.05,"function":"OnStartSlapping"},{"time":0.35,"function":"OnSlappingHit"},{"time":0.6,"function":"OnEndSlapping"}])
clip("Panic",0.3,True,[keys("Model/ArmL","rotation",[(0,-150),(0.15,-120),(0.3,-150)]),keys("Model/ArmR","rotation",[(0,150),(0.15,120),(0.3,150)]),
                       keys("Model","position",[(0,[0,0]),(0.15,[0,0.08]),(0.3,[0,0])])])
clip("Dance",0.8,True,[keys("Model","rotation",[(0,-8),(0.4,8),(0.8,-8)]),keys("Model/ArmL","rotation",[(0,-140),(0.4,-100),(0.8,-140)]),
                       keys("Model/ArmR","rotation",[(0,100),(0.4,140),(0.8,100)])])
def ctrl(name):
    trig=["idle","walk","run","win","die","pick","dance","slap","beingSlap","give","grab","pain","panic","tieUp","tieChair","detect","attack"]
    st=lambda n,c:{"name":n,"clip":"Animations/Characters/"+c}
    m={"idle":"Idle","walk":"Walk","run":"Walk","win":"Win","die":"Die","pick":"Pick","dance":"Dance","slap":"Slap",
       "beingSlap":"Idle","give":"Pick","grab":"Pick","pain":"Die","panic":"Panic","tieUp":"Idle","tieChair":"Idle","detect":"Idle","attack":"Slap"}
    states={}
    for t,c in m.items():
        sname=t[0].upper()+t[1:]
        states[sname]=st(sname,c)
    anyst=[{"to":t[0].upper()+t[1:],"conditions":[{"parameter":t}],"canTransitionToSelf":True} for t in m]
    json.dump({"type":"AnimatorController","parameters":[{"name":t,"type":"trigger"} for t in trig],
               "defaultState":"Idle","states":list(states.values()),"anyState":anyst},
              open(f'{A}/Controllers/Characters/{name}.json','w'),indent=1)
ctrl("Hero"); ctrl("Girl")
