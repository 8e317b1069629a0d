// The root of every class of the world tools: an instance number, a hash and
// one pattern of run-time class identity (class name, class id, conformance
// test and down-casts) that does not use the language's type information.
#pragma once

#include "Std_GC.h"

class Std_Obj;

// The conformance function of a class: true for its own class id and the ids
// of all its bases.
typedef bool (*Std_Class_Conformance)(unsigned long class_id);

// The class-identity pattern, written once. NAME is the class name as text and
// BASE the direct base class; a class that follows the pattern says
// STD_OBJ_IDENTITY(Class, "Class", Base) in its public part.
#define STD_OBJ_IDENTITY(CLASS, NAME, BASE)                                            \
  static const char* get_static_class_name() { return NAME; }                          \
  static unsigned long get_static_class_id() {                                          \
    return reinterpret_cast<unsigned long>(&CLASS::get_static_class_id);                \
  }                                                                                     \
  static bool has_superclass(unsigned long id) {                                        \
    return id == CLASS::get_static_class_id() || BASE::has_superclass(id);              \
  }                                                                                     \
  static bool is_direct_instance(const Std_Obj* o) {                                    \
    return o != nullptr && o->get_dynamic_class_id() == CLASS::get_static_class_id();   \
  }                                                                                     \
  static bool is_instance(const Std_Obj* o) {                                           \
    return o != nullptr && o->get_class_conformance_function()(CLASS::get_static_class_id()); \
  }                                                                                     \
  static const CLASS* const_castdown(const Std_Obj* o) {                                \
    return is_instance(o) ? static_cast<const CLASS*>(o->get_this_ptr()) : nullptr;     \
  }                                                                                     \
  static CLASS* castdown(Std_Obj* o) {                                                  \
    return is_instance(o) ? static_cast<CLASS*>(o->get_this_ptr()) : nullptr;           \
  }                                                                                     \
  const CLASS* get_this_ptr() const override { return this; }                           \
  CLASS* get_this_ptr() override { return this; }                                       \
  const char* get_dynamic_class_name() const override { return get_static_class_name(); } \
  unsigned long get_dynamic_class_id() const override { return get_static_class_id(); } \
  Std_Class_Conformance get_class_conformance_function() const override {               \
    return &CLASS::has_superclass;                                                      \
  }

// The part of the pattern that the container templates carry: the class
// functions for name, id and superclasses, and the five virtual slots.
// is_instance is declared only.
#define STD_OBJ_PARTIAL_IDENTITY(CLASS, NAME)                                         \
  static const char* get_static_class_name() { return NAME; }                          \
  static unsigned long get_static_class_id() {                                          \
    return reinterpret_cast<unsigned long>(&CLASS::get_static_class_id);                \
  }                                                                                     \
  static bool has_superclass(unsigned long id) {                                        \
    return id == CLASS::get_static_class_id() || Std_Obj::has_superclass(id);           \
  }                                                                                     \
  static bool is_instance(const Std_Obj* o);                                            \
  const CLASS* get_this_ptr() const override { return this; }                           \
  CLASS* get_this_ptr() override { return this; }                                       \
  const char* get_dynamic_class_name() const override { return get_static_class_name(); } \
  unsigned long get_dynamic_class_id() const override { return get_static_class_id(); } \
  Std_Class_Conformance get_class_conformance_function() const override {               \
    return &CLASS::has_superclass;                                                      \
  }

class Std_Obj : public virtual Std_GC {
 public:
  Std_Obj() : instance_id(++instance_counter) {}
  // A copy is a new object with a number of its own.
  Std_Obj(const Std_Obj&) : Std_GC(), instance_id(++instance_counter) {}
  Std_Obj& operator=(const Std_Obj&) { return *this; }

  // Virtual slots 1 to 5.
  virtual const Std_Obj* get_this_ptr() const { return this; }
  virtual Std_Obj* get_this_ptr() { return this; }
  virtual const char* get_dynamic_class_name() const { return get_static_class_name(); }
  virtual unsigned long get_dynamic_class_id() const { return get_static_class_id(); }
  virtual Std_Class_Conformance get_class_conformance_function() const {
    return &Std_Obj::has_superclass;
  }

  static const char* get_static_class_name() { return "Std_Obj"; }
  static unsigned long get_static_class_id() {
    return reinterpret_cast<unsigned long>(&Std_Obj::get_static_class_id);
  }
  static bool has_superclass(unsigned long id) { return id == get_static_class_id(); }
  static bool is_direct_instance(const Std_Obj* o) {
    return o != nullptr && o->get_dynamic_class_id() == get_static_class_id();
  }
  static bool is_instance(const Std_Obj* o) { return o != nullptr; }
  static const Std_Obj* const_castdown(const Std_Obj* o) { return o; }
  static Std_Obj* castdown(Std_Obj* o) { return o; }

  int get_instance_id() const { return instance_id; }
  unsigned int get_hash() const { return (static_cast<unsigned int>(instance_id) & 0x0FFFFFFF) * 3; }
  static unsigned int instance_hash(const Std_Obj* const& p) { return p->get_hash(); }
  static bool instance_same(const Std_Obj* const& a, const Std_Obj* const& b) { return a == b; }

  static int instance_counter;

  // For process-wide sentinels made before main: they take no number, so the
  // first object a program makes is number 1.
  struct Unnumbered {};
  explicit Std_Obj(Unnumbered) : instance_id(0) {}

 private:
  int instance_id;
};
