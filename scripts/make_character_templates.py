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
def face(name, mouth, brows=None, active=True, cheeks=False):
    ch=[shape("EyeL","Circle",[0.09,0.11],[-0.11,0.53,0],"#2b1d2e",34,outline=False),
        shape("EyeR","Circle",[0.09,0.11],[0.11,0.53,0],"#2b1d2e",34,outline=False),
        shape("ShineL","Circle",[0.03,0.03],[-0.1,0.55,0],"#ffffff",35,outline=False),
        shape("ShineR","Circle",[0.03,0.03],[0.12,0.55,0],"#ffffff",35,outline=False)]
    ch+=mouth
    if brows: ch+=brows
    if cheeks:
        ch+=[shape("CheekL","Circle",[0.1,0.07],[-0.19,0.43,0],"#ff8a9a90",33,outline=False),
             shape("CheekR","Circle",[0.1,0.07],[0.19,0.43,0],"#ff8a9a90",33,outline=False)]
    o={"name":name,"id":name,"position":[0,0],"children":ch}
    if not active: o["active"]=False
    return o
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
    fire=[shape("Mouth","Circle",[0.12,0.12],[0,0.4,0],"#2b1d2e",34,outline=False)]
    return [face("FaceNormal",smile,cheeks=True),face("FaceHappy",happy,active=False,cheeks=True),
            face("FaceSad",sad,sadb,active=False),face("FaceAngry",angry,angb,active=False),
            face("FaceFire",fire,active=False)]
# Every character's root: its body, the trigger other figures touch, the feet that stand on the
# ground (and, once dead, the flat dead collider), the sight origins and the hit-effect point.
def character_root(name,comp,display):
    return {"name":name,"layer":"Character",
      "components":[{"type":"Rigidbody2D","id":"rb","fixedRotation":True},
                    {"type":"BoxCollider2D","size":[0.7,1.6],"isTrigger":True},comp],
      "children":[
        {"name":"Feet","layer":"Ghost","position":[0,0],"components":[
            {"type":"BoxCollider2D","id":"groundCol","size":[0.46,1.6],"friction":0},
            {"type":"BoxCollider2D","id":"deadCol","size":[1.2,0.3],"offset":[0,-0.65],"friction":0.8,"enabled":False}]},
        {"name":"SightLeft","id":"sightL","position":[-0.5,0.3]},
        {"name":"SightRight","id":"sightR","position":[0.5,0.3]},
        {"name":"DeadFX","id":"fx","position":[0,0.5]},
        display]}
def figure(kind):
    girl = kind=="girl"
    skin="#ffd3ac"; skin2="#f3b98d"
    parts=[]
    if girl:
        parts.append(shape("HairBack","Circle",[0.78,0.8],[0,0.5,0],"#8a4b2a",28,grad="#b86a3a"))
        parts.append(shape("Ponytail","Circle",[0.34,0.46],[-0.36,0.36,0],"#8a4b2a",27,grad="#b86a3a"))
    parts += [
      shape("LegL","RoundedRectangle",[0.15,0.42],[-0.11,-0.56,0],skin if girl else "#3b4f8f",24,grad=skin2 if girl else "#5470c0",radius=0.07),
      shape("LegR","RoundedRectangle",[0.15,0.42],[0.11,-0.56,0],skin if girl else "#3b4f8f",24,grad=skin2 if girl else "#5470c0",radius=0.07),
      shape("ShoeL","RoundedRectangle",[0.22,0.1],[-0.13,-0.78,0],"#3a2a40",25,outline=False,radius=0.05),
      shape("ShoeR","RoundedRectangle",[0.22,0.1],[0.13,-0.78,0],"#3a2a40",25,outline=False,radius=0.05),
      shape("ArmL","RoundedRectangle",[0.13,0.5],[-0.34,-0.08,0],skin,25,grad=skin2,radius=0.065),
      shape("ArmR","RoundedRectangle",[0.13,0.5],[0.34,-0.08,0],skin,25,grad=skin2,radius=0.065),
    ]
    if girl:
        parts.append(shape("Dress","RoundedRectangle",[0.62,0.72],[0,-0.12,0],"#ff6fa8",26,grad="#ff9cc6",radius=0.2))
        parts.append(shape("Belt","RoundedRectangle",[0.56,0.07],[0,-0.06,0],"#ffffff",27,outline=False,radius=0.03))
    else:
        parts.append(shape("Shirt","RoundedRectangle",[0.56,0.62],[0,-0.08,0],"#2fb36a",26,grad="#5fd68f",radius=0.16))
        parts.append(shape("Collar","RoundedRectangle",[0.24,0.06],[0,0.2,0],"#ffffff",27,outline=False,radius=0.03))
    parts.append(shape("Neck","RoundedRectangle",[0.16,0.12],[0,0.25,0],skin2,27,outline=False,radius=0.05))
    parts.append(shape("Head","Circle",[0.64,0.64],[0,0.5,0],skin,30,grad="#ffe4c8"))
    if girl:
        parts.append(shape("Fringe","RoundedRectangle",[0.6,0.2],[0,0.76,0],"#8a4b2a",31,grad="#b86a3a",radius=0.1))
        parts.append(shape("Bow","Circle",[0.2,0.16],[0.22,0.82,0],"#ff3d7f",32))
    else:
        parts.append(shape("Hair","RoundedRectangle",[0.62,0.22],[0,0.76,0],"#4a2d1a",31,grad="#6e4428",radius=0.1))
        parts.append(shape("Quiff","Circle",[0.26,0.2],[0.12,0.86,0],"#4a2d1a",31,grad="#6e4428"))
    parts += faces()
    hand={"name":"RightHand","id":"rhand","position":[0.34,-0.32,-0.1]}
    lhand={"name":"LeftHand","id":"lhand","position":[-0.34,-0.32,-0.1]}
    # Where a booger that hits the hero sticks: on his cheek, riding with the model.
    holders=[] if girl else [{"name":"BoogerHolder","id":"booger","position":[0.16,0.46,-0.2]}]
    model={"name":"Model","position":[0,0],"children":parts+[hand,lhand]+holders}
    ctrl="Controllers/Characters/Girl" if girl else "Controllers/Characters/Hero"
    display={"name":"Display","id":"display","position":[0,0],
      "components":[{"type":"Animator","id":"anim","controller":ctrl},
                    {"type":"CharacterTemplate","type_":0}],
      "children":[model]}
    display["components"][1]={"type":"CharacterTemplate","charType":"GIRL" if girl else "BOY",
        "faces":["FaceNormal","FaceHappy","FaceSad","FaceAngry","FaceFire"],
        "rightHandPoint":"rhand","leftHandPoint":"lhand"}
    display["components"].append({"type":"HumanAnimationCatcher"})
    comp={"type":"Human" if girl else "Zombie","body":"rb","leftPosition":"sightL","rightPosition":"sightR",
          "animator":"anim","deadFXPoint":"fx","groundCheckCol":"groundCol","deadCol":"deadCol",
          "display":"display","speed":0 if girl else 1}
    if not girl: comp["boogerDummy"]="booger"
    return character_root("Girl" if girl else "Hero",comp,display)
os.makedirs(A+'/Templates/Characters',exist_ok=True)
for k,n in (("hero","Hero"),("girl","Girl")):
    json.dump(figure(k),open(f'{A}/Templates/Characters/{n}.json','w'),indent=1)
# animation
os.makedirs(A+'/Animations/Characters',exist_ok=True)
os.makedirs(A+'/Controllers/Characters',exist_ok=True)
def clip(name,length,loop,curves,events=()):
    json.dump({"type":"AnimationClip","length":length,"loop":loop,"curves":curves,"events":list(events)},
              open(f'{A}/Animations/Characters/{name}.json','w'),indent=1)
def keys(path,prop,pairs,interp="linear"):
    return {"path":path,"property":prop,"interpolation":interp,"keys":[{"time":t,"value":v} for t,v in pairs]}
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
# Knocked down by a hit (a football): a stagger, then down; the level goes on until it has played.
clip("Pain",1.4,False,[keys("Model","rotation",[(0,0),(0.15,12),(0.3,-6),(0.9,-90)]),
                       keys("Model","position",[(0,[0,0]),(0.9,[0.2,-0.5])])],
     [{"time":1.4,"function":"OnDeadEndEvent"}])
def ctrl(name):
    trig=["idle","walk","run","win","die","pick","dance","slap","beingSlap","give","grab","pain","panic","tieUp","tieChair","detect","attack"]
    st=lambda n,c:{"name":n,"clip":"Animations/Characters/"+c}
    m={"idle":"Idle","walk":"Walk","run":"Walk","win":"Win","die":"Die","pick":"Pick","dance":"Dance","slap":"Slap",
       "beingSlap":"Idle","give":"Pick","grab":"Pick","pain":"Pain","panic":"Panic","tieUp":"Idle","tieChair":"Idle","detect":"Idle","attack":"Slap"}
    states={}
    for t,c in m.items():
        sname=t[0].upper()+t[1:]
        states[sname]=st(sname,c)
    anyst=[{"to":t[0].upper()+t[1:],"conditions":[{"parameter":t}],"canTransitionToSelf":True} for t in m]
    json.dump({"type":"AnimatorController","parameters":[{"name":t,"type":"trigger"} for t in trig],
               "defaultState":"Idle","states":list(states.values()),"anyState":anyst},
              open(f'{A}/Controllers/Characters/{name}.json','w'),indent=1)
ctrl("Hero"); ctrl("Girl")

# ---- the opponents, the transformed figures and the projectiles ----------------------------------
# Opponents share the hero's build (so the clips of Animations/Characters fit them) with their own
# clothes, hair and hats. Their Model node carries a faint backdrop behind the chest (hidden by the
# body): it is the renderer the dissolve starts from, and every part below it dissolves with it.
def brows(color="#2b1d2e", tilt=-18, y=0.63, width=0.13):
    b=[shape("BrowL","RoundedRectangle",[width,0.035],[-0.11,y,0],color,36,outline=False,radius=0.015),
       shape("BrowR","RoundedRectangle",[width,0.035],[0.11,y,0],color,36,outline=False,radius=0.015)]
    b[0]["rotation"]=tilt; b[1]["rotation"]=-tilt
    return b
def mean_faces(extra=()):
    f=faces()
    # A frown on the resting face: opponents look up to no good.
    f[0]["children"]=[c for c in f[0]["children"] if not c["name"].startswith("Cheek")]+brows()
    f[0]["children"].append(shape("Smirk","RoundedRectangle",[0.07,0.03],[0.06,0.425,0],"#8a2b3a",35,outline=False,radius=0.015))
    for x in f: x["children"]+=list(extra)
    return f
LOOKS={
 "BullyGuy":dict(shirt="#d8443a",shirt2="#f06a5a",pants="#4a4a5a",pants2="#6a6a80",skin="#f2c29b",skin2="#dca27a",
   hair=[shape("Hair","RoundedRectangle",[0.6,0.14],[0,0.8,0],"#2a1d1a",31,radius=0.07)],
   extra=[shape("Skull","RoundedRectangle",[0.34,0.2],[0,0.05,0],"#ffffff",27,outline=False,radius=0.1),
          shape("SkullEyeL","Circle",[0.06,0.06],[-0.06,0.07,0],"#d8443a",28,outline=False),
          shape("SkullEyeR","Circle",[0.06,0.06],[0.06,0.07,0],"#d8443a",28,outline=False)],
   body=[0.62,0.64]),
 "FootballPlayer":dict(shirt="#f29a1f",shirt2="#ffc04a",pants="#ffffff",pants2="#e6e6ee",skin="#c98a5e",skin2="#a86e48",
   hair=[shape("Helmet","Circle",[0.7,0.5],[0,0.7,0],"#2452a8",31,grad="#4a7be0"),
         shape("Stripe","RoundedRectangle",[0.08,0.44],[0,0.74,0],"#ffffff",32,outline=False,radius=0.04),
         shape("Guard","RoundedRectangle",[0.5,0.05],[0,0.38,0],"#c0c6d8",36,radius=0.025)],
   extra=[shape("Number","RoundedRectangle",[0.08,0.26],[0,-0.08,0],"#ffffff",27,outline=False,radius=0.03),
          shape("Pad","RoundedRectangle",[0.76,0.16],[0,0.14,0],"#f29a1f",27,grad="#ffc04a",radius=0.08)],
   body=[0.6,0.62]),
 "TopHatGuy":dict(shirt="#4a2a6a",shirt2="#6e4696",pants="#2a2a3a",pants2="#44445a",skin="#ffd3ac",skin2="#f3b98d",
   hair=[shape("Brim","RoundedRectangle",[0.74,0.07],[0,0.8,0],"#1a1a26",32,radius=0.035),
         shape("Hat","RoundedRectangle",[0.46,0.42],[0,1.02,0],"#1a1a26",31,grad="#3a3a50",radius=0.05),
         shape("Band","RoundedRectangle",[0.46,0.07],[0,0.86,0],"#c2344d",33,outline=False,radius=0.02)],
   extra=[shape("Bowtie","Circle",[0.22,0.1],[0,0.19,0],"#c2344d",28),
          shape("ShirtFront","RoundedRectangle",[0.14,0.44],[0,-0.02,0],"#ffffff",27,outline=False,radius=0.05)],
   face_extra=[shape("Moustache","RoundedRectangle",[0.24,0.06],[0,0.46,0],"#3a2418",37,outline=False,radius=0.03)],
   body=[0.56,0.66]),
 "MadScientist":dict(shirt="#f4f6fb",shirt2="#ffffff",pants="#3c5a6a",pants2="#5a8094",skin="#ffe0c2",skin2="#f0c09a",
   hair=[shape("HairL","Circle",[0.3,0.36],[-0.3,0.66,0],"#d8dce6",29,grad="#ffffff"),
         shape("HairR","Circle",[0.3,0.36],[0.3,0.66,0],"#d8dce6",29,grad="#ffffff"),
         shape("HairTop","Circle",[0.4,0.22],[0,0.84,0],"#d8dce6",31,grad="#ffffff")],
   extra=[shape("Lapel","RoundedRectangle",[0.08,0.5],[0,-0.06,0],"#c8ccd8",27,outline=False,radius=0.03),
          shape("Flask","Circle",[0.12,0.12],[0.16,0.02,0],"#7be04a",28)],
   face_extra=[shape("GogglesBand","RoundedRectangle",[0.62,0.05],[0,0.6,0],"#5a3a2a",37,outline=False,radius=0.02),
               shape("GoggleL","Circle",[0.16,0.16],[-0.11,0.6,0],"#9ee6ff80",38),
               shape("GoggleR","Circle",[0.16,0.16],[0.11,0.6,0],"#9ee6ff80",38)],
   body=[0.58,0.7]),
 "Solider":dict(shirt="#5e7a3a",shirt2="#7e9c52",pants="#4a6230",pants2="#667e44",skin="#e8b48a",skin2="#cf946a",
   hair=[shape("Helmet","Circle",[0.74,0.46],[0,0.78,0],"#4a6230",31,grad="#6e8a48"),
         shape("HelmetRim","RoundedRectangle",[0.8,0.08],[0,0.64,0],"#3a4e24",32,radius=0.04)],
   extra=[shape("Camo1","Circle",[0.16,0.12],[-0.12,0.02,0],"#3e5424",27,outline=False),
          shape("Camo2","Circle",[0.14,0.1],[0.14,-0.2,0],"#8aa45e",27,outline=False),
          shape("Belt","RoundedRectangle",[0.56,0.07],[0,-0.3,0],"#3a2a1a",27,outline=False,radius=0.03)],
   body=[0.6,0.64]),
 "Prisoner":dict(shirt="#f2f2f2",shirt2="#ffffff",pants="#f2f2f2",pants2="#ffffff",skin="#f2c29b",skin2="#dca27a",
   hair=[shape("Stubble","RoundedRectangle",[0.5,0.08],[0,0.79,0],"#8a7a70",31,outline=False,radius=0.04)],
   extra=[shape(f"Stripe{i}","RoundedRectangle",[0.56,0.07],[0,0.14-i*0.15,0],"#2a2a34",27,outline=False,radius=0.02) for i in range(4)]
        +[shape("Tag","RoundedRectangle",[0.16,0.08],[0.14,0.08,0],"#ffcc33",28,outline=False,radius=0.02)],
   body=[0.6,0.64]),
}
def opponent(name):
    L=LOOKS[name]
    parts=[
      shape("LegL","RoundedRectangle",[0.17,0.42],[-0.12,-0.56,0],L["pants"],24,grad=L["pants2"],radius=0.07),
      shape("LegR","RoundedRectangle",[0.17,0.42],[0.12,-0.56,0],L["pants"],24,grad=L["pants2"],radius=0.07),
      shape("ShoeL","RoundedRectangle",[0.24,0.1],[-0.14,-0.78,0],"#2a1d24",25,outline=False,radius=0.05),
      shape("ShoeR","RoundedRectangle",[0.24,0.1],[0.14,-0.78,0],"#2a1d24",25,outline=False,radius=0.05),
      shape("ArmL","RoundedRectangle",[0.15,0.5],[-0.37,-0.08,0],L["shirt"],25,grad=L["shirt2"],radius=0.07),
      shape("ArmR","RoundedRectangle",[0.15,0.5],[0.37,-0.08,0],L["shirt"],25,grad=L["shirt2"],radius=0.07),
      shape("Body","RoundedRectangle",L["body"],[0,-0.08,0],L["shirt"],26,grad=L["shirt2"],radius=0.16),
      shape("Neck","RoundedRectangle",[0.18,0.12],[0,0.25,0],L["skin2"],27,outline=False,radius=0.05),
      shape("Head","Circle",[0.66,0.64],[0,0.5,0],L["skin"],30,grad=L["skin"]),
    ]
    # The hand points ride on the arms, so that what a hand holds (the suitor's heart) swings with it.
    for a,point,pid in (("ArmL","LeftHand","lhand"),("ArmR","RightHand","rhand")):
        part=next(p for p in parts if p["name"]==a)
        part["children"]=[shape("Hand","Circle",[0.16,0.16],[0,-0.24,0],L["skin"],25,grad=L["skin2"]),
                          {"name":point,"id":pid,"position":[0,-0.24,-0.1]}]
    parts+=L["extra"]+L["hair"]+mean_faces(L.get("face_extra",()))
    holder={"name":"Arms","id":"holder","position":[0.28,0.2,-0.2]}
    model={"name":"Model","position":[0,0],"components":[
        {"type":"ShapeRenderer","id":"model","shape":"Circle","size":[0.8,0.14],"fillColor":"#2a1d3038","sortingOrder":20,
         "softness":0.04}],
        "children":parts+[holder]}
    display={"name":"Display","id":"display","position":[0,0],
      "components":[{"type":"Animator","id":"anim","controller":"Controllers/Characters/"+name},
                    {"type":"CharacterTemplate","charType":"NONE",
                     "faces":["FaceNormal","FaceHappy","FaceSad","FaceAngry","FaceFire"],
                     "rightHandPoint":"rhand","leftHandPoint":"lhand"},
                    {"type":"HumanAnimationCatcher"}],
      "children":[model]}
    comp={"type":name,"body":"rb","leftPosition":"sightL","rightPosition":"sightR","animator":"anim","deadFXPoint":"fx",
          "groundCheckCol":"groundCol","deadCol":"deadCol","display":"display","speed":0,"meshRenderer":"model"}
    if name in ("BullyGuy","FootballPlayer","Solider","Prisoner"): comp["dummyParents"]="holder"
    if name=="TopHatGuy": comp["heartTemplate"]="Templates/Characters/Heart"
    if name=="Solider": comp["bulletPoint"]="rhand"
    return character_root(name,comp,display)
for n in LOOKS:
    json.dump(opponent(n),open(f'{A}/Templates/Characters/{n}.json','w'),indent=1)

# Opponent clips: the throw, the punch, the catch, the give and the slap received fire their
# events at the moment the action lands.
clip("Run",0.34,True,[keys("Model","position",[(0,[0,0]),(0.085,[0,0.08]),(0.17,[0,0]),(0.255,[0,0.08]),(0.34,[0,0])]),
                      keys("Model/ArmL","rotation",[(0,35),(0.17,-35),(0.34,35)]),keys("Model/ArmR","rotation",[(0,-35),(0.17,35),(0.34,-35)]),
                      keys("Model/LegL","rotation",[(0,-28),(0.17,28),(0.34,-28)]),keys("Model/LegR","rotation",[(0,28),(0.17,-28),(0.34,28)])])
clip("Throw",0.7,False,[keys("Model/ArmR","rotation",[(0,0),(0.25,-160),(0.35,60),(0.7,20)]),
                        keys("Model","rotation",[(0,0),(0.25,6),(0.35,-6),(0.7,0)])],
     [{"time":0.35,"function":"OnThrowEvent"}])
clip("Punch",0.6,False,[keys("Model/ArmR","rotation",[(0,0),(0.2,-40),(0.3,95),(0.6,30)]),
                        keys("Model","position",[(0,[0,0]),(0.3,[0.12,0]),(0.6,[0,0])])],
     [{"time":0.3,"function":"OnPunchHitEvent"}])
clip("Grab",0.6,False,[keys("Model/ArmL","rotation",[(0,0),(0.3,-80)]),keys("Model/ArmR","rotation",[(0,0),(0.3,80)])],
     [{"time":0.3,"function":"OnCatchedEvent"}])
clip("Give",0.9,False,[keys("Model/ArmL","rotation",[(0,0),(0.3,-75),(0.9,-75)]),keys("Model","rotation",[(0,0),(0.3,-5),(0.9,-5)])],
     [{"time":0.9,"function":"OnGiveItemEndEvent"}])
clip("BeingSlap",0.6,False,[keys("Model","rotation",[(0,0),(0.08,18),(0.3,10),(0.6,12)]),
                            keys("Model/Head","rotation",[(0,0),(0.08,25),(0.6,15)])],
     [{"time":0.6,"function":"OnLoseEndEvent"}])
def opp_ctrl(name,attack):
    trig=["idle","walk","run","win","die","pick","dance","slap","beingSlap","give","grab","pain","panic","tieUp","tieChair","detect","attack"]
    m={"idle":"Idle","walk":"Walk","run":"Run","win":"Dance","die":"Die","pick":"Pick","dance":"Dance","slap":"Slap",
       "beingSlap":"BeingSlap","give":"Give","grab":"Grab","pain":"Pain","panic":"Panic","tieUp":"Idle","tieChair":"Idle",
       "detect":"Idle","attack":attack}
    states=[{"name":t[0].upper()+t[1:],"clip":"Animations/Characters/"+c} for t,c in m.items()]
    anyst=[{"to":t[0].upper()+t[1:],"conditions":[{"parameter":t}],"canTransitionToSelf":True} for t in m]
    json.dump({"type":"AnimatorController","parameters":[{"name":t,"type":"trigger"} for t in trig],
               "defaultState":"Idle","states":states,"anyState":anyst},
              open(f'{A}/Controllers/Characters/{name}.json','w'),indent=1)
for n in LOOKS:
    opp_ctrl(n,"Punch" if n in ("Solider","Prisoner") else "Throw")

# The heart the suitor offers.
json.dump({"name":"Heart","position":[0,0,-0.1],"children":[
    shape("LobeL","Circle",[0.16,0.16],[-0.055,0.04,0],"#ff3d6e",40,grad="#ff7a9a"),
    shape("LobeR","Circle",[0.16,0.16],[0.055,0.04,0],"#ff3d6e",40,grad="#ff7a9a"),
    dict(shape("Tip","RoundedRectangle",[0.15,0.15],[0,-0.02,0],"#ff3d6e",39,grad="#ff7a9a",radius=0.02),rotation=45)]},
    open(f'{A}/Templates/Characters/Heart.json','w'),indent=1)

# The figures a character turns into: a duck (poison) and a fat man (sandwich).
def subchar(name,parts):
    # The model stands on its shadow: the node sits at the feet (where the bob squashes from) and
    # the parts are drawn above it.
    feet=-0.84
    for p in parts: p["position"][1]-=feet
    model={"name":"Model","position":[0,feet],"components":[
        {"type":"ShapeRenderer","id":"model","shape":"Circle","size":[0.9,0.14],"fillColor":"#2a1d3038","sortingOrder":20,"softness":0.04}],
        "children":parts}
    return {"name":name,"components":[{"type":"SubChar","display":"display","meshRenderer":"model"}],
            "children":[{"name":"Display","id":"display","components":[{"type":"Animator","controller":"Controllers/Characters/Bob"}],
                         "children":[model]}]}
duck=[shape("Body","Circle",[0.9,0.62],[0,-0.5,0],"#ffd23a",26,grad="#ffe98a"),
      shape("Tail","Circle",[0.26,0.2],[-0.42,-0.36,0],"#ffd23a",25,grad="#ffe98a"),
      shape("Wing","Circle",[0.4,0.26],[-0.06,-0.46,0],"#f5b81e",27,grad="#ffd23a"),
      shape("Head","Circle",[0.5,0.48],[0.2,0.02,0],"#ffd23a",28,grad="#ffe98a"),
      shape("Beak","RoundedRectangle",[0.26,0.12],[0.5,-0.04,0],"#ff8a1f",29,radius=0.06),
      shape("Eye","Circle",[0.08,0.1],[0.28,0.08,0],"#2b1d2e",30,outline=False),
      shape("Shine","Circle",[0.03,0.03],[0.29,0.1,0],"#ffffff",31,outline=False),
      shape("FootL","RoundedRectangle",[0.2,0.07],[-0.1,-0.82,0],"#ff8a1f",24,radius=0.03),
      shape("FootR","RoundedRectangle",[0.2,0.07],[0.14,-0.82,0],"#ff8a1f",24,radius=0.03)]
fat=[shape("LegL","RoundedRectangle",[0.2,0.3],[-0.16,-0.64,0],"#3b4f8f",24,grad="#5470c0",radius=0.08),
     shape("LegR","RoundedRectangle",[0.2,0.3],[0.16,-0.64,0],"#3b4f8f",24,grad="#5470c0",radius=0.08),
     shape("ShoeL","RoundedRectangle",[0.26,0.1],[-0.18,-0.8,0],"#3a2a40",25,outline=False,radius=0.05),
     shape("ShoeR","RoundedRectangle",[0.26,0.1],[0.18,-0.8,0],"#3a2a40",25,outline=False,radius=0.05),
     shape("ArmL","RoundedRectangle",[0.18,0.46],[-0.56,-0.16,0],"#ffd3ac",25,grad="#f3b98d",radius=0.09),
     shape("ArmR","RoundedRectangle",[0.18,0.46],[0.56,-0.16,0],"#ffd3ac",25,grad="#f3b98d",radius=0.09),
     shape("Belly","Circle",[1.08,0.96],[0,-0.2,0],"#ffffff",26,grad="#f0f0f6"),
     shape("Crumb1","Circle",[0.06,0.05],[-0.12,-0.1,0],"#d8a24a",27,outline=False),
     shape("Crumb2","Circle",[0.05,0.04],[0.1,-0.3,0],"#d8a24a",27,outline=False),
     shape("Head","Circle",[0.56,0.54],[0,0.42,0],"#ffd3ac",30,grad="#ffe4c8"),
     shape("CheekL","Circle",[0.12,0.08],[-0.17,0.36,0],"#ff8a9a90",31,outline=False),
     shape("CheekR","Circle",[0.12,0.08],[0.17,0.36,0],"#ff8a9a90",31,outline=False),
     shape("EyeL","Circle",[0.08,0.1],[-0.1,0.46,0],"#2b1d2e",32,outline=False),
     shape("EyeR","Circle",[0.08,0.1],[0.1,0.46,0],"#2b1d2e",32,outline=False),
     shape("Mouth","Circle",[0.12,0.08],[0,0.32,0],"#c2344d",32,outline=False),
     shape("Hair","RoundedRectangle",[0.3,0.08],[0,0.68,0],"#4a2d1a",31,outline=False,radius=0.04)]
json.dump(subchar("Duck",duck),open(f'{A}/Templates/Characters/Duck.json','w'),indent=1)
json.dump(subchar("FatGuy",fat),open(f'{A}/Templates/Characters/FatGuy.json','w'),indent=1)
clip("Bob",0.8,True,[keys("Model","scale",[(0,[1,1]),(0.4,[1.05,0.95]),(0.8,[1,1])])])
json.dump({"type":"AnimatorController","parameters":[],"defaultState":"Bob",
           "states":[{"name":"Bob","clip":"Animations/Characters/Bob"}],"anyState":[]},
          open(f'{A}/Controllers/Characters/Bob.json','w'),indent=1)

# Projectiles: a kinematic body whose trigger reports ground, pins and characters; the model spins
# in flight (Controllers/Projectiles/Spin) and dissolves where the booger and the football lie.
os.makedirs(A+'/Templates/Projectiles',exist_ok=True)
os.makedirs(A+'/Animations/Projectiles',exist_ok=True)
os.makedirs(A+'/Controllers/Projectiles',exist_ok=True)
json.dump({"type":"AnimationClip","length":0.5,"loop":True,"curves":[keys("","rotation",[(0,0),(0.5,-360)])],"events":[]},
          open(f'{A}/Animations/Projectiles/Spin.json','w'),indent=1)
json.dump({"type":"AnimatorController","parameters":[],"defaultState":"Spin",
           "states":[{"name":"Spin","clip":"Animations/Projectiles/Spin"}],"anyState":[]},
          open(f'{A}/Controllers/Projectiles/Spin.json','w'),indent=1)
def projectile(name,kind,speed,radius,parts,extra_fields=None,extra_components=(),mass=None):
    comp={"type":kind,"speed":speed,"display":"display","rotationAnimatior":"spin","meshRenderer":"model"}
    if kind in ("PoisonBottle","SandWich"):
        del comp["rotationAnimatior"], comp["meshRenderer"]
    if extra_fields: comp.update(extra_fields)
    body={"type":"Rigidbody2D","id":"rb","bodyType":"Kinematic","useFullKinematicContacts":True,"gravityScale":1}
    # A set mass makes the football's bounce-back push a gentle hop, whatever its size.
    if mass: body.update({"useAutoMass":False,"mass":mass})
    return {"name":name,"components":[body,{"type":"CircleCollider2D","id":"hit","radius":radius,"isTrigger":True},
                                      *extra_components,comp],
            "children":[{"name":"Display","id":"display","components":[{"type":"Animator","id":"spin","controller":"Controllers/Projectiles/Spin"}],
                         "children":[{"name":"Model","components":[dict(parts[0]["components"][0],id="model")],
                                      "children":parts[1:]}]}]}
booger=[shape("Blob","Circle",[0.26,0.22],[0,0,0],"#8fd13a",50,grad="#c4f06a"),
        shape("Drip","Circle",[0.12,0.1],[0.1,-0.08,0],"#8fd13a",50,grad="#c4f06a"),
        shape("Shine","Circle",[0.06,0.05],[-0.05,0.04,0],"#f0ffd0",51,outline=False)]
football=[shape("Ball","Circle",[0.36,0.24],[0,0,0],"#9a5a2a",50,grad="#c27a44"),
          shape("Lace","RoundedRectangle",[0.14,0.03],[0,0.03,0],"#ffffff",51,outline=False,radius=0.015),
          shape("StitchA","RoundedRectangle",[0.02,0.06],[-0.04,0.03,0],"#ffffff",51,outline=False,radius=0.01),
          shape("StitchB","RoundedRectangle",[0.02,0.06],[0.04,0.03,0],"#ffffff",51,outline=False,radius=0.01)]
poison=[shape("Bottle","Circle",[0.26,0.26],[0,-0.04,0],"#9a3ad8",50,grad="#c47af0"),
        shape("Neck","RoundedRectangle",[0.09,0.12],[0,0.13,0],"#c8d0e6",51,radius=0.03),
        shape("Cork","RoundedRectangle",[0.11,0.05],[0,0.2,0],"#a8784a",52,radius=0.02),
        shape("Skull","Circle",[0.09,0.08],[0,-0.04,0],"#ffffff",52,outline=False),
        shape("Bubble","Circle",[0.05,0.05],[0.06,0.02,0],"#e8c8ff",52,outline=False)]
sandwich=[shape("BreadBottom","RoundedRectangle",[0.34,0.08],[0,-0.06,0],"#e8b45a",50,grad="#f5d08a",radius=0.04),
          shape("Lettuce","RoundedRectangle",[0.36,0.05],[0,-0.01,0],"#5ac23a",51,outline=False,radius=0.025),
          shape("Cheese","RoundedRectangle",[0.32,0.04],[0,0.02,0],"#ffd23a",52,outline=False,radius=0.01),
          shape("BreadTop","RoundedRectangle",[0.34,0.1],[0,0.07,0],"#e8b45a",53,grad="#f5d08a",radius=0.05)]
json.dump(projectile("Booger","Booger",6,0.12,booger),open(f'{A}/Templates/Projectiles/Booger.json','w'),indent=1)
json.dump(projectile("Football","Football",6,0.15,football,{"body":"rb","hitCollider":"hit","groundCollider":"ground"},
          [{"type":"CircleCollider2D","id":"ground","radius":0.13,"enabled":False,"bounciness":0.4}],mass=4),
          open(f'{A}/Templates/Projectiles/Football.json','w'),indent=1)
json.dump(projectile("PoisonBottle","PoisonBottle",5,0.13,poison,{"explodeRadius":0.5}),open(f'{A}/Templates/Projectiles/PoisonBottle.json','w'),indent=1)
json.dump(projectile("SandWich","SandWich",5,0.14,sandwich),open(f'{A}/Templates/Projectiles/SandWich.json','w'),indent=1)
