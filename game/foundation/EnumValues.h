#pragma once
// Every value of an enumeration in declaration order. C++ cannot list an enumeration's values
// by itself, so each enumeration that wants it says them once, next to its declaration:
//
//   template <> struct EnumValues<Colour> {
//       static constexpr std::array values{Colour::Red, Colour::Green};
//   };
template <class T> struct EnumValues;
