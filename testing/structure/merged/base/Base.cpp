// Returns the constant 1, with no input and no shared state.
int base() { return 1; }
