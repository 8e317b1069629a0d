// The kernel's small toolkit: the singly linked list that holds every
// collection, 4x4 matrices (translation in the last column, points as
// columns), triples, vectors and quaternions. Angles are radians. Vector and
// quaternion misuse is printed on the standard output and a safe value used.
#pragma once

class quatClass;
class vectorClass;

// Items are held as void pointers with an integer key. Nothing records their type, so whoever
// reads an item must cast it back to the type that was appended.
class sLinkClass {
 public:
  struct node {
    int key;
    void* item;
    node* next;
  };

  sLinkClass() = default;
  ~sLinkClass();
  // A copy would share the nodes of the original, so the list can only be passed by reference or
  // pointer.
  sLinkClass(const sLinkClass&) = delete;
  sLinkClass& operator=(const sLinkClass&) = delete;

  void append(void* item, int key);
  void remove(void* item);
  // There is one cursor per list, so two walks that both use it disturb each other. On an empty
  // list the cursor becomes null and atEnd() is true at once.
  void rewind() { cursor = first; }
  bool atEnd() const { return cursor == nullptr; }
  void* next();
  void* find(int key);
  int count() const { return nodes; }
  bool isEmpty() const { return first == nullptr; }
  // Walks without the cursor (cursor-free walks may nest).
  node* head() const { return first; }

 private:
  node* cursor = nullptr;
  node* first = nullptr;
  node* last = nullptr;
  int nodes = 0;
};

class matrixClass {
 public:
  matrixClass() { setIdentity(); }
  void setIdentity();
  void setFromQuat(const quatClass& q);
  void translate(float x, float y, float z);
  void transformPoint(class point3& p) const;
  // Elements are stored row by row: at(1, 3), the y part of the translation, is m[7]. Neither
  // index is checked; both must lie in 0 to 3.
  float& at(int row, int column) { return m[4 * row + column]; }
  float at(int row, int column) const { return m[4 * row + column]; }
  float m[16];
};

// The drawers pass the address of x as an array of three floats. Keep x, y and z adjacent and in
// this order.
class point3 {
 public:
  point3() = default;
  point3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  void set(float x_, float y_, float z_) { x = x_, y = y_, z = z_; }
  void copyFrom(const point3& p) { *this = p; }
  void copyTo(point3& p) const { p = *this; }
  point3& operator+=(const vectorClass& v);
  vectorClass operator-(const point3& other) const;
  point3& operator*=(float s);
  void rotate(const quatClass& q);
  float x = 0, y = 0, z = 0;
};

class vectorClass {
 public:
  vectorClass() = default;
  vectorClass(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  void set(float x_, float y_, float z_) { x = x_, y = y_, z = z_; }
  // Takes the point as the vector that leads to it from the origin.
  void set(const point3& p) { x = p.x, y = p.y, z = p.z; }
  void copyTo(point3& p) const { p.set(x, y, z); }
  float Mag() const;
  void Unit();
  float dot(const vectorClass& o) const { return x * o.x + y * o.y + z * o.z; }
  void cross(const vectorClass& o, vectorClass& out) const;
  float& operator[](int i);
  vectorClass& operator/=(float s);
  vectorClass& operator*=(float s);
  vectorClass& operator+=(const vectorClass& o);
  void rotate(const quatClass& q);
  void rotateAbout(const vectorClass& axis, float angle);
  float x = 0, y = 0, z = 0;
};

// Vector part first, then the scalar w. A default quaternion is the identity, (0, 0, 0) with w =
// 1, so it can be used as "no rotation" without further set-up.
class quatClass {
 public:
  quatClass() = default;
  quatClass(float x, float y, float z, float w_) : v(x, y, z), w(w_) {}
  void setIdentity() { v.set(0, 0, 0), w = 1; }
  float& operator[](int i);
  void multiply(const quatClass& other, quatClass& out) const;
  quatClass& operator*=(const quatClass& other);
  void setAxisRotation(int axis, float angle);
  void setRotation(const vectorClass& axis, float angle);
  void rotateAxis(int axis, float angle);
  void rotate(const vectorClass& axis, float angle);
  float Mag() const;
  void invert();
  void Inverse(quatClass& out) const;
  vectorClass v;
  float w = 1;
};

// The extern gives the whole program one shared object, where a plain const would be private to
// each source file. Do not read the axes while initialising a static object of another source
// file, as the order between files is not fixed.
extern const vectorClass X_AXIS;
extern const vectorClass Y_AXIS;
extern const vectorClass Z_AXIS;
