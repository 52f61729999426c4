# local search: place walls on free cells ('.') of a skeleton to reach a target solution length
import sim, random, sys
W={'rest':1.0,'wall':0.5}
def score(b, target, wdead, nfree):
    r=sim.solve(b)
    if r['problems']: return -2e9, r
    if not r['sol']: return -1e9+r['rest']*W['rest']-nfree*W['wall'], r
    n=len(r['sol'])
    L,bad=sim.fairness(b)
    if bad or L!=n: return -1e8+n, r
    s=-abs(n-target)*100 if n<target else -(n-target)*10
    s+=r['rest']*W['rest'] + len(r['dead'])*wdead - nfree*W['wall']
    return s, r
def run(skel, target, seed=0, iters=3000, wdead=0.0, fill=0.0, wall='1'):
    rnd=random.Random(seed)
    free=[(x,y) for y in range(19) for x in range(30) if skel[y][x]=='.']
    b=[[('0' if c=='.' else c) for c in r] for r in skel]
    for (x,y) in free:
        if rnd.random()<fill: b[y][x]=wall
    nw=sum(1 for (x,y) in free if b[y][x]!='0')
    best,r=score(b,target,wdead,nw)
    for i in range(iters):
        k=rnd.choice([1,1,2])
        ch=rnd.sample(free,k); old=[b[y][x] for x,y in ch]
        for x,y in ch: b[y][x]= wall if b[y][x]=='0' else '0'
        nw2=sum(1 for (x,y) in free if b[y][x]!='0')
        s,r2=score(b,target,wdead,nw2)
        if s>best or (s==best and s>-1e7): best=s; r=r2
        else:
            for (x,y),o in zip(ch,old): b[y][x]=o
    return b,best
if __name__=='__main__':
    skel=[list(l) for l in open(sys.argv[1]).read().split()]
    target=int(sys.argv[2]); seeds=int(sys.argv[3]) if len(sys.argv)>3 else 4
    wdead=float(sys.argv[4]) if len(sys.argv)>4 else 0.0
    if len(sys.argv)>5: W['rest']=float(sys.argv[5]); W['wall']=float(sys.argv[6])
    iters=int(sys.argv[7]) if len(sys.argv)>7 else 3000
    fill=float(sys.argv[8]) if len(sys.argv)>8 else 0.0
    res=[]
    for s in range(seeds):
        b,sc=run(skel,target,s,wdead=wdead,iters=iters,fill=fill)
        res.append((sc,s,b))
    res.sort(key=lambda t:-t[0])
    sc,s,b=res[0]
    print('best seed',s,sc)
    sim.show(b)
    open(sys.argv[1].replace('.sk','.txt') if len(sys.argv)<=9 else sys.argv[9],'w').write('\n'.join(''.join(r) for r in b)+'\n')
