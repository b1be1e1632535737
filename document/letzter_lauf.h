// The results of a project's last long run as the event and calibration
// windows use them: its events and the start states saved at each, with the
// revision of the project they were computed from.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/simulation.h"
#include "simulation/lauf.h"

namespace t21 {

class TDataModule2;

// A new run or a load is a new object: a window compares the pointer to
// see whether the run it showed is still the last one.
struct TLangzeitlauf {
  std::vector<TEreignis> Ereignisse;
  std::map<std::string, TStartzustaende> Startzustaende;
  uint64_t Revision = 0;  // 0: loaded from result files
};

}  // namespace t21
