#pragma once
#include <cstdint>
#include <string>

namespace App {

// screenshot --screens DIR: one picture of every screen and every shop at a
// phone, a tall phone and a tablet size, each from a save that play made (the
// greedy bot through the first four shops, the developer panel on to the
// last three). Prints what it wrote and what it could not reach; the exit
// code is 0 only when every picture was taken.
int RunScreenTour(const std::string& outDir, uint32_t seed, const std::string& contentDir);

}  // namespace App
