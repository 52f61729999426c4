# Level designer's simulator and shortest-way search (same rules as the game: see src/play/rules.cpp)
import sys
from collections import deque
W,H=30,19
DIRS={'U':(0,-1),'D':(0,1),'L':(-1,0),'R':(1,0)}
FUN={'U':'9','D':'a','L':'b','R':'c'}
GOAL={'D':'3','U':'5','R':'6','L':'7'}  # goal taking a ball moving dir
def load(path_or_lines):
    if isinstance(path_or_lines,str):
        data=open(path_or_lines,'rb').read().decode()
        lines=data.split('\r\n')
        if lines and lines[-1]=='': lines=lines[:-1]
    else: lines=path_or_lines
    return [list(l) for l in lines]
def cell(b,x,y):
    if 0<=x<W and 0<=y<H: return b[y][x]
    return 'EDGE'
def portal_exit(b,x,y):
    ex,ey=x,y
    for yy in range(H):
        for xx in range(W):
            if b[yy][xx]=='8' and (xx,yy)!=(x,y): ex,ey=xx,yy
    return ex,ey
def effect(c,d):
    if c in ('0','2','4'): return 'roll'
    if c=='8': return 'portal'
    if c==GOAL[d]: return 'goal'
    if c==FUN[d]: return 'roll'
    return 'stop'
def move(b,x,y,d,trace=None):
    """returns (kind, x, y, cells_passed)"""
    dx,dy=DIRS[d]; seen=set(); path=[(x,y)]
    edge=False
    while True:
        if (x,y) in seen: return ('loop',x,y,path)
        seen.add((x,y))
        nx,ny=x+dx,y+dy
        c=cell(b,nx,ny)
        if c=='EDGE': return ('edge',x,y,path)
        e=effect(c,d)
        if e=='roll':
            if b[y][x]=='4': return ('trap',x,y,path)
            x,y=nx,ny; path.append((x,y))
        elif e=='goal': path.append((nx,ny)); return ('goal',nx,ny,path)
        elif e=='portal':
            x,y=portal_exit(b,nx,ny); path.append((nx,ny)); path.append((x,y))
        else: return ('stop',x,y,path)
def find(b,ch):
    return [(x,y) for y in range(H) for x in range(W) if b[y][x]==ch]
def solve(b, traps_deadly=True):
    bb=b if traps_deadly else [[('0' if c=='4' else c) for c in r] for r in b]
    s=find(bb,'2')[0]
    prev={s:None}; q=deque([s]); goal=None; problems=set()
    edges={}
    while q:
        p=q.popleft(); edges[p]=[]
        for d in 'UDLR':
            k,x,y,_=move(bb,p[0],p[1],d)
            if k in('loop','edge'): problems.add((k,p,d))
            if k=='goal':
                edges[p].append(('G',d))
                if goal is None: goal=(p,d)
            elif k=='stop' and (x,y)!=p:
                edges[p].append(((x,y),d))
                if (x,y) not in prev: prev[(x,y)]=(p,d); q.append((x,y))
    sol=None
    if goal:
        p,d=goal; sol=[d]
        while prev[p]: p,dd=prev[p]; sol.append(dd)
        sol.reverse()
    # dead states: reachable resting cells from which goal is unreachable
    rev={}
    for p,es in edges.items():
        for t,d in es: rev.setdefault(t,[]).append(p)
    good=set(); q=deque(['G'])
    while q:
        t=q.popleft()
        for p in rev.get(t,[]):
            if p not in good: good.add(p); q.append(p)
    dead=[p for p in edges if p not in good]
    return dict(sol=sol,rest=len(prev),dead=dead,problems=problems,states=set(prev))
def enclosed(b):
    s=find(b,'2')[0]; seen={s}; q=[s]
    while q:
        x,y=q.pop()
        if x in(0,W-1) or y in(0,H-1): return False
        for dx,dy in DIRS.values():
            n=(x+dx,y+dy)
            if b[n[1]][n[0]]!='1' and n not in seen: seen.add(n); q.append(n)
    # portals elsewhere
    return True
def report(b,name=''):
    r=solve(b); r2=solve(b,False)
    traps=find(b,'4')
    out=[]
    if len(b)!=19 or any(len(l)!=30 for l in b): out.append('BADSIZE')
    if len(find(b,'2'))!=1: out.append('BALLS')
    if any(b[0][x]!='0' for x in range(15,30)): out.append('STATUSROW')
    if not enclosed(b): out.append('OPEN')
    if r['problems']: out.append('PROB%s'%sorted(r['problems'])[:3])
    n=len(r['sol']) if r['sol'] else None
    n2=len(r2['sol']) if r2['sol'] else None
    if n!=n2: out.append('TRAPNEEDED/unfair %s vs %s'%(n,n2))
    # are all shortest trap-free-view solutions safe? check: any shortest sol in b' that hits trap
    print(f"{name}: moves={n} rest={r['rest']} dead={len(r['dead'])} traps={len(traps)} sol={''.join(r['sol']) if r['sol'] else None} {' '.join(out)}")
    return r
if __name__=='__main__':
    for f in sys.argv[1:]: report(load(f),f)

def shortest_graph(b):
    """the resting cells reachable from the start with their distance (dist),
    the moves out of each (edges: target or 'G', direction, cells crossed) and
    each cell's distance to a goal (dg)"""
    s=find(b,'2')[0]
    dist={s:0}; q=deque([s]); edges={}
    while q:
        p=q.popleft(); edges[p]=[]
        for d in 'UDLR':
            k,x,y,path=move(b,p[0],p[1],d)
            if k=='goal': edges[p].append(('G',d,path))
            elif k=='stop' and (x,y)!=p:
                edges[p].append(((x,y),d,path))
                if (x,y) not in dist: dist[(x,y)]=dist[p]+1; q.append((x,y))
    rev={}
    for p,es in edges.items():
        for t,d,_ in es: rev.setdefault(t,[]).append(p)
    dg={'G':0}; q=deque(['G'])
    while q:
        t=q.popleft()
        for p in rev.get(t,[]):
            if p not in dg: dg[p]=dg[t]+1; q.append(p)
    return s,dist,edges,dg

def fairness(b):
    """moves on some shortest solution of the drawn board (traps shown as empty) that spring a trap"""
    bp=[[('0' if c=='4' else c) for c in r] for r in b]
    s,dist,edges,dg=shortest_graph(bp)
    if s not in dg: return None,[]
    L=dg[s]; bad=[]
    for p,es in edges.items():
        for t,d,path in es:
            if t in dg and dist[p]+1+dg[t]==L:
                k=move(b,p[0],p[1],d)[0]
                if k=='trap': bad.append((p,d))
    return L,bad

def show(b):
    r=solve(b)
    out=[row[:] for row in b]
    for (x,y) in r['states']:
        if out[y][x] in '04': out[y][x]='*'
    sym={'0':' ','1':'#','2':'@','3':'v','5':'^','6':'>','7':'<','8':'O','9':'u','a':'d','b':'l','c':'r','4':'x'}
    for row in out: print(''.join(sym.get(c,c) for c in row))
    report(b)
def lv(name):
    return load(open(name).read().split())
