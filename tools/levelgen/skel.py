# themed skeletons: '1' fixed wall, '.' free (search may put a wall), '0' kept empty
def frame(fill='.'):
    b=[[fill]*30 for _ in range(19)]
    for x in range(30):
        b[18][x]='1'
        b[0][x]='1' if x<15 else '0'
        if x>=14: b[1][x]='1'
    for y in range(19):
        if not (y==0 and False): b[y][0]='1'; b[y][29]='1' if y>0 else '0'
    return b
def put(b,x,y,c): b[y][x]=c
def hline(b,x0,x1,y,c='1'):
    for x in range(x0,x1+1): b[y][x]=c
def vline(b,x,y0,y1,c='1'):
    for y in range(y0,y1+1): b[y][x]=c
def save(b,name):
    open(name,'w').write('\n'.join(''.join(r) for r in b)+'\n')
