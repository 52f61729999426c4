#pragma once

// VT3_CATCHES marks a function that catches an exception (it has a try block
// with a handler): such a function is never inlined. The page's build lets
// only these functions catch, found by their names (the rest of the page's
// code lets an exception pass with no code of its own for it, which halves
// what exceptions cost its download), and it stops when a function that
// catches is not marked. It marks a lambda after its parameters.
#define VT3_CATCHES __attribute__((noinline))
