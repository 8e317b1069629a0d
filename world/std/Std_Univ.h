// Universal one-word values: an int, an unsigned, a float by its bits or a
// pointer carried through an untyped interface such as a visitor's context.
#pragma once

#include <cstdint>
#include <cstring>

// Never dereferenced: a SUniv* only carries bits.
struct SUniv;

// Only declared, so using a type with none of the specializations below fails to compile.
template <class T>
struct Conv;

template <>
struct Conv<int> {
  // Going through intptr_t extends the sign: -7 fills the upper bits with ones, which from_univ
  // cuts off again to give -7.
  static SUniv* to_univ(int v) { return reinterpret_cast<SUniv*>(static_cast<intptr_t>(v)); }
  static int from_univ(SUniv* u) { return static_cast<int>(reinterpret_cast<intptr_t>(u)); }
};

template <>
struct Conv<unsigned int> {
  static SUniv* to_univ(unsigned int v) { return reinterpret_cast<SUniv*>(static_cast<uintptr_t>(v)); }
  static unsigned int from_univ(SUniv* u) {
    return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(u));
  }
};

template <>
struct Conv<float> {
  static SUniv* to_univ(float v) {
    uint32_t bits;
    // memcpy moves the bit pattern, where a cast would convert the value: 1.5f travels as
    // 0x3FC00000, not as 1.
    memcpy(&bits, &v, sizeof bits);
    return reinterpret_cast<SUniv*>(static_cast<uintptr_t>(bits));
  }
  static float from_univ(SUniv* u) {
    uint32_t bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(u));
    float v;
    memcpy(&v, &bits, sizeof v);
    return v;
  }
};

template <class T>
struct Conv<T*> {
  // The const_cast also admits a const T; from_univ puts the const back through T*.
  static SUniv* to_univ(T* p) { return reinterpret_cast<SUniv*>(const_cast<void*>(static_cast<const void*>(p))); }
  static T* from_univ(SUniv* u) { return reinterpret_cast<T*>(u); }
};

// Keeps the low 32 bits, so a 64-bit address does not survive, while a value from
// unsigned_to_pointer does.
inline unsigned int pointer_to_unsigned(const void* p) {
  return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(p));
}
inline void* unsigned_to_pointer(unsigned int v) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(v));
}
inline float pointer_to_float(const void* p) {
  return Conv<float>::from_univ(reinterpret_cast<SUniv*>(const_cast<void*>(p)));
}
inline void* float_to_pointer(const float& v) { return Conv<float>::to_univ(v); }
