// Inventor's tables of node names, widened for many named objects.
#pragma once

namespace YqmNameTables {

// Inventor finds names and named nodes in two hash tables of 251 buckets
// that never grow: with thousands of named objects every lookup walks a
// long chain, and each new transform manipulator, whose parts are copied
// with their names, makes hundreds of them. Replaces both tables, with
// what they hold, by tables of `buckets` buckets. Call after SoDB::init.
void widen(int buckets = 32749);

// The buckets of the two tables now (for the tests).
int buckets();

}  // namespace YqmNameTables
