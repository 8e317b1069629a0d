// Inventor keeps the name of every named node in one table of 251 chains
// and walks a whole chain each time it names a node: naming grows with the
// square of the named nodes, and a scene opened as objects names each one.
#pragma once

namespace YqnNameTable {

// Gives the table room for many thousands of named nodes, keeping the
// names already given. Called once at start-up.
void enlarge();

}  // namespace YqnNameTable
