#!/usr/bin/env python3
# Writes the small character levels of assets/Scenes/Tests/Characters.
import json, os
A=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'Scenes', 'Tests', 'Characters')
os.makedirs(A,exist_ok=True)
def block(name,pos,size,color="#8d8aa6"):
    return {"name":name,"layer":"Ground","position":pos,"components":[{"type":"BoxCollider2D","size":size},
        {"type":"ShapeRenderer","shape":"RoundedRectangle","size":size,"fillColor":color,"sortingOrder":4,"cornerRadius":0.16,
         "gradient":True,"gradientColor":"#bdbad2","gradientAngle":90,"outlineWidth":0.07,"outlineColor":"#4b4766"}]}
def base(chars, extra=(), floors=None):
    objs=[{"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":8,"backgroundColor":"#9ed8ec"}],"tag":"MainCamera"},
          {"name":"Sky","position":[0,0,8],"components":[{"type":"ShapeRenderer","shape":"Rectangle","size":[9.2,16.2],"fillColor":"#ffe9c9","sortingOrder":-100,
            "gradient":True,"gradientColor":"#86cfee","gradientAngle":90}]}]
    objs += floors if floors is not None else [block("Floor",[0,-3.0],[8.0,0.4]),block("Left Wall",[-3.8,-0.5],[0.4,5]),block("Right Wall",[3.8,-0.5],[0.4,5])]
    objs += list(extra)
    objs.append({"name":"Level","id":"level","components":[{"type":"Game","charactersParent":"chars","pinsParent":"pins",
        "hitFXTemplate":"Templates/Effects/HitFX","smokeFXTemplate":"Templates/Effects/SmokeFX"}],
        "children":[{"name":"Characters","id":"chars","children":chars},{"name":"Pins","id":"pins"}]})
    objs.append({"name":"Dead Zone","layer":"DeadZone","position":[0,-9],"components":[{"type":"BoxCollider2D","size":[30,2],"isTrigger":True}]})
    return {"objects":objs}
def hero(x,y=-1.985,name="Hero",**kw):
    o={"name":name,"template":"Templates/Characters/Hero","position":[x,y]}
    if kw: o["components"]=[{"type":"Zombie",**kw}]
    return o
def girl(x,y=-1.985,name="Girl",**kw):
    o={"name":name,"template":"Templates/Characters/Girl","position":[x,y]}
    if kw: o["components"]=[{"type":"Human",**kw}]
    return o
def lava(x,y,name="Lava"):
    return {"name":name,"template":"Templates/Liquids/LavaDrop","position":[x,y]}
def save(n,d): json.dump(d,open(f'{A}/{n}.json','w'),indent=1)
# The hero drops onto the floor, lands, looks and sees the girl.
save("HeroMeetsGirl", base([hero(-2.5,-1.7),girl(2.0)]))
# The hero reaches the first girl; the second walks to him.
save("TwoGirls", base([hero(-2.5),girl(-0.5,name="Girl A"),girl(2.8,name="Girl B",speed=1,direction=[-1,0])]))
# Lava drops onto a standing girl / hero.
save("LavaOnGirl", base([girl(0.0),hero(-2.8,speed=0)],[lava(0.0,1.0)]))
save("LavaOnHero", base([hero(0.0,speed=0),girl(2.8)],[lava(0.0,1.0)]))
# A walker blocked by a wall reverses.
save("BlockedWalker", base([hero(2.6)]))
# A ledge: upper floor on the left, lower floor on the right; the girl waits on the lower floor.
save("Ledge", base([hero(-2.6,-0.985),girl(3.2)], floors=[block("Upper Floor",[-2.2,-2.0],[3.6,0.4]),
     block("Lower Floor",[0,-3.0],[8.0,0.4]),block("Left Wall",[-3.8,-0.5],[0.4,5]),block("Right Wall",[3.8,-0.5],[0.4,5])]))
# A ledge over the void: the hero walks off into the dead zone.
save("IntoTheVoid", base([hero(-2.2,-0.985),girl(-3.35,-0.985)], floors=[block("Upper Floor",[-2.2,-2.0],[3.6,0.4]),block("Left Wall",[-3.8,-0.5],[0.4,5])]))
sc=base([hero(-1.2,speed=0),girl(1.2)])
sc["objects"][0]["components"][0]["orthographicSize"]=3.2
sc["objects"][0]["position"]=[0,-1.2,-10]
save("Showcase", sc)

# ---- opponents, projectiles and transformed figures ------------------------------------------------
# Every level below gives its controller the pools the opponents ask for. Figures start a little
# above the floor where the level depends on their landing: the landing makes everyone look.
POOLS={"explosionFXTemplate":"Templates/Effects/ExplosionFX","duckTemplate":"Templates/Characters/Duck",
       "fatGuyTemplate":"Templates/Characters/FatGuy","poisonTemplate":"Templates/Projectiles/PoisonBottle",
       "sandwichTemplate":"Templates/Projectiles/SandWich","footballTemplate":"Templates/Projectiles/Football",
       "boogerTemplate":"Templates/Projectiles/Booger"}
def opp_level(chars, extra=(), tutorial=False, **kw):
    sc=base(chars, extra, **kw)
    level=next(o for o in sc["objects"] if o["name"]=="Level")
    level["components"][0].update(POOLS)
    if tutorial:
        level["components"][0]["tutorial"]="hand"
        sc["objects"].append({"name":"Tutorial","id":"hand","template":"Templates/Level/TutorialHand","position":[1.0,1.0]})
    return sc
def opp(kind,x,y=-1.985,name=None,**kw):
    o={"name":name or kind,"template":"Templates/Characters/"+kind,"position":[x,y]}
    if kw: o["components"]=[{"type":kind,**kw}]
    return o
LANDS=-1.7
save("BoogerOnHero", opp_level([opp("BullyGuy",-2.5),hero(2.0,LANDS,speed=0)]))
save("FootballOnHero", opp_level([opp("FootballPlayer",-2.5),hero(2.0,LANDS,speed=0)]))
# A girl hangs across the line of the throw but above the line of sight.
save("ThrowPastTiedGirl", opp_level([opp("BullyGuy",-2.8),girl(-0.5,-0.785,tieState="HANGING_TIED"),hero(2.5,LANDS,speed=0)],
     [block("Rope",[-0.5,1.4],[0.06,2.8],"#b58a5a")]))
save("SoliderPunchesHero", opp_level([opp("Solider",-2.5),hero(2.0,LANDS,speed=0)],tutorial=True))
save("TopHatCourtsGirl", opp_level([opp("TopHatGuy",-2.5),girl(2.0,LANDS)]))
save("SandwichOnHero", opp_level([opp("TopHatGuy",-2.5),hero(2.0,LANDS,speed=0)]))
save("PoisonOnGirl", opp_level([opp("MadScientist",-2.5),girl(2.0,LANDS)]))
save("BullyGrabsGirl", opp_level([opp("BullyGuy",-2.5),girl(2.0,LANDS)]))
save("PrisonerGrabsGirl", opp_level([opp("Prisoner",-2.5),girl(2.0,LANDS)]))
save("OpponentInLava", opp_level([opp("BullyGuy",0.0),hero(-2.8,speed=0)],[lava(0.0,1.0)]))
save("Spawner", opp_level([{"name":"Spawner","position":[0.0,-1.985],"components":[
     {"type":"BadBoySpawner","badBoyTemplate":["Templates/Characters/Prisoner"],"speed":1.5}]},hero(-2.8,speed=0)]))
# The opponents, the two figures and the projectiles side by side, for the documentation.
def row(y):
    return block(f"Floor {y}",[0,y-1.0],[6.6,0.3])
figs=[opp("BullyGuy",-2.0,2.6),opp("FootballPlayer",0.0,2.6),opp("TopHatGuy",2.0,2.6),
      opp("MadScientist",-2.0,-0.9),opp("Solider",0.0,-0.9),opp("Prisoner",2.0,-0.9),
      {"name":"Duck","template":"Templates/Characters/Duck","position":[-2.0,-4.4]},
      {"name":"FatGuy","template":"Templates/Characters/FatGuy","position":[-0.2,-4.4]}]
props=[{"name":n,"template":"Templates/Projectiles/"+n,"position":p,"scale":[1.8,1.8]} for n,p in
       (("Booger",[1.3,-4.1]),("Football",[2.3,-4.1]),("PoisonBottle",[1.3,-4.9]),("SandWich",[2.3,-4.9]))]
sc=opp_level(figs,props,floors=[row(2.6),row(-0.9),row(-4.4)])
sc["objects"][0]["components"][0]["orthographicSize"]=6.2
sc["objects"][0]["position"]=[0,-0.9,-10]
save("OpponentsShowcase", sc)
# Opponents without an animation controller are never locked in their attack.
save("UnanimatedBully", opp_level([opp("BullyGuy",-2.5,animator=None),hero(2.0,LANDS,speed=0)]))
save("UnanimatedSolider", opp_level([opp("Solider",-2.5,animator=None),hero(2.0,LANDS,speed=0)]))
# Grabbers without arms to hold the girl: the catch fails.
save("BullyWithoutArms", opp_level([opp("BullyGuy",-2.5,dummyParents=None),girl(2.0,LANDS)]))
save("PrisonerWithoutArms", opp_level([opp("Prisoner",-2.5,dummyParents=None),girl(2.0,LANDS)]))
# A booger thrower walks past a girl tied to a chair: it neither sees nor touches her.
save("BullyPassesTiedGirl", opp_level([opp("BullyGuy",-2.5,speed=1),girl(0.5,tieState="CHAIR_TIED"),hero(3.0,LANDS,speed=0)]))
# A low wall between a girl and a prisoner, for a poison bottle dropped beside it on her side.
save("PoisonBesideAWall", opp_level([girl(-0.8),opp("Prisoner",0.5)],[block("Low Wall",[0,-2.5],[0.2,0.6])]))
# Three chambers at work, for the documentation picture: the booger thrower and the hero, the suitor
# and a girl, the scientist and a girl. A demo host begins the run as the game view will.
def chamber(y,label):
    return [block(f"{label} Floor",[0,y],[8.0,0.4]),block(f"{label} Left Wall",[-3.8,y+2.0],[0.4,4.2]),
            block(f"{label} Right Wall",[3.8,y+2.0],[0.4,4.2])]
ROWS=(3.4,-1.4,-6.2)
def on(y,lands=False): return y+1.015+(0.3 if lands else 0)
work=opp_level([opp("BullyGuy",-2.5,on(ROWS[0])),hero(2.0,on(ROWS[0],True),speed=0),
                opp("TopHatGuy",-0.8,on(ROWS[1])),girl(1.0,on(ROWS[1],True),name="Courted Girl"),
                opp("MadScientist",-2.5,on(ROWS[2])),girl(2.0,on(ROWS[2],True),name="Poisoned Girl")],
               [{"name":"Demo Host","components":[{"type":"LevelDemoHost"}]}],
               floors=[b for i,y in enumerate(ROWS) for b in chamber(y,f"Row {i}")])
save("OpponentsAtWork", work)
