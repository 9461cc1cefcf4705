#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Every fault of the record layer: damaged or hostile record files, JSON text that is not a record,
// I/O failures while replacing a file. Callers catch it and decide (log, fall back, start empty).
class RecordError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
