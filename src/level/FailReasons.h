#pragma once
// Why a level was lost, as the failure panel says it. The level timer, the player's death and the
// failure zones report one of these with the failure; a failure zone may carry its own.

namespace mb::failreason {

inline constexpr const char* kTimeUp = "Time up";
inline constexpr const char* kDestroyed = "Destroyed";
inline constexpr const char* kInTheWater = "In the water";
inline constexpr const char* kLostTheVehicle = "Lost the vehicle";

}  // namespace mb::failreason
