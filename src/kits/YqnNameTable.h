// Inventor keeps named nodes in two tables of 251 chains that never grow:
// names to nodes, walked each time a node is named, and nodes to names; the
// strings of names are kept once each in a third, of 1999 chains, walked for
// every name made. Naming grows with the square of the named nodes, and a
// scene opened as objects names each one.
#pragma once

namespace YqnNameTable {

// Replaces the three tables, with what they hold, by tables of `chains` chains
// (a prime), never narrower than they are. Called once at start-up, after
// SoDB::init.
void widen(int chains = 262139);

// The chains of the narrowest of the three tables now.
int chains();

// The most entries on one chain of the three tables now: what naming a node,
// or making a name, walks at worst.
int longestChain();

}  // namespace YqnNameTable
