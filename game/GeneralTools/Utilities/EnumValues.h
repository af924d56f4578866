#pragma once
// Lists every declared value of an enumeration, in ascending numeric order, for the toolbox's random
// enumeration pick. C++ cannot list an enumeration's values by itself, so each enumeration that is drawn
// at random specialises this next to its declaration:
//   template <> struct VLM::EnumValues<Kind> { static constexpr std::array Values{Kind::A, Kind::B}; };

namespace VLM
{

template <typename T> struct EnumValues;

} // namespace VLM
