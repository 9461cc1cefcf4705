#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// A shared data file (event channel, catalogue, settings): loaded once per path and shared by every
// object that refers to it. Its file is {"type": "<registered name>", <fields>...}.
class DataAsset : public Object {
  public:
    const std::string& assetPath() const { return path_; }
    // Called once after the fields were read.
    virtual void OnLoaded() {}

  private:
    friend class Assets;
    std::string path_;
};

}  // namespace engine
