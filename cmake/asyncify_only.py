#!/usr/bin/env python3
"""Which functions of the page's program can be on the stack when it sleeps:
their names, one a line, for Asyncify's list of the only functions it
instruments (ASYNCIFY_ONLY). Without the list Asyncify counts every call
through a pointer, and every call that may throw (they go out to JavaScript
and back through invoke_*), as one that may sleep: nearly the whole program.

    asyncify_only.py PROGRAM.wasm SLEEPING_IMPORT... > LIST

PROGRAM.wasm is the program linked the same way but without Asyncify, and with
its function names (--profiling-funcs): the functions Asyncify sees are the
same. A function can sleep when it calls a sleeping import or a function that
can sleep: directly; through invoke_* with a constant slot of the table (a
call that may throw); or through the table with a slot not known here, which
may be any function of the table of that type. The libraries are taken to
call nothing that sleeps but through std::function: a library function
(std::..., or a name without a namespace but for main) is never counted as
sleeping unless its name tells that it invokes a callable. The game's own
code may sleep anywhere.

The program that Asyncify instruments calls through dynCall_* from
JavaScript when a call may throw; those are listed too.
"""
import sys


class Reader:
    def __init__(self, data, pos=0, end=None):
        self.data = data
        self.pos = pos
        self.end = len(data) if end is None else end

    def byte(self):
        b = self.data[self.pos]
        self.pos += 1
        return b

    def uleb(self):
        result = shift = 0
        while True:
            b = self.byte()
            result |= (b & 0x7F) << shift
            shift += 7
            if b < 0x80:
                return result

    def name(self):
        n = self.uleb()
        s = self.data[self.pos:self.pos + n].decode("utf-8", "replace")
        self.pos += n
        return s

    def skip(self, n):
        self.pos += n


def value_types(r):
    return tuple(r.byte() for _ in range(r.uleb()))


UNKNOWN = None


def arity(op):
    """(pops, pushes) of a plain numeric instruction, or None."""
    if op in (0x45, 0x50) or 0x67 <= op <= 0x69 or 0x79 <= op <= 0x7B or 0x8B <= op <= 0x91 \
            or 0x99 <= op <= 0x9F or 0xA7 <= op <= 0xC4:
        return 1, 1
    if 0x46 <= op <= 0x4F or 0x51 <= op <= 0x66 or 0x6A <= op <= 0x78 or 0x7C <= op <= 0x8A \
            or 0x92 <= op <= 0x98 or 0xA0 <= op <= 0xA6:
        return 2, 1
    return None


class Body:
    """Walks one function body's instructions, keeping a stack of what is
    known of each value (an i32.const's value, or UNKNOWN), to tell calls,
    and for an invoke_* call, its first operand."""

    def __init__(self, r, types, func_types):
        self.r, self.types, self.func_types = r, types, func_types

    def block_arity(self):
        r = self.r
        b = r.data[r.pos]
        if b == 0x40:
            r.skip(1)
            return 0, 0
        if b in (0x7F, 0x7E, 0x7D, 0x7C, 0x7B, 0x70, 0x6F):
            r.skip(1)
            return 0, 1
        params, results = self.types[r.uleb()]
        return len(params), len(results)

    def walk(self, on_call, on_indirect):
        r = self.r
        stack = []
        frames = []  # (height below the block's parameters, its results, its parameters)

        def pop(n=1):
            values = []
            for _ in range(n):
                floor = frames[-1][0] if frames else 0
                values.append(stack.pop() if len(stack) > floor else UNKNOWN)
            return values[::-1]

        def push(n=1, value=UNKNOWN):
            stack.extend([value] * n)

        def unreachable():
            del stack[frames[-1][0] if frames else 0:]

        while r.pos < r.end:
            op = r.byte()
            plain = arity(op)
            if plain:
                pop(plain[0])
                push(plain[1])
            elif op in (0x02, 0x03):
                params, results = self.block_arity()
                pop(params)
                frames.append((len(stack), results, params))
                push(params)
            elif op == 0x04:
                params, results = self.block_arity()
                pop(1)
                pop(params)
                frames.append((len(stack), results, params))
                push(params)
            elif op == 0x05:
                height, results, params = frames[-1]
                del stack[height:]
                push(params)
            elif op == 0x0B:
                if not frames:
                    continue  # the function's own end
                height, results, _ = frames.pop()
                del stack[height:]
                push(results)
            elif op == 0x00 or op == 0x0C or op == 0x0F:
                if op == 0x0C:
                    r.uleb()
                unreachable()
            elif op == 0x0D:
                r.uleb()
                pop(1)
            elif op == 0x0E:
                for _ in range(r.uleb() + 1):
                    r.uleb()
                pop(1)
                unreachable()
            elif op == 0x01:
                pass
            elif op == 0x10:
                callee = r.uleb()
                params, results = self.func_types[callee]
                args = pop(len(params))
                on_call(callee, args)
                push(len(results))
            elif op == 0x11:
                params, results = self.types[r.uleb()]
                r.uleb()  # the table
                pop(1)
                pop(len(params))
                on_indirect((params, results))
                push(len(results))
            elif op == 0x1A:
                pop(1)
            elif op == 0x1B:
                pop(3)
                push(1)
            elif op == 0x1C:
                value_types(r)
                pop(3)
                push(1)
            elif op == 0x20 or op == 0x23:
                r.uleb()
                push(1)
            elif op == 0x21 or op == 0x24:
                r.uleb()
                pop(1)
            elif op == 0x22:
                r.uleb()
                pop(1)
                push(1)
            elif op == 0x25:
                r.uleb()
                pop(1)
                push(1)
            elif op == 0x26:
                r.uleb()
                pop(2)
            elif 0x28 <= op <= 0x35:
                r.uleb()
                r.uleb()
                pop(1)
                push(1)
            elif 0x36 <= op <= 0x3E:
                r.uleb()
                r.uleb()
                pop(2)
            elif op == 0x3F:
                r.byte()
                push(1)
            elif op == 0x40:
                r.byte()
                pop(1)
                push(1)
            elif op == 0x41:
                push(1, sleb(r))
            elif op == 0x42:
                r.uleb()
                push(1)
            elif op == 0x43:
                r.skip(4)
                push(1)
            elif op == 0x44:
                r.skip(8)
                push(1)
            elif op == 0xD0:
                r.byte()
                push(1)
            elif op == 0xD1:
                pop(1)
                push(1)
            elif op == 0xD2:
                r.uleb()
                push(1)
            elif op == 0xFC:
                sub = r.uleb()
                if sub <= 7:
                    pop(1)
                    push(1)
                elif sub == 8:
                    r.uleb()
                    r.byte()
                    pop(3)
                elif sub == 9:
                    r.uleb()
                elif sub == 10:
                    r.byte()
                    r.byte()
                    pop(3)
                elif sub == 11:
                    r.byte()
                    pop(3)
                else:
                    raise ValueError("unknown 0xFC instruction %d" % sub)
            else:
                raise ValueError("unknown instruction 0x%02x at %d" % (op, r.pos - 1))


def sleb(r):
    result = shift = 0
    while True:
        b = r.byte()
        result |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            if b & 0x40:
                result -= 1 << shift
            return result


def analyse(data, sleeping):
    if data[:4] != b"\0asm":
        raise ValueError("not a wasm file")
    r = Reader(data, 8)
    types, func_types, imports, bodies = [], [], [], []
    table, names = {}, {}  # table slot: function; function: name
    while r.pos < len(data):
        section = r.byte()
        size = r.uleb()
        end = r.pos + size
        s = Reader(data, r.pos, end)
        if section == 1:
            for _ in range(s.uleb()):
                assert s.byte() == 0x60
                types.append((value_types(s), value_types(s)))
        elif section == 2:
            for _ in range(s.uleb()):
                s.name()
                field = s.name()
                kind = s.byte()
                if kind == 0:
                    imports.append(field)
                    func_types.append(types[s.uleb()])
                elif kind == 1:
                    s.byte()
                    if s.uleb() & 1:
                        s.uleb()
                    s.uleb()
                elif kind == 2:
                    if s.uleb() & 1:
                        s.uleb()
                    s.uleb()
                elif kind == 3:
                    s.skip(2)
                else:
                    raise ValueError("unknown import kind %d" % kind)
        elif section == 3:
            for _ in range(s.uleb()):
                func_types.append(types[s.uleb()])
        elif section == 9:
            for _ in range(s.uleb()):
                flags = s.uleb()
                if flags != 0:
                    raise ValueError("element segment of kind %d" % flags)
                # The offset: i32.const N or global.get G, then end.
                op = s.byte()
                if op not in (0x41, 0x23):
                    raise ValueError("element offset of instruction 0x%02x" % op)
                offset = sleb(s) if op == 0x41 else 0
                if s.byte() != 0x0B:
                    raise ValueError("element offset of more than one instruction")
                for k in range(s.uleb()):
                    table[offset + k] = s.uleb()
        elif section == 10:
            for _ in range(s.uleb()):
                length = s.uleb()
                body_end = s.pos + length
                b = Reader(data, s.pos, body_end)
                for _ in range(b.uleb()):
                    b.uleb()
                    b.byte()
                bodies.append((b.pos, body_end))
                s.pos = body_end
        elif section == 0:
            if s.name() == "name":
                while s.pos < end:
                    kind = s.byte()
                    sub_end = s.pos + s.uleb()
                    if kind == 1:
                        for _ in range(s.uleb()):
                            index = s.uleb()
                            names[index] = s.name()
                    s.pos = sub_end
        r.pos = end

    n_imports = len(imports)
    # The import's own name: the field may have been shortened.
    imports = [names.get(i, field) for i, field in enumerate(imports)]
    # Who calls whom: direct calls, calls through invoke_* to a known slot
    # of the table, and the types of the other indirect calls.
    direct = [set() for _ in bodies]
    indirect = [set() for _ in bodies]
    for i, (start, end) in enumerate(bodies):
        def on_call(callee, args, i=i):
            if callee < n_imports and imports[callee].startswith("invoke_"):
                if args and isinstance(args[0], int) and args[0] in table:
                    direct[i].add(table[args[0]])
                else:
                    params, results = func_types[callee]
                    indirect[i].add((params[1:], results))
            else:
                direct[i].add(callee)
        Body(Reader(data, start, end), types, func_types).walk(on_call, indirect[i].add)

    def library(index):
        name = names.get(index, "")
        if "main" in name and "::" not in name:
            return False
        if name.startswith("std::"):
            return "function" not in name and "__invoke" not in name
        return "::" not in name or name.startswith("__cxxabiv1::")

    can_sleep = set()  # function indices (imports included)
    for index in range(n_imports):
        if imports[index] in sleeping:
            can_sleep.add(index)
    sleeping_types = set()
    changed = True
    while changed:
        changed = False
        for index in table.values():
            if index in can_sleep and func_types[index] not in sleeping_types:
                sleeping_types.add(func_types[index])
                changed = True
        for i in range(len(bodies)):
            index = n_imports + i
            if index in can_sleep or library(index):
                continue
            if direct[i] & can_sleep or indirect[i] & sleeping_types:
                can_sleep.add(index)
                changed = True

    never = []
    for i in range(len(bodies)):
        index = n_imports + i
        if index not in can_sleep and index in names:
            never.append(names[index])
    sleepers = [names.get(n_imports + i, "?") for i in range(len(bodies))
                if n_imports + i in can_sleep]
    return never, sleepers


def listed(name):
    # The compiler driver reads ".", "#" and "?" in a listed name as " ", "&"
    # and ",": the wildcard stands for them.
    for c in ".#?":
        name = name.replace(c, "*")
    return name


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: asyncify_only.py PROGRAM.wasm SLEEPING_IMPORT...")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    never, sleepers = analyse(data, set(sys.argv[2:]))
    for name in sorted(set(listed(n) for n in sleepers if "\n" not in n and n != "?")):
        print(name)
    print("dynCall_*")
    print("legalstub$dynCall_*")
    print("asyncify_only.py: %d functions can sleep, %d never do" % (len(sleepers), len(never)),
          file=sys.stderr)


if __name__ == "__main__":
    main()
