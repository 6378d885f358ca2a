// Reference-counted interfaces in the manner of the IDE's object model: every
// interface derives from IInterface, is identified by a TGUID and is reached
// from another interface of the same object through QueryInterface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace ToolsAPI {

struct TGUID {
  std::uint32_t D1;
  std::uint16_t D2;
  std::uint16_t D3;
  std::uint8_t D4[8];

  friend constexpr bool operator==(const TGUID& A, const TGUID& B) {
    if (A.D1 != B.D1 || A.D2 != B.D2 || A.D3 != B.D3) return false;
    for (int I = 0; I < 8; ++I) {
      if (A.D4[I] != B.D4[I]) return false;
    }
    return true;
  }
};

// Interfaces are released, never deleted, by their users; hence the
// protected destructors. Interface bases are virtual so that one object
// implementing several interfaces of one family holds each base once.
class IInterface {
 public:
  static constexpr TGUID IID{0xbc6fdd4f, 0xa0a4, 0x4f85, {0x8f, 0x96, 0x24, 0xcf, 0x72, 0x77, 0x5a, 0x02}};
  // On success stores the interface (already counted) in AObj.
  virtual bool QueryInterface(const TGUID& AIID, void** AObj) = 0;
  virtual int AddRef() = 0;
  virtual int Release() = 0;

 protected:
  ~IInterface() = default;
};

// An owning reference to an interface: counts on copy, releases on destruction.
template <typename T>
class TInterfacePtr {
 public:
  TInterfacePtr() = default;
  TInterfacePtr(std::nullptr_t) {}
  explicit TInterfacePtr(T* APtr) : FPtr(APtr) {
    if (FPtr) FPtr->AddRef();
  }
  TInterfacePtr(const TInterfacePtr& AOther) : TInterfacePtr(AOther.FPtr) {}
  TInterfacePtr(TInterfacePtr&& AOther) noexcept : FPtr(std::exchange(AOther.FPtr, nullptr)) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TInterfacePtr(const TInterfacePtr<U>& AOther) : TInterfacePtr(static_cast<T*>(AOther.get())) {}
  ~TInterfacePtr() { reset(); }

  TInterfacePtr& operator=(TInterfacePtr AOther) noexcept {
    std::swap(FPtr, AOther.FPtr);
    return *this;
  }

  // Takes over a reference that has already been counted.
  static TInterfacePtr Adopt(T* APtr) {
    TInterfacePtr R;
    R.FPtr = APtr;
    return R;
  }

  void reset() {
    if (T* P = std::exchange(FPtr, nullptr)) P->Release();
  }
  T* get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  T& operator*() const { return *FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }

 private:
  T* FPtr = nullptr;
};

// Asks AInstance for interface T; true when the object implements it.
template <typename T, typename U>
bool Supports(U* AInstance, TInterfacePtr<T>& AIntf) {
  AIntf.reset();
  void* P = nullptr;
  if (!AInstance || !AInstance->QueryInterface(T::IID, &P) || !P) return false;
  AIntf = TInterfacePtr<T>::Adopt(static_cast<T*>(P));
  return true;
}

template <typename T, typename U>
bool Supports(const TInterfacePtr<U>& AInstance, TInterfacePtr<T>& AIntf) {
  return Supports(AInstance.get(), AIntf);
}

// The usual base of an implementation: counts its references and destroys
// itself when the last one is released.
class TInterfacedObject : public virtual IInterface {
 public:
  TInterfacedObject() = default;
  TInterfacedObject(const TInterfacedObject&) = delete;
  TInterfacedObject& operator=(const TInterfacedObject&) = delete;
  virtual ~TInterfacedObject() = default;

  int AddRef() override { return ++FRefCount; }
  int Release() override {
    const int Count = --FRefCount;
    if (Count == 0) delete this;
    return Count;
  }
  int RefCount() const { return FRefCount; }

 protected:
  // Answers QueryInterface for the interfaces TIntfs (and IInterface).
  template <typename... TIntfs, typename TSelf>
  static bool GetInterface(TSelf* ASelf, const TGUID& AIID, void** AObj) {
    *AObj = nullptr;
    if (AIID == IInterface::IID) {
      *AObj = static_cast<IInterface*>(ASelf);
    } else {
      ((AIID == TIntfs::IID ? (*AObj = static_cast<TIntfs*>(ASelf), true) : false) || ...);
    }
    if (!*AObj) return false;
    ASelf->AddRef();
    return true;
  }

 private:
  int FRefCount = 0;
};

// Creates an implementation object and returns the first counted reference.
template <typename T, typename... Args>
TInterfacePtr<T> MakeInterfaced(Args&&... AArgs) {
  return TInterfacePtr<T>(new T(std::forward<Args>(AArgs)...));
}

}  // namespace ToolsAPI
