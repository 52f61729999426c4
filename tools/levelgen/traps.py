# put hidden traps on cells that careless (non-shortest) moves cross and no shortest solution touches
import sim, sys, random
def analyse(b):
    s,dist,edges,dg=sim.shortest_graph(b)
    L=dg[s]
    safe=set(); tempting={}
    for p,es in edges.items():
        for t,d,path in es:
            on = t in dg and dist[p]+1+dg[t]==L
            if on:
                safe.update(path)
            elif p in dist and p in dg and dist[p]+dg[p]==L:
                # a wrong move from a state on a shortest solution
                for c in path[:-1]:
                    tempting[c]=tempting.get(c,0)+1
    return safe,tempting
def place(b,n,seed=0):
    safe,tempting=analyse(b)
    cand=[c for c in tempting if c not in safe and b[c[1]][c[0]]=='0']
    rnd=random.Random(seed); rnd.shuffle(cand)
    cand.sort(key=lambda c:-tempting[c])
    placed=[]
    dead0=len(sim.solve(b)['dead'])
    for c in cand:
        if len(placed)>=n: break
        if any(abs(c[0]-p[0])+abs(c[1]-p[1])<4 for p in placed): continue
        b[c[1]][c[0]]='4'
        L,bad=sim.fairness(b)
        r=sim.solve(b)
        if bad or not r['sol'] or len(r['sol'])!=L or len(r['dead'])>dead0: b[c[1]][c[0]]='0'; continue
        placed.append(c)
    return placed
if __name__=='__main__':
    f=sys.argv[1]; n=int(sys.argv[2])
    b=sim.lv(f); p=place(b,n)
    print('traps',p)
    open(f,'w').write('\n'.join(''.join(r) for r in b)+'\n')
    sim.report(b)
