// Hashed name tables: buckets of singly linked entries that carry a name and
// a data pointer. A found entry moves to the front of its bucket.
#pragma once

struct DxfSymbol {
  DxfSymbol* next;
  void* data;
  char* name;
};

struct DxfSymbolTable {
  int bucketCount;
  DxfSymbol** buckets;
};

DxfSymbolTable* new_symbol_table(int bucketCount);
DxfSymbol* find_symbol(DxfSymbolTable* table, const char* name);
DxfSymbol* need_symbol(DxfSymbolTable* table, const char* name);
void remove_symbol(DxfSymbolTable* table, const char* name);
void free_symbol_table(DxfSymbolTable* table, void (*freeData)(void*));
// Calls `visit` on every non-null data pointer, bucket by bucket.
void sam_symbol_table(DxfSymbolTable* table, void (*visit)(void* data, void* context), void* context);
