// Allocation that ends the program when memory runs out, the one answer both programs give
// to it: what is left of a half-made operation could not be trusted. The text names the
// operation that failed.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "orv/services.h"

// A new T made from args. When memory is short, END gets the text and does not return:
// FatalError's "FATAL!" box and failure status, unless the operation ends otherwise.
template <typename T, auto END = FatalError, typename... ARGS>
T* NewOrDie(const char* failureText, ARGS&&... args) {
  T* object = new (std::nothrow) T(std::forward<ARGS>(args)...);
  if (!object) END(failureText);
  return object;
}

// count value-initialised Ts, under the same rule.
template <typename T, auto END = FatalError>
T* NewArrayOrDie(size_t count, const char* failureText) {
  T* array = new (std::nothrow) T[count]();
  if (!array) END(failureText);
  return array;
}
