/*
 * Keeps named entries in a fixed number of buckets, each a singly linked chain. A lookup moves the
 * entry it finds to the head of its chain, and removal relies on this: it looks the name up, then
 * unlinks the head. The table owns the entries and their names, while the data pointers belong to
 * the caller, who may pass a function to free them with the table.
 */
#include "DxfSymbolTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Adds up the bytes of the name, so the order of letters does not count: with 10 buckets "ab" and
// "ba" both give 195 and land in bucket 5. Reading the bytes as unsigned keeps those above 127
// from counting as negative.
static int bucketOf(const DxfSymbolTable* table, const char* name) {
  unsigned long sum = 0;
  for (const unsigned char* p = (const unsigned char*)name; *p; p++) sum += *p;
  return (int)(sum % (unsigned long)table->bucketCount);
}

DxfSymbolTable* new_symbol_table(int bucketCount) {
  if (bucketCount <= 0) return nullptr;
  DxfSymbolTable* table = (DxfSymbolTable*)std::calloc(1, sizeof(DxfSymbolTable));
  if (!table) return nullptr;
  table->buckets = (DxfSymbol**)std::calloc(bucketCount, sizeof(DxfSymbol*));
  if (!table->buckets) {
    std::free(table);
    return nullptr;
  }
  table->bucketCount = bucketCount;
  return table;
}

DxfSymbol* find_symbol(DxfSymbolTable* table, const char* name) {
  DxfSymbol** head = &table->buckets[bucketOf(table, name)];
  DxfSymbol* previous = nullptr;
  for (DxfSymbol* s = *head; s; previous = s, s = s->next) {
    if (std::strcmp(s->name, name) != 0) continue;
    if (previous) {
      // The entry is unlinked before its own link is overwritten. In a chain A, B, C a search for
      // C leaves C, A, B.
      previous->next = s->next;
      s->next = *head;
      *head = s;
    }
    return s;
  }
  return nullptr;
}

DxfSymbol* need_symbol(DxfSymbolTable* table, const char* name) {
  if (DxfSymbol* s = find_symbol(table, name)) return s;
  // The zeroed entry starts with null data, which sam_symbol_table passes over until the caller
  // sets it.
  DxfSymbol* s = (DxfSymbol*)std::calloc(1, sizeof(DxfSymbol));
  if (!s) return nullptr;
  s->name = strdup(name);
  if (!s->name) {
    std::free(s);
    return nullptr;
  }
  DxfSymbol** head = &table->buckets[bucketOf(table, name)];
  s->next = *head;
  *head = s;
  return s;
}

void remove_symbol(DxfSymbolTable* table, const char* name) {
  DxfSymbol* s = find_symbol(table, name);
  if (!s) return;
  DxfSymbol** head = &table->buckets[bucketOf(table, name)];
  if (*head != s) {
    std::fprintf(stderr, "find_symbol broken???\n");
    return;
  }
  *head = s->next;
  std::free(s->name);
  std::free(s);
}

void free_symbol_table(DxfSymbolTable* table, void (*freeData)(void*)) {
  if (!table) return;
  for (int i = 0; i < table->bucketCount; i++) {
    for (DxfSymbol* s = table->buckets[i]; s;) {
      // The link is read first because the entry that holds it is about to be freed.
      DxfSymbol* next = s->next;
      if (freeData && s->data) freeData(s->data);
      std::free(s->name);
      std::free(s);
      s = next;
    }
  }
  std::free(table->buckets);
  std::free(table);
}

// The next link is read after `visit` returns, so `visit` must not remove the entry it is called
// for, nor look names up in this table, which reorders the chain.
void sam_symbol_table(DxfSymbolTable* table, void (*visit)(void*, void*), void* context) {
  for (int i = 0; i < table->bucketCount; i++)
    for (DxfSymbol* s = table->buckets[i]; s; s = s->next)
      if (s->data) visit(s->data, context);
}
