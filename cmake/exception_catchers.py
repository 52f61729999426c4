#!/usr/bin/env python3
"""The functions of the page's program that catch an exception, one name a
line, for emscripten's list of the only functions in which catching works
(EXCEPTION_CATCHING_ALLOWED). Every other function lets an exception pass
with no code of its own for it: no landing pad, no clean-up, no call through
JavaScript for each call that may throw; that halves what exceptions cost
the page's download. An exception that passes a function so does not run
its destructors; what they free stays allocated, and the program's own
state is restored by the function that catches.

    exception_catchers.py LLVM_DIS LLVM_AR OUT FILE...

FILE is an object of the program or a library (.a) of them, as the compiler
wrote them for the link-time optimisation (LLVM bitcode). A function
catches when it begins a catch (calls __cxa_begin_catch), but for the
compiler's own landing pads that end the program (a throw out of a noexcept
function). The link optimises across files and inlines: a function that
catches keeps its name only if it is never inlined, so the game's own
functions that catch must be marked VT3_CATCHES (pc/catches.h); the list
is not written, and the build stops, while one is not. The library's own
(std::) are listed as they are; where one is inlined, its catch is lost,
which only matters when memory runs out.
"""
import os
import re
import subprocess
import sys
import tempfile

DEFINE = re.compile(r'^define [^@]*@("(?:[^"\\]|\\.)*"|[-\w$.]+)\((.*)$')
ATTRIBUTES = re.compile(r'^attributes #(\d+) = \{ (.*) \}$', re.M)


def objects(llvm_ar, paths, scratch):
    for path in paths:
        if path.endswith('.a'):
            folder = tempfile.mkdtemp(dir=scratch)
            subprocess.run([llvm_ar, 'x', os.path.abspath(path)], cwd=folder, check=True)
            for name in sorted(os.listdir(folder)):
                yield os.path.join(folder, name)
        else:
            yield path


def catchers(ir):
    """(name, never inlined) of each function of the module that catches."""
    groups = dict(ATTRIBUTES.findall(ir))
    found = []
    name, catches, attributes = None, False, []
    for line in ir.split('\n'):
        match = DEFINE.match(line)
        if match:
            name, catches = match.group(1).strip('"'), False
            # Only the function's own attribute groups are #N on the line.
            attributes = re.findall(r'#(\d+)', line)
        elif name is not None and line == '}':
            if catches and name != '__clang_call_terminate':
                noinline = any('noinline' in groups.get(a, '').split() for a in attributes)
                found.append((name, noinline))
            name = None
        elif name is not None and '@__cxa_begin_catch(' in line:
            catches = True
    return found


def main():
    if len(sys.argv) < 4:
        sys.exit('usage: exception_catchers.py LLVM_DIS LLVM_AR OUT FILE...')
    llvm_dis, llvm_ar, out = sys.argv[1:4]
    names, unmarked = set(), set()
    with tempfile.TemporaryDirectory() as scratch:
        for path in objects(llvm_ar, sys.argv[4:], scratch):
            ir = subprocess.run([llvm_dis, path, '-o', '-'], capture_output=True, text=True,
                                check=True).stdout
            for name, noinline in catchers(ir):
                names.add(name)
                if not noinline and not name.startswith('_ZNSt3__2') and \
                        not name.startswith('_ZNKSt3__2'):
                    unmarked.add(name)
    if unmarked:
        demangled = subprocess.run(['c++filt'], input='\n'.join(sorted(unmarked)),
                                   capture_output=True, text=True).stdout
        sys.exit('exception_catchers.py: these functions catch but are not marked VT3_CATCHES, '
                 'so the link may inline them and lose their catch:\n' + demangled)
    with open(out, 'w') as f:
        f.write(''.join(name + '\n' for name in sorted(names)))


if __name__ == '__main__':
    main()
