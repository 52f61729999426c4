# The skeletons of levels 8 to 22: each theme's fixed shape (walls, goals, portals, funnels);
# gen.py then places a few walls on the free cells to reach the wanted length.
from skel import *
S={}
# 8 ice: thin ice - open lake, ball far from goal, few floes
b=frame(); put(b,3,15,'2'); put(b,26,4,'7'); put(b,25,4,'1'); S[8]=b
# 9 grass: hedge garden - hedge rows with gaps, gates are funnels
b=frame()
for y in (5,9,13):
    hline(b,1,28,y,'1')
for x,y,c in [(4,5,'0'),(12,5,'a'),(22,5,'9'),(8,9,'9'),(18,9,'0'),(25,9,'a'),(3,13,'9'),(15,13,'a'),(26,13,'0')]: put(b,x,y,c)
put(b,14,16,'2'); put(b,6,2,'3'); put(b,6,3,'1'); S[9]=b
# 10 grass: rabbit holes - hedges and three portals
b=frame()
vline(b,10,2,17,'1'); vline(b,19,2,17,'1')
for y in (6,12): put(b,10,y,'.'); put(b,19,y,'.')
put(b,5,4,'8'); put(b,24,9,'8'); put(b,14,15,'8')
put(b,3,16,'2'); put(b,28,16,'6'); S[10]=b
# 11 lava: the river - a lava band from top to bottom, crossed by portals / funnels
b=frame()
for y in range(2,18):
    x=12+((y//3)%2)
    hline(b,x,x+3,y,'1')
put(b,13,5,'c'); put(b,14,5,'c'); put(b,15,5,'c'); put(b,16,5,'c')
put(b,6,10,'8'); put(b,22,14,'8')
put(b,3,3,'2'); put(b,27,17,'3'); S[11]=b
# 12 lava: caldera - a lava ring, goal in the crater, funnels lead in
b=frame()
for x in range(8,22): put(b,x,5,'1'); put(b,x,14,'1')
for y in range(5,15): put(b,8,y,'1'); put(b,21,y,'1')
for x in range(9,21):
    for y in range(6,14): b[y][x]='.'
put(b,14,5,'a'); put(b,8,11,'c'); put(b,21,8,'b')
put(b,15,10,'3'); put(b,15,11,'1'); put(b,2,16,'2'); S[12]=b
# 13 metal: pipework - a grid of pipes with valves (funnels)
b=frame()
for x in (7,14,21):
    vline(b,x,2,17,'1')
for x,y,c in [(7,4,'c'),(7,12,'b'),(14,8,'c'),(14,15,'b'),(21,5,'b'),(21,11,'c'),(14,3,'0'),(21,16,'0')]: put(b,x,y,c)
put(b,3,9,'2'); put(b,25,2,'5'); put(b,25,1,'1'); S[13]=b
# 14 metal: the machine - rooms, portals as lifts
b=frame()
hline(b,1,28,9,'1'); vline(b,14,2,17,'1')
put(b,4,9,'a'); put(b,24,9,'9'); put(b,14,13,'c')
put(b,10,4,'8'); put(b,19,14,'8'); put(b,25,5,'8')
put(b,3,15,'2'); put(b,20,2,'5'); S[14]=b
# 15 crystal: facets - diamond shapes
b=frame()
def diamond(b,cx,cy,r,c='1',inner='.'):
    for y in range(cy-r,cy+r+1):
        for x in range(cx-r,cx+r+1):
            d=abs(x-cx)+abs(y-cy)
            if 0<=x<30 and 0<=y<19:
                if d==r: b[y][x]=c
                elif d<r and inner: b[y][x]=inner
diamond(b,7,9,5,'1','.'); diamond(b,22,9,5,'1','.')
put(b,7,9,'6'); put(b,22,14,'8'); put(b,7,4,'8'); put(b,22,9,'2'); S[15]=b
# 16 crystal: crystal cave - lattice of small diamonds
b=frame()
for cx,cy in [(5,5),(14,5),(23,5),(9,10),(19,10),(5,15),(14,15),(23,15)]:
    diamond(b,cx,cy,2,'1','0')
put(b,14,10,'2'); put(b,14,15,'5'); put(b,14,16,'0'); put(b,14,17,'0'); put(b,9,10,'a'); put(b,9,12,'0'); put(b,19,10,'8'); put(b,19,8,'0'); put(b,5,5,'8'); put(b,7,5,'0'); put(b,23,5,'8'); put(b,23,3,'0'); put(b,5,13,'0'); put(b,25,15,'0'); put(b,14,3,'0')
S[16]=b
# 17 sand: dunes - wavy ridges
b=frame()
import math
for k,y0 in enumerate((5,10,15)):
    for x in range(1,29):
        y=y0+int(round(1.5*math.sin((x+k*3)/3.0)))
        if 1<y<18 and x%7!=3: b[y][x]='1'
put(b,2,2,'2'); put(b,27,16,'7'); put(b,26,16,'1') if b[16][26]!='1' else None
S[17]=b
# 18 sand: pyramid - the burial chamber in the middle
b=frame()
for y in range(4,18):
    h=y-4
    put(b,14-h,y,'1'); put(b,15+h,y,'1') if 15+h<29 else None
for y in range(5,18):
    h=y-4
    for x in range(15-h,15+h):
        if 0<x<29 and b[y][x]=='.': b[y][x]='.'
hline(b,11,18,13,'1')
put(b,14,11,'3'); put(b,14,12,'1'); put(b,14,4,'a')
put(b,2,16,'2'); put(b,5,3,'8'); put(b,14,9,'8'); put(b,26,16,'8')
S[18]=b
# 19 circuit: traces - chips and vias
b=frame()
for (x0,y0,x1,y1) in [(4,4,8,6),(20,3,25,5),(11,11,16,14),(22,12,26,15)]:
    for y in range(y0,y1+1): hline(b,x0,x1,y,'1')
hline(b,1,10,9,'1'); hline(b,18,28,9,'1'); put(b,5,9,'b'); put(b,23,9,'9')
put(b,3,16,'2'); put(b,13,10,'3'); put(b,6,7,'8'); put(b,27,2,'8'); put(b,19,16,'8'); S[19]=b
# 20 circuit: motherboard - bus lines with funnels
b=frame()
for y in (4,8,12,16):
    hline(b,3,26,y,'1')
for x,y,c in [(6,4,'9'),(20,4,'a'),(12,8,'9'),(24,8,'a'),(4,12,'9'),(17,12,'a'),(9,16,'9'),(22,16,'0')]: put(b,x,y,c)
put(b,14,17,'2'); put(b,14,4,'5'); put(b,2,6,'8'); put(b,27,14,'8'); S[20]=b
# 21 gold: the vault - concentric walls, the treasure in the middle
b=frame()
def rect(b,x0,y0,x1,y1,c='1'):
    hline(b,x0,x1,y0,c); hline(b,x0,x1,y1,c); vline(b,x0,y0,y1,c); vline(b,x1,y0,y1,c)
rect(b,4,4,25,15); rect(b,9,7,20,12)
for y in range(8,12): hline(b,10,19,y,'.')
put(b,14,9,'3'); put(b,14,10,'1')
put(b,4,10,'c'); put(b,25,6,'b'); put(b,14,15,'9'); put(b,9,9,'c'); put(b,20,11,'b'); put(b,16,7,'a')
put(b,2,16,'2'); S[21]=b
# 22 gold: the hoard - vault rooms, every trick
b=frame()
rect(b,3,3,12,9); rect(b,17,3,26,9); rect(b,3,11,12,16); rect(b,17,11,26,16)
put(b,7,3,'a'); put(b,12,6,'b'); put(b,21,9,'9'); put(b,17,13,'c'); put(b,3,14,'c'); put(b,26,5,'b'); put(b,8,16,'9'); put(b,22,11,'a')
put(b,7,6,'8'); put(b,22,14,'8'); put(b,14,10,'8')
put(b,14,2,'2'); put(b,21,6,'3'); put(b,21,7,'1'); S[22]=b
for n,b in S.items(): save(b,'L%02d.sk'%n)
