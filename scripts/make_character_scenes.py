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
# A crowd for the character benchmark: three chambers, four figures walking in each, who bump into
# each other and the walls. No hero shares a chamber with a girl, so the level keeps running.
def chamber(y, tag):
    return [block(tag+" Floor",[0,y-1.5],[8.0,0.4]),block(tag+" Left Wall",[-3.8,y],[0.4,3.2]),
            block(tag+" Right Wall",[3.8,y],[0.4,3.2])]
crowd=[]
for row,(y,kind) in enumerate(((4.5,hero),(-0.5,girl),(-5.5,hero))):
    for i,x in enumerate((-2.7,-0.9,0.9,2.7)):
        kw={"speed":0.8+0.15*i,"direction":[1 if i%2==0 else -1,0]}
        crowd.append(kind(x,y-0.3,name="%s %d"%("Hero" if kind is hero else "Girl",row*4+i),**kw))
save("Crowd", base(crowd, floors=chamber(4.5,"Top")+chamber(-0.5,"Middle")+chamber(-5.5,"Bottom")))
