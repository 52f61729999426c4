# add one-way funnels that turn a tempting wrong move into a dead end
import sim, sys
def wrong_dead(b):
    r=sim.solve(b); dead=set(r['dead'])
    return r, dead
def try_pits(b, maxn=1):
    r0=sim.solve(b); L0=len(r0['sol'])
    # states on a shortest path
    best=None
    cands=[]
    for y in range(2,18):
        for x in range(1,29):
            c=b[y][x]
            if c not in '01': continue
            # only walls inside (not the frame) or empty cells
            for f in 'abc9':
                cands.append((x,y,f))
    for x,y,f in cands:
        old=b[y][x]; b[y][x]=f
        r=sim.solve(b)
        ok = r['sol'] and not r['problems'] and len(r['sol'])>=L0
        if ok:
            L,bad=sim.fairness(b)
            ok = not bad and L==len(r['sol'])
        if ok and r['dead']:
            nd=len(r['dead'])
            frac=nd/r['rest']
            if 0.05<=frac<=0.4:
                sc=(len(r['sol'])-L0)*3+min(nd,12)
                if best is None or sc>best[0]: best=(sc,x,y,f,len(r['sol']),nd,r['rest'])
        b[y][x]=old
    return best
if __name__=='__main__':
    f=sys.argv[1]; b=sim.lv(f)
    best=try_pits(b)
    print(f,best)
    if best and len(sys.argv)>2:
        _,x,y,c,_,_,_=best; b[y][x]=c
        open(f,'w').write('\n'.join(''.join(r) for r in b)+'\n')
