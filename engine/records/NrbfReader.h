#pragma once

#include <cstdint>
#include <span>

#include "engine/records/NrbfTypes.h"

namespace engine {

// Decodes one MS-NRBF object graph into plain values (NrbfGraph). It never creates anything by a
// name found in the data, never recurses on the input's nesting, and never allocates from a size
// the remaining bytes cannot back. Anything outside the subset our record files use, or any damage,
// throws RecordError with the offset of the fault.
class NrbfReader {
  public:
    explicit NrbfReader(NrbfLimits limits = {}) : limits_(limits) {}

    NrbfGraph Read(std::span<const std::uint8_t> data) const;

    const NrbfLimits& Limits() const { return limits_; }

  private:
    NrbfLimits limits_;
};

}  // namespace engine
