// The geometry value types the CAD entity records are built from: a point, a
// vector and a scale in three dimensions, and a growable array with a logical
// length, a physical length and a grow length. Header-only; only what the
// suite uses.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

class AcGePoint3d {
 public:
  static const AcGePoint3d kOrigin;

  AcGePoint3d() = default;
  AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  bool operator==(const AcGePoint3d& other) const { return x == other.x && y == other.y && z == other.z; }
  bool operator!=(const AcGePoint3d& other) const { return !(*this == other); }
  bool isEqualTo(const AcGePoint3d& other) const { return *this == other; }
  AcGePoint3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }

  double x = 0;
  double y = 0;
  double z = 0;
};
inline const AcGePoint3d AcGePoint3d::kOrigin(0, 0, 0);

class AcGeVector3d {
 public:
  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;

  AcGeVector3d() = default;
  AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  bool operator==(const AcGeVector3d& other) const { return x == other.x && y == other.y && z == other.z; }
  bool operator!=(const AcGeVector3d& other) const { return !(*this == other); }

  double x = 0;
  double y = 0;
  double z = 0;
};
inline const AcGeVector3d AcGeVector3d::kXAxis(1, 0, 0);
inline const AcGeVector3d AcGeVector3d::kYAxis(0, 1, 0);
inline const AcGeVector3d AcGeVector3d::kZAxis(0, 0, 1);

class AcGeScale3d {
 public:
  AcGeScale3d() = default;
  explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

  bool operator==(const AcGeScale3d& other) const { return sx == other.sx && sy == other.sy && sz == other.sz; }
  bool operator!=(const AcGeScale3d& other) const { return !(*this == other); }
  double operator[](int i) const { return i == 0 ? sx : i == 1 ? sy : sz; }
  double& operator[](int i) { return i == 0 ? sx : i == 1 ? sy : sz; }

  double sx = 1;
  double sy = 1;
  double sz = 1;
};

// A growable array. The logical length counts the elements in use; the
// physical length is the storage held. When an append or a longer logical
// length needs more storage, the storage grows by the grow length, or to the
// needed length when that is more. Elements past the logical length keep their
// values until they are reused; a longer logical length exposes them (fresh
// storage holds default-constructed elements).
template <class T>
class AcArray {
 public:
  explicit AcArray(int physicalLength = 0, int growLength = 8)
      : m_nPhysical(std::max(physicalLength, 0)), m_nGrow(std::max(growLength, 1)) {
    if (m_nPhysical > 0) m_pData = std::make_unique<T[]>(static_cast<size_t>(m_nPhysical));
  }
  AcArray(const AcArray& other) : AcArray(other.m_nLogical, other.m_nGrow) { CopyFrom(other); }
  AcArray& operator=(const AcArray& other) {
    if (this != &other) {
      if (m_nPhysical < other.m_nLogical) Reallocate(other.m_nLogical);
      CopyFrom(other);
    }
    return *this;
  }
  AcArray(AcArray&& other) noexcept { Swap(other); }
  AcArray& operator=(AcArray&& other) noexcept {
    if (this != &other) {
      AcArray empty;
      Swap(empty);
      Swap(other);
    }
    return *this;
  }

  int length() const { return m_nLogical; }
  int logicalLength() const { return m_nLogical; }
  int physicalLength() const { return m_nPhysical; }
  int growLength() const { return m_nGrow; }
  bool isEmpty() const { return m_nLogical == 0; }

  // Appends an element; returns its index.
  int append(const T& value) {
    if (m_nLogical >= m_nPhysical) Reallocate(Grown(m_nLogical + 1));
    m_pData[m_nLogical] = value;
    return m_nLogical++;
  }
  AcArray& setLogicalLength(int n) {
    n = std::max(n, 0);
    if (n > m_nPhysical) Reallocate(Grown(n));
    m_nLogical = n;
    return *this;
  }
  AcArray& setPhysicalLength(int n) {
    Reallocate(std::max(n, 0));
    m_nLogical = std::min(m_nLogical, m_nPhysical);
    return *this;
  }
  AcArray& setGrowLength(int n) {
    m_nGrow = std::max(n, 1);
    return *this;
  }
  AcArray& removeAll() {
    m_nLogical = 0;
    return *this;
  }

  // Indexed access; the index must lie below the logical length.
  T& operator[](int i) { return m_pData[i]; }
  const T& operator[](int i) const { return m_pData[i]; }
  T& at(int i) { return m_pData[i]; }
  const T& at(int i) const { return m_pData[i]; }
  const T* asArrayPtr() const { return m_pData.get(); }
  T* asArrayPtr() { return m_pData.get(); }

 private:
  int Grown(int needed) const { return std::max(needed, m_nPhysical + m_nGrow); }
  void Reallocate(int n) {
    std::unique_ptr<T[]> data = n > 0 ? std::make_unique<T[]>(static_cast<size_t>(n)) : nullptr;
    for (int i = 0; i < std::min(n, m_nPhysical); ++i) data[i] = std::move(m_pData[i]);
    m_pData = std::move(data);
    m_nPhysical = n;
  }
  void CopyFrom(const AcArray& other) {
    for (int i = 0; i < other.m_nLogical; ++i) m_pData[i] = other.m_pData[i];
    m_nLogical = other.m_nLogical;
  }
  void Swap(AcArray& other) noexcept {
    std::swap(m_pData, other.m_pData);
    std::swap(m_nLogical, other.m_nLogical);
    std::swap(m_nPhysical, other.m_nPhysical);
    std::swap(m_nGrow, other.m_nGrow);
  }

  std::unique_ptr<T[]> m_pData;
  int m_nLogical = 0;
  int m_nPhysical = 0;
  int m_nGrow = 8;
};

typedef AcArray<AcGePoint3d> AcGePoint3dArray;
typedef AcArray<double> AcGeDoubleArray;
