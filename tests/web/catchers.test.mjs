// The page's build lets only the functions that catch have the code for
// catching, found by their names in the compiled objects: a function that
// catches and may be inlined (so that its catch would end up in a function
// not on the list) stops the build, and the page's own programs catch what
// their functions catch.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {removeDir, tempDir, top} from './driver.mjs';

const script = join(top, 'cmake/exception_catchers.py');

// Compiles `source` as the page's build compiles the game, but optimised
// for speed, where the compiler may inline any function (for size, the
// page's build inlines only what is marked inline); the run of the script
// over the object: its status, what it said and the list.
function catchersOf(source) {
  const dir = tempDir('vt3-catchers-');
  try {
    writeFileSync(join(dir, 'a.cpp'), source);
    execFileSync('em++', ['-std=c++17', '-O2', '-flto', '-fexceptions', '-c', 'a.cpp', '-o', 'a.o'],
                 {cwd: dir, stdio: 'pipe'});
    const run = spawnSync('python3', [script, 'llvm-dis-14', 'llvm-ar-14', join(dir, 'list.txt'),
                                      join(dir, 'a.o')], {encoding: 'utf8'});
    let list = null;
    try { list = readFileSync(join(dir, 'list.txt'), 'utf8').split('\n').filter(Boolean); } catch {}
    return {status: run.status, said: run.stderr, list};
  } finally {
    removeDir(dir);
  }
}

test('the functions that catch are listed, and one that may be inlined stops the build', () => {
  const marked = catchersOf(`
    #include "${top}/src/pc/catches.h"
    #include <stdexcept>
    int calls = 0;
    void mayThrow(int x) { ++calls; if (x) throw std::runtime_error("x"); }
    VT3_CATCHES int caught(int x) { try { mayThrow(x); } catch (const std::exception&) { return 1; } return 0; }
    int cleansUp(int x) { std::runtime_error kept("y"); mayThrow(x); return calls; }
    inline int noexceptOnly(int x) noexcept { mayThrow(x); return 2; }
    int lambda(int x) {
      auto f = [&]() VT3_CATCHES { try { mayThrow(x); } catch (...) { return 3; } return 0; };
      return f() + noexceptOnly(x);
    }
  `);
  assert.equal(marked.status, 0, marked.said);
  // The two that catch; not the one that only cleans up, nor the noexcept
  // one whose only handler ends the program.
  assert.equal(marked.list.length, 2, marked.list.join('\n'));
  assert.ok(marked.list.includes('_Z6caughti'), marked.list.join('\n'));
  assert.ok(marked.list.some((name) => name.startsWith('_ZZ6lambdaiENK3$_0clEv')), marked.list.join('\n'));

  // A function the compiler keeps (its address is taken) may be inlined by
  // the link.
  const unmarked = catchersOf(`
    #include <stdexcept>
    void mayThrow(int x) { if (x) throw std::runtime_error("x"); }
    struct Keys {
      static int read(int x) { try { mayThrow(x); } catch (const std::exception&) { return 1; } return 0; }
    };
    int (*kept)(int) = Keys::read;
  `);
  assert.notEqual(unmarked.status, 0);
  assert.match(unmarked.said, /not marked VT3_CATCHES/);
  assert.match(unmarked.said, /Keys::read\(int\)/);
  assert.equal(unmarked.list, null, 'no list is written');
});
