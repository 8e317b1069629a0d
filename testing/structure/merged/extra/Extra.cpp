// Returns the constant 2, with no input and no shared state.
int extra() { return 2; }
