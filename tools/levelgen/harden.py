# rank one-cell edits of a level by how hard its way becomes to find: the
# random player's presses, as `vt3-levels check` reports them
import sim, traps, sys, os, subprocess, tempfile
TOOL=os.environ.get('VT3_LEVELS','build/vt3-levels')
def fair(b, minmoves):
    """solvable, enclosed, at least minmoves, and no shortest way as drawn crosses a trap"""
    r=sim.solve(b)
    if not r['sol'] or r['problems'] or len(r['sol'])<minmoves or not sim.enclosed(b): return None
    L,bad=sim.fairness(b)
    return r if not bad and L==len(r['sol']) else None
def candidates(b, kinds):
    safe,tempting=traps.analyse(b)
    for y in range(1,18):
        for x in range(1,29):
            if b[y][x]!='0': continue
            if 'walls' in kinds: yield (x,y,'1')
            if 'traps' in kinds and (x,y) in tempting and (x,y) not in safe: yield (x,y,'4')
def figures(boards, data):
    """vt3-levels check's row for each board: moves, resting, traps, dead, losing, presses"""
    with tempfile.TemporaryDirectory() as d:
        files=[]
        for i,b in enumerate(boards):
            f=os.path.join(d,'c%d.lev'%i); files.append(f)
            open(f,'wb').write(''.join(''.join(r)+'\r\n' for r in b).encode())
        out=subprocess.run([TOOL,'--data',data,'check']+files,capture_output=True,text=True).stdout
    rows={}
    for line in out.splitlines()[1:len(boards)+1]:
        f=line.split(); rows[f[0]]=f[2:8]
    return [rows['c%d.lev'%i] for i in range(len(boards))]
if __name__=='__main__':
    f=sys.argv[1]; minmoves=int(sys.argv[2]); kinds=sys.argv[3] if len(sys.argv)>3 else 'walls,traps'
    data=os.environ.get('VT3_DATA','data')
    b=sim.lv(f); edits=[]; boards=[]
    for x,y,c in candidates(b,kinds):
        b2=[r[:] for r in b]; b2[y][x]=c
        if fair(b2,minmoves): edits.append((x,y,c)); boards.append(b2)
    base=figures([b],data)[0]
    print('as it is: moves %s dead %s losing %s presses %s'%(base[0],base[3],base[4],base[5]))
    ranked=sorted(zip(figures(boards,data),edits),key=lambda t:-int(t[0][5]))
    for fig,(x,y,c) in ranked[:20]:
        print('(%d,%d)=%s  moves %s dead %s losing %s presses %s'%(x,y,c,fig[0],fig[3],fig[4],fig[5]))
